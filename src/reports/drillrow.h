#pragma once
// Which drill-down a click on a report figure asks for. Every report grid keeps the sub code of a
// code row in its hidden column 0 and leaves it empty elsewhere, with a group's "Sub-total" row
// right below the group's last code row; its total income and total expense rows stand at fixed
// distances from the grid's end.
#include <QString>

namespace gildfern::reports {

enum class drillrow {
    none,  // nothing to list: an empty or zero figure, a lead, balance or other summary row
    codes, // a code row or a group's "Sub-total" row
    total, // the total income or total expense row
};

// The clicked amount cell: its text, its row, the grid's row count (header included), column 0
// of the row and of the row above, and how far from the grid's end the two total rows stand
// (3 and 2 in most reports).
struct drillcell {
    QString text;
    int row = 0;
    int rows = 0;
    QString code, codeabove;
    int incomefromend = 3, expensefromend = 2;
};

drillrow drillrowof(const drillcell& c);
// An amount that can be drilled into: a number other than 0.
bool drillamount(const QString& text);

} // namespace gildfern::reports
