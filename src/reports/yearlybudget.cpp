/*
 * Builds the yearly budget grid from regtable and edits single months of it in place. A build
 * gathers the groups, the balance of the earlier budgets and the sums per code and month, and
 * leaves rows and totals to layoutyearly. An edit stores the amount first, reads the month back
 * and then runs the summing functions of a build again on the grid it was given.
 */
#include "reports/yearlybudget.h"

#include "reports/budget.h"

#include <stdexcept>

namespace gildfern::reports {

// Sixteen fields parted by bars, to match yearlycols; the empty one before the first bar belongs
// to column 0, which holds the codes.
const QString yearlybudgetformat = QStringLiteral(
    "|<Group list                |<Sub list                    |>Jan       |>Feb       |>Mar       "
    "|>Apr       |>May       |>Jun       |>Jul       |>Aug       |>Sep       |>Oct       |>Nov        "
    "|>Dec       |>Total amount");

namespace {
std::array<QDate, 13> monthstarts(int year) {
    std::array<QDate, 13> s;
    for (int m = 0; m < 13; ++m)
        s[std::size_t(m)] = QDate(year, 1, 1).addMonths(m);
    return s;
}

} // namespace

yearlygrid reportbudgetYY(db::connection& book, int year, const QString& fmt) {
    const std::array<QDate, 13> starts = monthstarts(year);
    const std::vector<group> groups = readgroups(book);
    moneysum lead;
    {
        db::statement s = book.query(
            QStringLiteral("SELECT msum(suip) AS suips, msum(jichul) AS gichul FROM regtable WHERE iday < ?"),
            starts[0]);
        if (s.next()) lead = s.total("suips") - s.total("gichul");
    }
    const yearsummap sums = sumsbymonth(book, "regtable", starts);
    const QString title = QString::number(year) + QStringLiteral(" ") + QStringLiteral(" Budget report");
    return layoutyearly(yearlybudgetformat, title, groups, lead, sums, fmt);
}

bool editablecell(const yearlygrid& g, int row, int col) {
    // Row 1 is the lead row; "Sub-total" rows hold no code, which is what shuts them out.
    return col >= 3 && col <= 14 && row > 1 && row < g.totalincomerow() && !g.code(row).isEmpty();
}

std::vector<cellchange> savebudgetcell(db::connection& book, yearlygrid& g, int year, int row, int col,
                                       const QString& typed, const QString& fmt) {
    if (!editablecell(g, row, col)) throw std::invalid_argument("not a budget cell");
    const QString t = typed.trimmed();
    const std::optional<money> amount = t.isEmpty() ? std::nullopt : money::parse(t);
    if (!t.isEmpty() && !amount) throw std::invalid_argument("not a number");

    const QString code = g.code(row);
    // Column 3 is January, so column 5 gives 1 March. The grid does not store its year: pass the
    // one it was built for.
    const QDate month(year, col - 2, 1);
    savebudget(book, month, code, amount);
    // The cell shows what a build sums for the code and month: every row of that month, also one
    // dated on another day or a second row left by moving a code.
    std::optional<moneysum> cell;
    {
        db::statement s = book.query(QStringLiteral("SELECT msum(suip), msum(jichul) FROM regtable "
                                                    "WHERE iday >= ? AND iday < ? AND code = ?"),
                                     month, month.addMonths(1), code);
        if (s.next()) cell = s.opttotal(code.startsWith(u'0') ? 0 : 1);
    }

    // The texts before, to report only what changed.
    std::vector<std::array<QString, yearlycols>> before(std::size_t(g.rows()));
    for (int r = 1; r < g.rows(); ++r)
        for (int c = 3; c < yearlycols; ++c)
            before[std::size_t(r)][std::size_t(c)] = g.grid.at(r, c);

    // The month's figures are worked out as a build works them out, from the grid's code rows.
    g.set(row, col, cell.value_or(moneysum()), celltext(cell, fmt));
    // columnsums has to run before the other two, which read its totals. An amount changed in
    // March for an expense code can alter 16 cells: its own, the "Sub-total" and "Total expense"
    // in column 5, the same three rows in column 15, and "Balance" from column 5 to 14.
    columnsums(g, col, fmt);
    rowtotals(g, fmt);
    balances(g, fmt);

    std::vector<cellchange> out;
    for (int r = 1; r < g.rows(); ++r)
        for (int c = 3; c < yearlycols; ++c)
            if (g.grid.at(r, c) != before[std::size_t(r)][std::size_t(c)])
                out.push_back({r, c, g.grid.at(r, c)});
    return out;
}

} // namespace gildfern::reports
