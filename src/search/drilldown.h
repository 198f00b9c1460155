#pragma once
// The ledger items behind a figure of a report: the clicked cell's row picks one sub code, a
// group's codes, all income or all expense, and its column picks the period. Each report has its
// own request codes (monthly 1 and 3, yearly 2, 4, 5 and 6, customized 7 and 8, daily 9 and
// 10); the list, its caption and its statement are worked out here, away from the windows.
// Codes and dates enter the statement as bound values only.
#include "platform/db.h"
#include "search/freesearch.h"

#include <QDate>
#include <QString>
#include <vector>

namespace gildfern::search::drilldown {

// The clicked cell as the report grid shows it.
struct cell {
    int col = 0;
    int row = 0;
    int rows = 0;      // the grid's row count, the header row included
    QString code;      // column 0 of the clicked row: the sub code of a code row
    QString codeabove; // column 0 of the row above: on a "Sub-total" row, the group's last code
};

// What the clicked row stands for.
enum class pick {
    none,    // nothing can be listed (a request the reports never send)
    code,    // one sub code
    group,   // every code of a group
    income,  // codes beginning with "0"
    expense, // every other code
};

struct request {
    pick what = pick::none;
    QString code; // the sub code (pick::code) or the group character (pick::group)
    QDate from;   // first day, included; invalid: no lower bound
    QDate until;  // first day past the period; invalid: no upper bound
    QString head; // the caption before the count

    // The caption with the count, e.g. "Search result  (found :3)".
    QString caption(std::size_t found) const;
};

// Monthly report (codes 1 and 3): year, month 1..12 and settling day 1..31 of its lists; column
// 3 is the previous settling month, column 4 this one. Code 3 lists all expense on row Rows - 2,
// all income otherwise.
request monthly(int mode, int year, int month, int day, const cell& c);

// Yearly report (codes 2 and 4: a month column 3..14; codes 5 and 6: the year-total column,
// January's settling day of the year to that of the next year). Codes 4 and 6 list all income
// on row Rows - 3, all expense otherwise.
request yearly(int mode, int year, int day, const cell& c);

// Customized report (codes 7 and 8): column 3 is Start to End, column 4 the calendar year of
// Start, any other column every date; both ends included. Code 8 lists all income on row
// Rows - 3, all expense otherwise.
request customized(int mode, const QDate& start, const QDate& end, const cell& c);

// Daily report (codes 9 and 10): the days from..to, both included, that the report stored for
// the clicked cell; c.row is the grid's current row. Code 10 lists all income on row Rows - 6,
// all expense otherwise.
request daily(int mode, const QDate& from, const QDate& to, const cell& c);

// The statement of the list and its values in binding order: items whose code has a codesub
// row, newest day first or oldest first, items of one day by their text.
prepared statementof(const request& r, bool newestfirst, bool widedates = false);

// The items of the request, every one of them (no row limit).
std::vector<founditem> items(db::connection& book, const request& r, bool newestfirst);

} // namespace gildfern::search::drilldown
