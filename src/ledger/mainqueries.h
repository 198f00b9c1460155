#pragma once
// What the main window reads besides the ledger: the book list for the account-book combo,
// whether a reminder has reached its notice day, and whether bank and card records exist.
#include "books/accountbooks.h"
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace gildfern::ledger {

// Every account book in display order: the books' own list.
using books::bookentry;
using books::readbooks;

// True when a switched-on reminder's notice day (its day less its days before) is today or
// past.
bool reminderreached(db::connection& setup, const QDate& today);

struct assetcounts {
    bool bank = false; // at least one bank account
    bool card = false; // at least one card or check account
};
assetcounts readassetcounts(db::connection& setup);

} // namespace gildfern::ledger
