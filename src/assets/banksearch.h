#pragma once
// The search over the transactions of all bank accounts: a date range, a text inside the payee,
// one account and an amount condition, each optional, joined with "and".
#include "platform/db.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace gildfern::assets {

extern const QString searchformat; // header format string of the result grid
// The condition list's entries, position 0..4: "=", ">=", "<=", ">", "<".
extern const QStringList conditions;

struct searchcriteria {
    bool usedates = false;
    QDate from, to;
    std::optional<std::int64_t> bank; // the account when "Include Acoount name" is ticked
    QString payee;                    // matched anywhere in the payee; empty = no piece
    QString amount;                   // empty = no piece
    int condition = 0;                // 0..4
    int column = 1;                   // 0 "Income" (deposit), 1 "Expense" (payment), 2 "Inc+Exp"
    bool newestfirst = false;
};

struct searchresult {
    QString message; // a refusal; the previous result then stays
    int count = 0;
    std::vector<QStringList> cells; // rows 1..count, then the "Total amount" row when count > 0
    std::vector<std::int64_t> keys; // key of row r at r - 1
    QString caption() const;        // "Search result   (found :n)"
};

searchresult runsearch(db::connection& setup, const searchcriteria& c, const QString& pattern);

} // namespace gildfern::assets
