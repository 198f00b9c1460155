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
#include <cstdint>
#include <memory>
#include <optional>

namespace gildfern::startread {

struct ahead {
    QString bookpath;         // the file open on md().jangbuconn, the first of the list
    std::uint64_t openid = 0; // that open of md().jangbuconn (db::connection::openid)
    ledger::bookstamp stamp;  // the book's before the reads below
    // Another program held that book locked for as long as an open waits: nothing was read and
    // the book is closed. The load says so without waiting for the lock a second time.
    bool locked = false;
    ledger::listkeeper::view view; // the month as the main window lists it first
    ledger::totals totals;
    ledger::listing list;
    // The due check of the book's opening (recurring::isautodue on `today`), made in the same read;
    // nothing when it could not be made (the load makes it, and tells its failure).
    QDate today;
    std::optional<bool> due;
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

// The upkeep of the open book wrote only what no list shows, moving it from stamp `before` to
// `after` (appstate::listsstand): what was read ahead of the book as it was before is of the book
// as it is after, when nothing wrote it since; with notesmade the month read ahead takes the notes
// of writes the upkeep made, so that it follows later writes in place.
void upkept(ahead* a, db::connection& book, const ledger::bookstamp& before, const ledger::bookstamp& after,
            bool notesmade);

// The due check made ahead, when `book` is the book as it was read then (the same open, nothing
// written since) and `today` its day; nothing otherwise: the check is to be made again.
std::optional<bool> duenow(const ahead* a, db::connection& book, const QDate& today);

} // namespace gildfern::startread
