/*
 * Lays out three amounts side by side for each sub code: the chosen range, the calendar year of
 * the start date and all time. The sums of all three come from one sumsbycode call; the groups are
 * then walked once, which fills the code rows and subtotals and gathers the totals for the summary
 * rows.
 */
#include "reports/custom.h"

#include "platform/dates.h"
#include "reports/codepass.h"

namespace gildfern::reports {

const QString startafterend = QStringLiteral("Starting date must be the same or before than ending date.");

QString customformat(const QDate& start, const QDate& end) {
    return QStringLiteral("|<Group list") + QString(38, u' ') + QStringLiteral("|<Sub list") +
           QString(42, u' ') + QStringLiteral("|>") + dates::yymmdd(start) + QStringLiteral(" ~ ") +
           dates::yymmdd(end) + QStringLiteral(" Report       |>") + dates::yyyy(start) +
           QStringLiteral("'s report") + QString(28, u' ') + QStringLiteral("|>Total sum") +
           QString(26, u' ');
}

reportgrid reportcustom(db::connection& book, const QDate& start, const QDate& end, const QString& fmt) {
    reportgrid g;
    g.format = customformat(start, end);
    g.cols = 6;
    g.title = dates::ymd(start) + QStringLiteral(" ~ ") + dates::ymd(end) + QStringLiteral(" Report");

    const std::vector<group> groups = readgroups(book);
    // Ranges are half-open, so the end day is included by asking up to the day after: 1 to 31
    // March is read as from 1 March, before 1 April. The year column goes by the start date alone,
    // so a range from 28 December to 3 January shows the earlier year.
    const int y = start.year();
    // The ranges over most of the book (all time, and the year in a young book) are summed in
    // one pass together.
    const std::vector<summap> sums =
        sumsbycode(book, {{start, end.addDays(1)}, {QDate(y, 1, 1), QDate(y + 1, 1, 1)}, {QDate(), QDate()}});
    moneysum income[3], expense[3];
    for (const group& gr : groups) {
        const bool isincome = gr.ch == u'0';
        moneysum sum[3];
        for (const subcode& s : gr.subs) {
            reportrow& r = g.addrow(rowkind::sub);
            r.cells[0] = s.code;
            r.cells[1] = gr.name;
            r.cells[2] = s.name;
            for (int k = 0; k < 3; ++k) {
                // A missing amount reaches celltext as nullopt, not as zero, but counts as zero in
                // the subtotal.
                const std::optional<moneysum> v = sumof(sums[k], s.code).side(isincome);
                r.cells[3 + k] = celltext(v, fmt);
                sum[k] += v.value_or(moneysum());
            }
        }
        if (!gr.subs.empty()) {
            reportrow& r = g.addrow(rowkind::subtotal);
            r.shade = subtotalcolour;
            r.shadefrom = 1;
            r.shadeto = 5;
            r.cells[1] = gr.name;
            r.cells[2] = QStringLiteral("Sub-total");
            for (int k = 0; k < 3; ++k)
                r.cells[3 + k] = sum[k].format(fmt);
            if (isincome)
                for (int k = 0; k < 3; ++k)
                    income[k] = sum[k];
        }
        if (!isincome)
            for (int k = 0; k < 3; ++k)
                expense[k] += sum[k];
    }
    // These become the grid's last three rows, which puts total income 3 and total expense 2 from
    // the end, the distances drillcell assumes by default.
    const char* labels[] = {"Total income", "Total expense", "Income - Expense"};
    for (int i = 0; i < 3; ++i) {
        reportrow& r = g.addrow(rowkind::summary);
        r.shade = summarycolour;
        r.shadefrom = 1;
        r.shadeto = 5;
        r.cells[2] = QString::fromLatin1(labels[i]);
        for (int k = 0; k < 3; ++k)
            r.cells[3 + k] = (i == 0 ? income[k] : i == 1 ? expense[k] : income[k] - expense[k]).format(fmt);
    }
    return g;
}

} // namespace gildfern::reports
