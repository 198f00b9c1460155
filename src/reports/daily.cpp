/*
 * Spreads one calendar month over its days, a column for each, with a total column at the end. One
 * statement fetches the sums per code and day, which are sorted into an array of days for each
 * code; the group walk then turns these into code rows and subtotals and collects income and
 * expense per day. The closing loop runs over those daily figures, starting from the balance
 * carried into the month, to fill the six summary rows.
 */
#include "reports/daily.h"

#include "platform/dates.h"
#include "reports/settlingperiod.h"

namespace gildfern::reports {

// The leading bar leaves column 0, which holds the code, without a heading. With the two name
// columns, the days and the total this makes days + 4 columns, which must agree with g.cols in
// reportMMDD.
QString dailyformat(int days) {
    QString f = QStringLiteral("|<Group list                   |<Sub list                          ");
    for (int d = 1; d <= days; ++d)
        f += QStringLiteral("|>") + QString::number(d) +
             (d < 10 ? QStringLiteral(" day      ") : QStringLiteral(" day    "));
    return f + QStringLiteral("|>Total amount      ");
}

dailyreport reportMMDD(db::connection& book, const QDate& anyday, const QString& fmt) {
    dailyreport out;
    const QDate first(anyday.year(), anyday.month(), 1);
    const QDate next = first.addMonths(1);
    const int n = int(first.daysTo(next));
    out.first = first;
    out.daycount = n;
    reportgrid& g = out.grid;
    g.format = dailyformat(n);
    g.cols = n + 4;
    g.title = dates::yyyy(first) + QStringLiteral(" ") + dates::mmm(first) + QStringLiteral("- daily report");
    // Day 1 stands in column 3. In a month of 31 days, day 31 is column 33 and the total column
    // 34, the last of 35.
    const int total = n + 3;

    const std::vector<group> groups = readgroups(book);
    const moneysum carried = carriedbalance(book, first);
    // Sums per code and day in one statement.
    std::unordered_map<QString, std::vector<codesums>> days;
    {
        db::statement s =
            book.query(QStringLiteral("SELECT code, iday, msum(suip), msum(jichul) FROM nayegtable "
                                      "WHERE iday >= ? AND iday < ? GROUP BY code, iday"),
                       first, next);
        while (s.next()) {
            const QDate d = dates::fromymd(s.text(1));
            // The day number becomes an index below, so a row whose date does not parse or lies
            // outside the month is dropped first.
            if (!d.isValid() || d < first || d >= next) continue;
            std::vector<codesums>& v = days[s.text(0).toLower()];
            v.resize(std::size_t(n));
            codesums& c = v[std::size_t(d.day() - 1)];
            // Two groups of the statement can meet in one slot once toLower() makes their codes
            // equal, so amounts are added, not assigned. A side stays without a value only when no
            // group brought one.
            auto add = [](std::optional<moneysum>& a, std::optional<moneysum> b) {
                if (b) a = a ? *a + *b : *b;
            };
            add(c.suip, s.opttotal(2));
            add(c.jichul, s.opttotal(3));
        }
    }

    std::vector<moneysum> income(static_cast<std::size_t>(n)), expense(static_cast<std::size_t>(n));
    for (const group& gr : groups) {
        const bool isincome = gr.ch == u'0';
        std::vector<moneysum> sum(static_cast<std::size_t>(n));
        for (const subcode& s : gr.subs) {
            reportrow& r = g.addrow(rowkind::sub);
            r.cells[0] = s.code;
            r.cells[1] = gr.name;
            r.cells[2] = s.name;
            auto it = days.find(s.code.toLower());
            moneysum rowsum;
            for (int d = 0; d < n; ++d) {
                // A code without items this month has no entry in the map; its row is still
                // written, with no value for each day.
                const std::optional<moneysum> v =
                    it == days.end() ? std::nullopt : it->second[std::size_t(d)].side(isincome);
                r.cells[d + 3] = celltext(v, fmt);
                sum[std::size_t(d)] += v.value_or(moneysum());
                rowsum += v.value_or(moneysum());
            }
            r.cells[total] = rowsum.format(fmt);
        }
        if (!gr.subs.empty()) {
            reportrow& r = g.addrow(rowkind::subtotal);
            r.shade = subtotalcolour;
            r.shadefrom = 3;
            r.shadeto = total;
            r.cells[1] = gr.name;
            r.cells[2] = QStringLiteral("Sub-total");
            moneysum rowsum;
            for (int d = 0; d < n; ++d) {
                r.cells[d + 3] = sum[std::size_t(d)].format(fmt);
                rowsum += sum[std::size_t(d)];
            }
            r.cells[total] = rowsum.format(fmt);
            if (isincome) income = sum;
        }
        if (!isincome)
            for (int d = 0; d < n; ++d)
                expense[std::size_t(d)] += sum[std::size_t(d)];
    }

    // In this order total income stands 6 and total expense 4 from the grid's end, unlike the 3
    // and 2 that drillcell assumes by default.
    const char* labels[] = {"Total income",       "Cumulative income",   "Total expense",
                            "Cumulative expense", "Prev. month balance", "Balance"};
    reportrow* rows[6];
    for (int i = 0; i < 6; ++i) {
        reportrow& r = g.addrow(rowkind::summary);
        r.cells[2] = QString::fromLatin1(labels[i]);
        if (i == 0 || i == 2 || i == 5) {
            r.shade = summarycolour;
            r.shadefrom = 3;
            r.shadeto = total;
        }
    }
    // The pointers are taken after the last addrow, so that no further row can move the ones they
    // point to.
    for (int i = 0; i < 6; ++i)
        rows[i] = &g.rows[g.rows.size() - 6 + std::size_t(i)];
    // Running sums from the amounts rather than the rounded texts.
    moneysum inc, exp, allinc, allexp;
    // With 100 carried in, income of 50 and 0 and expense of 20 and 30 on the first two days, the
    // balance row reads 130 and then 100.
    for (int d = 0; d < n; ++d) {
        const int c = d + 3;
        inc += income[std::size_t(d)];
        exp += expense[std::size_t(d)];
        rows[0]->cells[c] = income[std::size_t(d)].format(fmt);
        rows[1]->cells[c] = inc.format(fmt);
        rows[2]->cells[c] = expense[std::size_t(d)].format(fmt);
        rows[3]->cells[c] = exp.format(fmt);
        if (d == 0) rows[4]->cells[c] = carried.format(fmt);
        rows[5]->cells[c] = (carried + inc - exp).format(fmt);
    }
    allinc = inc;
    allexp = exp;
    // The two cumulative rows get no total, as their last day already shows it; the balance here
    // equals that of the last day.
    rows[0]->cells[total] = allinc.format(fmt);
    rows[2]->cells[total] = allexp.format(fmt);
    rows[4]->cells[total] = carried.format(fmt);
    rows[5]->cells[total] = (carried + allinc - allexp).format(fmt);
    return out;
}

} // namespace gildfern::reports
