#pragma once
// The card settlement: the to-be-settled and not-to-be-settled lists with their bank account and
// list code assignments, the code list of the open book, and the posting, which marks the quotas
// settled and writes each row's bank payment and ledger expense in one transaction over the
// settings-and-assets file and the open book's file.
#include "platform/db.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace gildfern::assets {

extern const QString settleformatshort; // flex3 always, flex for all handed-over quotas
extern const QString settleformatlong;  // flex for the one quota

// One quota row of a settle list: its 12 cells, its keys, and the full dates beside their texts.
struct settlerow {
    QStringList cells;
    std::int64_t cardidx = 0, bankidx = 0;
    QDate cardday, payday, day; // day: the row's settlement date (column 11), invalid when none
    money a, b;                 // A and B as stored; the cells show them with the pattern
};

// The one quota of the given key as a list of one row (none when the key has no row).
std::vector<settlerow> readsettlequota(db::connection& setup, std::int64_t key, const QString& pattern);
// The unsettled quotas of a card due by the cutoff, in the order of keys (the card list's order),
// numbered 1..n; keys without such a quota are skipped. One statement for any number of quotas.
std::vector<settlerow> readsettlerows(db::connection& setup, std::int64_t card, const QDate& cutoff,
                                      const std::vector<std::int64_t>& keys, const QString& pattern);
// The total row of a list (column 0 = rows + 1; column 4 shown also when 0).
QStringList settletotal(const std::vector<settlerow>& rows, const QString& pattern);

// Moves row r (0-based) of one list to the end of the other: it is numbered there, the rows
// below it in the source move up keeping their numbers.
void moverow(std::vector<settlerow>& from, std::size_t r, std::vector<settlerow>& to);

void applybank(settlerow& row, const QString& accountname, std::int64_t bankidx, const QDate& day);
void cancelbank(settlerow& row);
void cancelcode(settlerow& row);
void applycode(settlerow& row, const QString& code, const QString& name, const QDate& day);

// The code list of the open book: the group list while the text is empty, else the named sub
// lists whose code begins with the text (case ignored; the text is matched as typed).
struct codelistview {
    QString format;
    std::vector<QStringList> rows; // code, name
};
codelistview readcodelist(db::connection& book, const QString& text);

// The code checks of "Apply": the message (empty when the code passes) and, on success, the
// sub list's name and its code as the book spells it (a code typed "B2" is stored "b2").
QString checksettlecode(db::connection& book, const QString& code, QString* name, QString* stored = nullptr);

// Where the ledger rows go.
struct settlebook {
    QString path, key;
};
struct settleoutcome {
    bool ledger = false;              // a ledger row was written
    std::optional<std::size_t> stale; // the list's row whose quota was no longer unsettled
};
// Marks every row settled and writes its bank payment (with an account name) and ledger expense
// (with a code); one transaction over both files. Only quotas still unsettled are settled: when a
// row's quota was settled or deleted since the list was read, nothing is written and that row is
// named in the outcome. Throws db::error, leaving both files unchanged.
settleoutcome postsettlement(db::connection& setup, const std::vector<settlerow>& rows,
                             const settlebook& book);
// The message for a stale row of the list: its number, payee and settling date.
QString staletext(const settlerow& row);

} // namespace gildfern::assets
