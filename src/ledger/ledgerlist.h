#pragma once
// Keeps a listed ledger current after a save or a move of its start date without reading the
// whole list again: the result is the list a fresh read gives (same rows, order, balances and
// bands). A list may only be changed this way while the book is as it was when the list was
// read (bookstamp), apart from the one write being applied.
#include "books/ledgeritem.h"
#include "ledger/ledgergrid.h"

#include <optional>

namespace gildfern::ledger {

// Changes whenever anything writes the book: through this connection (every row a statement
// changes counts) or through any other (the file's data version).
struct bookstamp {
    std::int64_t changes = -1, version = -1;
    bool operator==(const bookstamp&) const = default;
};
bookstamp stampof(db::connection& book);

// The entry with key idx as the list shows it (balance and band not yet set).
std::optional<row> readentry(db::connection& book, std::int64_t idx);

// What became of an entry the user chose from a list, as the list showed it: still the same (its
// day, item, amounts and sub list name), changed since, or gone; the entry editor's save tells
// the same (books::updateasseen).
using asseen = books::asseen;
asseen checkseen(db::connection& book, const row& seen);
// Deletes the chosen entry only when it is still as the list showed it, in one transaction; else
// deletes nothing and says what became of it.
asseen deleteasseen(db::connection& book, const row& seen);

// Puts a newly added entry (the book's largest key) into a list of the entries from `from` on,
// in the list's order: the entries newer than it change their balance by its amount, it takes
// its own, and the bands are counted again. An entry dated before `from` only moves the
// balances. `balance` is the book's balance with the entry.
void addtolist(std::vector<row>& rows, bool newestfirst, const QDate& from, row entry, moneysum balance);

// Makes a list of the entries from `oldfrom` on into the list from `newfrom` on: later, it drops
// the entries before it; earlier, it reads only the entries between the two dates. `balance`
// is the book's balance (used only when the list was empty).
void movestart(db::connection& book, std::vector<row>& rows, bool newestfirst, const QDate& oldfrom,
               const QDate& newfrom, moneysum balance);

} // namespace gildfern::ledger
