#pragma once
// The yearly budget report: the budget of every named sub list in each calendar month of a
// year, read from regtable, with the budget balance of all earlier years carried into January,
// and the in-place editing of one month's budget of one code.
#include "reports/yearlygrid.h"

#include <QDate>
#include <vector>

namespace gildfern::reports {

extern const QString yearlybudgetformat; // the yearly budget report's header format string

// Builds the report of `year`: the earlier budgets' balance and one grouped sum statement.
yearlygrid reportbudgetYY(db::connection& book, int year, const QString& fmt);

// A month cell of a code row: columns 3 to 14 of a row that holds a sub code.
bool editablecell(const yearlygrid& g, int row, int col);

struct cellchange {
    int row, col;
    QString text;
};

// Saves `typed` (empty: no budget) as the budget of the code in `row` for the calendar month of
// column `col` in `year`, then brings the grid up to date as a fresh build would show it: the
// cell (the plain "0" when empty), the month's "Sub-total" rows and totals summed from the grid's
// code rows (January's income figures with the lead amount), every row total and every month's
// "Balance". Returns the cells whose text changed. Throws db::error when the save fails (the
// table and the grid then stay as they were) and std::invalid_argument for a text that is no
// number or a cell that is not editable.
std::vector<cellchange> savebudgetcell(db::connection& book, yearlygrid& g, int year, int row, int col,
                                       const QString& typed, const QString& fmt);

} // namespace gildfern::reports
