#pragma once
// The budget table regtable: one row per calendar month (its first day) and sub code, found by
// both; an income code keeps its amount in suip, any other code in jichul; Null = no budget.
#include "platform/db.h"
#include "platform/money.h"
#include "platform/moneysum.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

namespace gildfern::reports {

// The budget rows of one month.
struct budgetmonth {
    // The amount of the first row of each code (key in lower case); a code without a row is absent.
    std::unordered_map<QString, std::optional<money>> first;
    std::array<std::optional<moneysum>, 36> income{}, expense{}; // per group: sum(suip), sum(jichul)
    std::optional<moneysum> expensetotal;                        // sum(jichul) of every row of the month
};
budgetmonth readbudget(db::connection& book, const QDate& month);
// The amount of the code's first row; nullopt without a row or with a Null amount.
std::optional<money> firstbudget(const budgetmonth& b, const QString& code);

// Writes the budget of a code for the month: the first row found for both is updated, or a
// row is added; only the field of the code's side is written. One transaction.
void savebudget(db::connection& book, const QDate& month, const QString& code, std::optional<money> amount);

// A budget box's text while it is typed: empty, a number, or the start of one that has no digit
// yet ("+", "-", ".", "-."), so that "-5" and ".5" can be typed key by key.
bool budgettyping(const QString& text);
// The budget a box's text stands for when it is saved: an empty text clears the budget (the
// inner nullopt); a text that is no number, such as a lone sign or point, gives nullopt.
std::optional<std::optional<money>> budgetentry(const QString& text);

// One budget cell of a grid.
struct budgetcell {
    int row;
    QString text;
};
// The texts of a budget column of a monthly-type grid whose column 0 holds `codes` (index =
// grid row, row 0 the header): every code row and "Sub-total" row from row 2 to rows - 5, then
// "Total income" (rows - 3), "Total Expense" (rows - 2) and "Balance" (rows - 1). Empty when row
// 2 holds no code (no code rows at all). The balance is the income total less the expense total,
// counting an empty one as 0.
std::vector<budgetcell> budgetcolumn(const std::vector<QString>& codes, const budgetmonth& b,
                                     const QString& fmt);
// The cells a save of the code in `editrow` changes: that row, its group's "Sub-total" row,
// the total of its side and the balance.
std::vector<budgetcell> budgetaftersave(const std::vector<QString>& codes, int editrow, const budgetmonth& b,
                                        const QString& fmt);

} // namespace gildfern::reports
