#pragma once
// Reading the listed entries straight from SQLite's statements, for the passes over every entry
// (ledger/widthjob), where the per-row cost of db::statement would show.
#include "ledger/fitcolumn.h"
#include "ledger/ledgergrid.h"
#include "platform/money.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace gildfern::ledger {

class rawstatement {
  public:
    rawstatement(sqlite3* h, const char* sql);
    rawstatement(const rawstatement&) = delete;
    rawstatement& operator=(const rawstatement&) = delete;
    ~rawstatement();
    sqlite3_stmt* st = nullptr; // null when it could not be prepared
};

// An amount column as db::statement reads it.
std::optional<money> rawamount(sqlite3_stmt* st, int col);
// The length of a text as the program reads it (UTF-16 units of its UTF-8 bytes).
int textlength(const unsigned char* t, int bytes);
QString rawtext(const unsigned char* t, int bytes);

// Finds a listed day (its index, newest first) from its text as stored: by its date where it is
// written as one, else by its text.
class dayfinder {
  public:
    explicit dayfinder(const std::vector<QString>& daytexts);
    // -1: no listed day.
    std::int64_t find(const unsigned char* t, int bytes) const;

  private:
    QHash<QByteArray, std::size_t> dayindex;
    std::vector<std::int32_t> bydate;
    std::int64_t firstdate = 0;
};

// The texts of an entry that follow from its own columns alone (the item, the amounts and the
// sub list name: the columns colitem, colincome, colexpense and colsub), offered to the fits at its grid row.
// The statement's columns are those of the passes: iday, Item, suip, jichul, code.
class entrytexts {
  public:
    entrytexts(const subnames& names, const QString& moneyformat);
    // The lengths offered, in the order of owntexts (widthjob.h).
    std::array<int, 4> offer(sqlite3_stmt* st, const std::optional<money>& suip,
                             const std::optional<money>& jichul, int grow,
                             std::array<fitcolumn, gridcols>& fits);
    // The same lengths, offered to no fit.
    std::array<int, 4> lengths(sqlite3_stmt* st, const std::optional<money>& suip,
                               const std::optional<money>& jichul);

    const QString& nameof(sqlite3_stmt* st); // the sub list name of the entry's code ("" for none)

  private:
    const subnames& names;
    const QString& moneyformat;
    amountpattern pattern;
    QHash<QByteArray, QString> codenames; // the sub list name of each code met
    QString none;
};

} // namespace gildfern::ledger
