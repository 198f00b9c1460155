/*
 * Sorts a clicked report cell into code row, total row or nothing, by its text and its place in
 * the grid.
 */
#include "reports/drillrow.h"

#include "platform/money.h"

namespace gildfern::reports {

bool drillamount(const QString& text) {
    const std::optional<money> v = money::parse(text);
    return v && !v->iszero();
}

drillrow drillrowof(const drillcell& c) {
    if (c.row < 1 || c.row >= c.rows || !drillamount(c.text)) return drillrow::none;
    // On row 1 the row above is the header.
    if (!c.code.isEmpty() || (c.row > 1 && !c.codeabove.isEmpty())) return drillrow::codes;
    if (c.row == c.rows - c.incomefromend || c.row == c.rows - c.expensefromend) return drillrow::total;
    return drillrow::none;
}

} // namespace gildfern::reports
