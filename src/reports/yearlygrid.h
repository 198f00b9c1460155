#pragma once
// The grid the yearly report and the yearly budget report share: a lead row with the balance
// carried into the year, each group's code rows and "Sub-total" row, then "Total income",
// "Total expense" and "Balance", over twelve month columns (3..14) and the year's total (15).
// Every amount cell keeps its exact value beside its text, so the totals and the running
// balance add up stored amounts, never texts read back.
#include "reports/reportgrid.h"

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

namespace gildfern::reports {

constexpr int yearlycols = 16;
constexpr int totalcol = 15;

// A code's sums in each of the twelve months (index 0 = January).
using monthsums = std::array<codesums, 12>;
using yearsummap = std::unordered_map<QString, monthsums>; // key: the code in lower case

// Sums per code and month of `table` ("nayegtable" or "regtable", never input): month m takes
// the rows with starts[m - 1] <= iday < starts[m]. One grouped statement.
yearsummap sumsbymonth(db::connection& book, const char* table, const std::array<QDate, 13>& starts);

struct yearlygrid {
    reportgrid grid;
    // The value behind each amount cell, index = grid row (0 unused); nullopt: an empty cell.
    std::vector<std::array<std::optional<moneysum>, yearlycols>> values;
    moneysum lead; // the carried balance of row 1, January

    int rows() const { return grid.rowcount(); }
    int totalincomerow() const { return rows() - 3; }
    int totalexpenserow() const { return rows() - 2; }
    int balancerow() const { return rows() - 1; }
    const QString& code(int row) const { return grid.at(row, 0); }
    // Writes a cell's value and its text (an explicit text: the plain "0" of an empty sum).
    void set(int row, int col, std::optional<moneysum> v, const QString& text);
};

// Lays the grid out and fills it: code rows show their sum or the plain "0"; the income
// group's January "Sub-total" and "Total income" carry the lead amount; "Balance" runs on from
// the lead amount month to month; column 15 totals every row but "Balance".
yearlygrid layoutyearly(const QString& format, const QString& title, const std::vector<group>& groups,
                        moneysum lead, const yearsummap& sums, const QString& fmt);

// The "Sub-total" rows, "Total income" and "Total expense" of month column `col` (3..14) from the
// code rows' values, the income group's January figures with the lead amount.
void columnsums(yearlygrid& g, int col, const QString& fmt);
// Column 15 of rows 1 to "Total expense": the sum of the row's month values.
void rowtotals(yearlygrid& g, const QString& fmt);
// "Balance" of every month: January's income less expense, then the month before plus the
// month's income less its expense. The carried balance starts January's "Balance" also when no
// income group has rows (it then stands in no "Total income").
void balances(yearlygrid& g, const QString& fmt);

} // namespace gildfern::reports
