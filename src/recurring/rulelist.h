#pragma once
// The rule window's lists: every rule of the book with its totals, the entries generated from
// one rule, and the deletion of a rule with its generated entries.
#include "recurring/duelist.h"

namespace gildfern::recurring {

extern const QString ruleformat;   // the rule list: Num, Applying Date, Item, ... Memo
extern const QString detailformat; // the generated entries: Num, Date, Item, Income, Expense, Sub List

struct rulelist {
    // Every row of myautoin, listed or not; the grid is sized by it, so a rule whose code has
    // no sub list row leaves an empty row below the totals row.
    std::int64_t count = 0;
    std::vector<rule> rules; // the rules whose code has a sub list row, in the rule order
};
rulelist readrulelist(db::connection& book);

// Num, "5 Day", Item, Income, Expense, sub list name, start date, "No end date" or the end
// date, the memo on one line.
QStringList rulecells(const rule& r, int num, const QString& moneyformat);

struct generatedlist {
    std::int64_t count = 0;      // every generated entry of the rule
    std::vector<listentry> rows; // those whose code has a sub list row, newest first
};
generatedlist readgenerated(db::connection& book, std::int64_t num);

// Num, Date "YY-MM-DD", Item, Income, Expense, Sub List.
QStringList generatedcells(const listentry& e, int num, const QString& moneyformat);

// Deletes the rule and its generated entries in one transaction; the ledger items posted from
// it stay. Returns whether the rule was there.
bool deleterule(db::connection& book, std::int64_t num);

} // namespace gildfern::recurring
