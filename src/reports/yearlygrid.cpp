#include "reports/yearlygrid.h"

namespace gildfern::reports {

yearsummap sumsbymonth(db::connection& book, const char* table, const std::array<QDate, 13>& starts) {
    // The month of a row by the month starts; the dates are bound, the table name is fixed.
    QString sql = QStringLiteral("SELECT code, CASE");
    for (int m = 1; m <= 11; ++m)
        sql += QStringLiteral(" WHEN iday < ? THEN %1").arg(m);
    sql += QStringLiteral(" ELSE 12 END AS m, msum(suip), msum(jichul) FROM %1 WHERE iday >= ? AND iday < ? "
                          "GROUP BY code, m")
               .arg(QString::fromLatin1(table));
    db::statement s = book.prepare(sql);
    int i = 0;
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

    auto addrow = [&](rowkind kind) -> int {
        g.addrow(kind);
        y.values.emplace_back();
        return g.rowcount() - 1;
    };

    const int leadrow = addrow(rowkind::lead);
    g.rows.back().cells[1] = QStringLiteral("Income");
    g.rows.back().cells[2] = QStringLiteral("Prev. year balance");
    y.set(leadrow, 3, lead, lead.format(fmt));

    // Total income stays 0 all year when the income group has no named sub list.
    std::array<moneysum, 12> income{}, expense{};
    const monthsums none{};
    for (const group& gr : groups) {
        const bool isincome = gr.ch == u'0';
        std::array<moneysum, 12> sum{};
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
                sum[std::size_t(m)] += v.value_or(moneysum());
            }
        }
        if (!gr.subs.empty()) {
            const int r = addrow(rowkind::subtotal);
            reportrow& row = g.rows.back();
            shade(row, subtotalcolour);
            row.cells[1] = gr.name;
            row.cells[2] = QStringLiteral("Sub-total");
            for (int m = 0; m < 12; ++m) {
                moneysum v = sum[std::size_t(m)];
                if (isincome && m == 0) v += lead; // the carried balance enters through January
                y.set(r, m + 3, v, v.format(fmt));
                if (isincome) income[std::size_t(m)] = v;
            }
        }
        if (!isincome)
            for (int m = 0; m < 12; ++m)
                expense[std::size_t(m)] += sum[std::size_t(m)];
    }

    const char* labels[] = {"Total income", "Total expense", "Balance"};
    for (const char* label : labels) {
        addrow(rowkind::summary);
        shade(g.rows.back(), summarycolour);
        g.rows.back().cells[2] = QString::fromLatin1(label);
    }
    for (int m = 0; m < 12; ++m) {
        y.set(y.totalincomerow(), m + 3, income[std::size_t(m)], income[std::size_t(m)].format(fmt));
        y.set(y.totalexpenserow(), m + 3, expense[std::size_t(m)], expense[std::size_t(m)].format(fmt));
    }
    balances(y, fmt);
    rowtotals(y, fmt);
    return y;
}

void rowtotals(yearlygrid& g, const QString& fmt) {
    for (int r = 1; r <= g.rows() - 2; ++r) {
        moneysum t;
        for (int c = 3; c <= 14; ++c)
            if (const auto& v = g.values[std::size_t(r)][std::size_t(c)]) t += *v;
        g.set(r, totalcol, t, t.format(fmt));
    }
}

void balances(yearlygrid& g, const QString& fmt) {
    moneysum b;
    for (int c = 3; c <= 14; ++c) {
        b += g.values[std::size_t(g.totalincomerow())][std::size_t(c)].value_or(moneysum());
        b -= g.values[std::size_t(g.totalexpenserow())][std::size_t(c)].value_or(moneysum());
        g.set(g.balancerow(), c, b, b.format(fmt));
    }
}

} // namespace gildfern::reports
