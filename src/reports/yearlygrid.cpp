/*
 * Sums a table per code and month, lays the result out as the yearly grid and derives the totals.
 * layoutyearly takes the map sumsbymonth returns and creates the rows first, then calls
 * columnsums, balances and rowtotals. These three read amounts from values and write through set,
 * so they can be run again after a cell changes. columnsums must come first, since the other two
 * use its results.
 */
#include "reports/yearlygrid.h"

#include "platform/dayspan.h"

namespace gildfern::reports {

yearsummap sumsbymonth(db::connection& book, const char* table, const std::array<QDate, 13>& starts) {
    // The month of a row by the month starts; the dates are bound, the table name is fixed.
    QString sql = QStringLiteral("SELECT code, CASE");
    // The first true WHEN wins, so the starts must rise. With calendar months, 10 March fails the
    // tests against 1 February and 1 March, passes the one against 1 April and gets month 3.
    for (int m = 1; m <= 11; ++m)
        sql += QStringLiteral(" WHEN iday < ? THEN %1").arg(m);
    const QString t = QString::fromLatin1(table);
    // A year that is most of the table (a young book) reads better in one pass.
    sql +=
        QStringLiteral(" ELSE 12 END AS m, msum(suip), msum(jichul) FROM %1%2 WHERE iday >= ? AND iday < ? "
                       "GROUP BY code, m")
            .arg(t,
                 db::spansmost(book, t, starts[0], starts[12]) ? QStringLiteral(" NOT INDEXED") : QString());
    db::statement s = book.prepare(sql);
    int i = 0;
    // Placeholders are filled in the order they stand in the text: eleven in the CASE, then the
    // two ends of the WHERE.
    for (int m = 1; m <= 11; ++m)
        s.bind(++i, starts[std::size_t(m)]);
    s.bind(++i, starts[0]);
    s.bind(++i, starts[12]);
    yearsummap out;
    while (s.next()) {
        const int m = int(s.integer(1));
        if (m < 1 || m > 12) continue;
        // GROUP BY compares codes without case, so one spelling stands for all.
        codesums& c = out[s.text(0).toLower()][std::size_t(m - 1)];
        c.suip = s.opttotal(2);
        c.jichul = s.opttotal(3);
    }
    return out;
}

void yearlygrid::set(int row, int col, std::optional<moneysum> v, const QString& text) {
    // values has an entry for the header row and grid.rows has none, hence the two indexes.
    values[std::size_t(row)][std::size_t(col)] = v;
    grid.rows[std::size_t(row - 1)].cells[col] = text;
}

namespace {
void shade(reportrow& r, std::uint32_t colour) {
    r.shade = colour;
    r.shadefrom = 2;
    r.shadeto = totalcol;
}
} // namespace

yearlygrid layoutyearly(const QString& format, const QString& title, const std::vector<group>& groups,
                        moneysum lead, const yearsummap& sums, const QString& fmt) {
    yearlygrid y;
    y.lead = lead;
    reportgrid& g = y.grid;
    g.format = format;
    g.cols = yearlycols;
    g.title = title;
    y.values.emplace_back(); // the header row

    // Adds to both containers at once, so that a grid row and its values keep the same index,
    // which is returned: 1 for the first row.
    auto addrow = [&](rowkind kind) -> int {
        g.addrow(kind);
        y.values.emplace_back();
        return g.rowcount() - 1;
    };

    const int leadrow = addrow(rowkind::lead);
    g.rows.back().cells[1] = QStringLiteral("Income");
    g.rows.back().cells[2] = QStringLiteral("Prev. year balance");
    y.set(leadrow, 3, lead, lead.format(fmt));

    const monthsums none{};
    for (const group& gr : groups) {
        const bool isincome = gr.ch == u'0';
        for (const subcode& s : gr.subs) {
            const int r = addrow(rowkind::sub);
            reportrow& row = g.rows.back();
            row.cells[0] = s.code;
            row.cells[1] = gr.name;
            row.cells[2] = s.name;
            auto it = sums.find(s.code.toLower());
            const monthsums& ms = it == sums.end() ? none : it->second;
            for (int m = 0; m < 12; ++m) {
                const std::optional<moneysum> v = ms[std::size_t(m)].side(isincome);
                // A month without items shows the plain "0" and counts as nothing.
                y.set(r, m + 3, v.value_or(moneysum()), celltext(v, fmt));
            }
        }
        if (!gr.subs.empty()) {
            addrow(rowkind::subtotal);
            reportrow& row = g.rows.back();
            shade(row, subtotalcolour);
            row.cells[1] = gr.name;
            row.cells[2] = QStringLiteral("Sub-total");
        }
    }
    // These have to stay the last three rows, in this order: totalincomerow, totalexpenserow and
    // balancerow count back from the end.
    const char* labels[] = {"Total income", "Total expense", "Balance"};
    for (const char* label : labels) {
        addrow(rowkind::summary);
        shade(g.rows.back(), summarycolour);
        g.rows.back().cells[2] = QString::fromLatin1(label);
    }
    for (int c = 3; c <= 14; ++c)
        columnsums(y, c, fmt);
    balances(y, fmt);
    rowtotals(y, fmt);
    return y;
}

namespace {
bool incomerow(const yearlygrid& g, int row) {
    return g.code(row).startsWith(u'0');
}
bool hasincome(const yearlygrid& g) {
    for (int r = 2; r < g.totalincomerow(); ++r)
        if (incomerow(g, r)) return true;
    return false;
}
} // namespace

// Walks down the code rows, gathering a group until a row without a code closes it. In January, a
// lead of 100 and income codes of 30 and 20 give a "Sub-total" and a "Total income" of 150; in
// February the same codes give 50.
void columnsums(yearlygrid& g, int col, const QString& fmt) {
    moneysum group, income, expense;
    bool groupincome = false;
    for (int r = 2; r < g.totalincomerow(); ++r) {
        if (!g.code(r).isEmpty()) {
            group += g.values[std::size_t(r)][std::size_t(col)].value_or(moneysum());
            groupincome = incomerow(g, r);
            continue;
        }
        // A "Sub-total" row: the sum of the group's code rows above it.
        moneysum v = group;
        if (groupincome && col == 3) v += g.lead; // the carried balance enters through January
        g.set(r, col, v, v.format(fmt));
        if (groupincome)
            income = v;
        else
            expense += group;
        group = moneysum();
    }
    g.set(g.totalincomerow(), col, income, income.format(fmt));
    g.set(g.totalexpenserow(), col, expense, expense.format(fmt));
}

void rowtotals(yearlygrid& g, const QString& fmt) {
    // Stops before "Balance", which is already a running figure. The lead counts once, through
    // January: with 100 carried in and income of 50 and 40 in the first two months, the income
    // "Sub-total" row totals 190 while its code rows total 90.
    for (int r = 1; r <= g.rows() - 2; ++r) {
        moneysum t;
        for (int c = 3; c <= 14; ++c)
            if (const auto& v = g.values[std::size_t(r)][std::size_t(c)]) t += *v;
        g.set(r, totalcol, t, t.format(fmt));
    }
}

void balances(yearlygrid& g, const QString& fmt) {
    // Without an income group the carried balance is in no "Total income": start from it here.
    moneysum b = hasincome(g) ? moneysum() : g.lead;
    for (int c = 3; c <= 14; ++c) {
        b += g.values[std::size_t(g.totalincomerow())][std::size_t(c)].value_or(moneysum());
        b -= g.values[std::size_t(g.totalexpenserow())][std::size_t(c)].value_or(moneysum());
        g.set(g.balancerow(), c, b, b.format(fmt));
    }
}

} // namespace gildfern::reports
