/*
 * Builds the monthly report in memory, with the sums of two adjoining settling periods side by
 * side. reportmm finds the three dates that bound the periods, reads balances and sums for both,
 * then adds the opening row, the groups and the four summary rows. `amounts` gets one entry for
 * each row in the same order, and the difference column depends on that pairing. The budgets come
 * last because they are matched against the codes of the finished rows.
 */
#include "reports/monthly.h"

#include "platform/dates.h"

namespace gildfern::reports {

const QString monthlyformat = QStringLiteral(
    "|<Group List                    |<Sub List                            |>Previous month             "
    "|>This month                   |>This Mon-Prev Mon  |>This month budget  |>Next month budget    ");

namespace {
void shade(reportrow& r, std::uint32_t colour, int from, int to) {
    r.shade = colour;
    r.shadefrom = from;
    r.shadeto = to;
}
} // namespace

monthlyreport reportmm(db::connection& book, int year, int month, int day, const QString& fmt) {
    monthlyreport out;
    const QDate first(year, month, 1);
    // The month passed on is 0 for the period before January, and 13 two lines below for the one
    // after December.
    const QDate sprev = settlingstart(year, month - 1, day);
    const QDate sthis = settlingstart(year, month, day);
    const QDate snext = settlingstart(year, month + 1, day);
    out.thismonth = first;
    out.nextmonth = first.addMonths(1);
    // Each period runs up to, but not including, the next start, so the texts show the day before
    // it. Starts on 5 March, 5 April and 5 May read as 5 March to 4 April and 5 April to 4 May.
    out.info2 = QStringLiteral("Previous month report period (") + dates::yymmdd(sprev) +
                QStringLiteral(" ~ ") + dates::yymmdd(sthis.addDays(-1)) + QStringLiteral(")") +
                QString(9, u' ') + QStringLiteral("This month report period (") + dates::yymmdd(sthis) +
                QStringLiteral(" ~ ") + dates::yymmdd(snext.addDays(-1)) + QStringLiteral(")");

    reportgrid& g = out.grid;
    g.title = QStringLiteral("Monthly report (") + dates::yyyy(first) + QStringLiteral(" ") +
              dates::mmm(first) + QStringLiteral(")");
    g.format = monthlyformat;
    g.cols = 8;

    const std::vector<group> groups = readgroups(book);
    const auto [carryp, carryt] = carriedbalances(book, sprev, sthis);
    const summap p = sumsbycode(book, sprev, sthis), t = sumsbycode(book, sthis, snext);

    // Exact amounts of columns 3 and 4 of every row, for the difference column.
    std::vector<std::pair<moneysum, moneysum>> amounts;
    // A row added without an entry in `amounts` would shift the differences of all rows after it.
    auto put = [&](reportrow& r, moneysum a, moneysum b) {
        r.cells[3] = a.format(fmt);
        r.cells[4] = b.format(fmt);
        amounts.emplace_back(a, b);
    };

    reportrow& lead = g.addrow(rowkind::lead);
    lead.cells[1] = QStringLiteral("Income");
    lead.cells[2] = QStringLiteral("Prev. month balance");
    put(lead, carryp, carryt);

    moneysum incomep, incomet, expensep, expenset;
    for (const group& gr : groups) {
        const bool income = gr.ch == u'0';
        moneysum sump, sumt;
        for (const subcode& s : gr.subs) {
            reportrow& r = g.addrow(rowkind::sub);
            r.cells[0] = s.code;
            r.cells[1] = gr.name;
            r.cells[2] = s.name;
            const std::optional<moneysum> a = sumof(p, s.code).side(income),
                                          b = sumof(t, s.code).side(income);
            r.cells[3] = celltext(a, fmt);
            r.cells[4] = celltext(b, fmt);
            // put is not used here: a code without items shows the plain "0" of celltext, yet
            // still needs a zero entry in `amounts`.
            amounts.emplace_back(a.value_or(moneysum()), b.value_or(moneysum()));
            sump += a.value_or(moneysum());
            sumt += b.value_or(moneysum());
        }
        if (!gr.subs.empty()) {
            reportrow& r = g.addrow(rowkind::subtotal);
            shade(r, subtotalcolour, 2, 7);
            r.cells[1] = gr.name;
            r.cells[2] = QStringLiteral("Sub-total");
            if (income) {
                // The income sub-total includes the carried balance, but incomep and incomet are
                // kept without it, so that the closing Balance adds it once. With 100 carried, 500
                // earned and 300 spent, the sub-total is 600, Total income 500 and Balance 100 +
                // 500 - 300 = 300.
                put(r, sump + carryp, sumt + carryt);
                incomep = sump;
                incomet = sumt;
            } else {
                put(r, sump, sumt);
            }
        }
        if (!income) {
            expensep += sump;
            expenset += sumt;
        }
    }

    const char* labels[] = {"Prev. month balance", "Total income", "Total Expense", "Balance"};
    const std::pair<moneysum, moneysum> values[] = {
        {carryp, carryt},
        {incomep, incomet},
        {expensep, expenset},
        {carryp + incomep - expensep, carryt + incomet - expenset}};
    // Column 1 stays empty in these rows; reportdoc recognises the closing summary rows by that
    // when printing.
    for (int i = 0; i < 4; ++i) {
        reportrow& r = g.addrow(rowkind::summary);
        shade(r, summarycolour, 2, 7);
        r.cells[2] = QString::fromLatin1(labels[i]);
        put(r, values[i].first, values[i].second);
    }
    // This month less the previous, from the amounts rather than the rounded texts.
    for (std::size_t i = 0; i < g.rows.size(); ++i)
        g.rows[i].cells[5] = (amounts[i].second - amounts[i].first).format(fmt);

    // The budget columns: next month, then this month.
    std::vector<QString> codes{QString()};
    // The empty first entry stands for the header, so an index in `codes` is a grid row. Grid row
    // 3 is codes[3] but g.rows[2], hence the c.row - 1 below.
    for (const reportrow& r : g.rows)
        codes.push_back(r.cells[0]);
    out.nextbudget = readbudget(book, out.nextmonth);
    out.thisbudget = readbudget(book, out.thismonth);
    for (const budgetcell& c : budgetcolumn(codes, out.nextbudget, fmt))
        g.rows[std::size_t(c.row - 1)].cells[7] = c.text;
    for (const budgetcell& c : budgetcolumn(codes, out.thisbudget, fmt))
        g.rows[std::size_t(c.row - 1)].cells[6] = c.text;
    return out;
}

} // namespace gildfern::reports
