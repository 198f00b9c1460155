#pragma once
// What the start reads while the password is being checked, so that the main window shows at
// once when it is right: the first book of the list opened on md().jangbuconn (its key derived
// while the password window waited) and the month the main window lists first, with its totals,
// read into memory. Nothing is shown and nothing is written here. The main window's load and
// first fill take it once the password was found right; a wrong password drops it, which closes
// the book again: the program is as it was before.
#include "ledger/ledgergrid.h"
#include "ledger/listing.h"
#include "ledger/listkeeper.h"

#include <QDate>
#include <QString>
#include <atomic>
#include <memory>

namespace gildfern::startread {

struct ahead {
    QString bookpath; // the file open on md().jangbuconn, the first of the list
    // Another program held that book locked for as long as an open waits: nothing was read and
    // the book is closed. The load says so without waiting for the lock a second time.
    bool locked = false;
    ledger::listkeeper::view view; // the month as the main window lists it first
    ledger::totals totals;
    ledger::listing list;
};

// Reads ahead as the main window's load would on `today`; nothing (and md().jangbuconn closed)
// when any of it cannot be done now: the load then does it all itself, with its messages. The
// master file is read without waiting for a lock (the load waits for it, once); the book's lock
// is waited for here, beside the check, and a book still locked comes back `locked`. stop: every
// wait and read here ends within milliseconds of it (the check found the password wrong), and
// what comes back then is only to be dropped.
std::unique_ptr<ahead> read(const QDate& today, const std::atomic<bool>* stop = nullptr);

// Drops what was read ahead: the book it opened is closed.
void drop(std::unique_ptr<ahead>& a);

} // namespace gildfern::startread
