#pragma once
// The transactions of the stock, insurance and real-estate records (certitable, instable,
// realtable): the register list with its running balance, the checks of a new or edited
// transaction, and the writes. A new transaction can go with a ledger item into the book open in
// the main window; both rows are then written in one transaction over both files.
#include "assets/bankbook.h"
#include "assets/overview.h"
#include "platform/db.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace gildfern::assets {

// One transaction of an asset record.
struct assettx {
    std::int64_t owner = 0; // cnum, insnum or realnum
    QDate day;              // guraday, or readday for real estate
    QString item;           // empty = Null
    std::optional<money> in, out;
    QString memo; // empty = Null
};

// The register list as its grid shows it (header format: registerformat of bankbook.h).
struct assetlist {
    std::vector<QStringList> cells; // rows 1..n, then the "Total amount" row when n > 0
    std::vector<std::int64_t> keys; // key of grid row r at r - 1
    moneysum balance;               // the final running balance
};

// The transactions of one record, newest first or oldest first (on one date by key in the same
// direction). The running balance runs from the oldest row on over the stored amounts.
assetlist readassetlist(db::connection& setup, family f, std::int64_t owner, bool newestfirst,
                        const QString& pattern);

// The register's checks of a new transaction: payee, then the two amounts (the focus on the
// income box). A text that is no number (a lone sign) is refused with "Please use numbers only!".
// On success tx gets the payee and the amount.
refusal checkassetentry(const QString& payee, const QString& in, const QString& out, assettx& tx);
// The editor's checks: the same order with the focus on the expense box for the amount messages;
// the insurance and real-estate editors say "Income or Expense".
refusal checkassetedit(family f, const QString& payee, const QString& in, const QString& out, assettx& tx);

// Adds the transaction, and the ledger item when given, in one transaction; the book file is
// attached to the settings connection for the write. Throws db::error, leaving both files as
// they were.
void writeassettx(db::connection& setup, family f, const assettx& tx, const std::optional<ledgercopy>& copy,
                  const bookfile& book);

void deleteassettx(db::connection& setup, family f, std::int64_t idx);
std::optional<assettx> loadassettx(db::connection& setup, family f, std::int64_t idx);
// Rewrites owner, date, payee, amounts and memo; false when the row is gone (nothing written).
bool updateassettx(db::connection& setup, family f, std::int64_t idx, const assettx& tx);

// The family's "Save to account book" field of setupval (2 stock, 3 insurance, 4 real estate),
// its code box's codeviewmode (6, 7, 8) and its register's caption.
int saveboxfield(family f);
int codemode(family f);
QString registercaption(family f);

} // namespace gildfern::assets
