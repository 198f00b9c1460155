/*
 * Assembles the yearly report of the ledger for months that begin on the settling day. The twelve
 * periods come first, because the line of period dates, the carried balance and the month sums are
 * drawn from them; layoutyearly then fills the grid.
 */
#include "reports/yearlyreport.h"

#include "platform/dates.h"

namespace gildfern::reports {

const QString yearlyformat = QStringLiteral(
    "|<Group list                |<Sub list                     |>Jan       |>Feb       |>Mar       "
    "|>Apr       |>May       |>Jun       |>Jul       |>Aug       |>Sep       |>Oct       |>Nov       "
    "|>Dec        |>Total amount");

std::array<period, 12> yearperiods(int year, int day) {
    std::array<period, 12> p;
    for (int m = 1; m <= 12; ++m)
        p[std::size_t(m - 1)] = settlingperiod(year, m, day);
    return p;
}

namespace {
QString periodtext(const QString& name, const period& p) {
    return name + QStringLiteral(" (") + dates::yymmdd(p.from) + QStringLiteral(" ~ ") +
           dates::yymmdd(p.last()) + QStringLiteral(")");
}
} // namespace

yearlyreport reportYY(db::connection& book, int year, int day, const QString& fmt) {
    yearlyreport out;
    out.periods = yearperiods(year, day);
    std::array<QDate, 13> starts;
    for (int m = 0; m < 12; ++m)
        starts[std::size_t(m)] = out.periods[std::size_t(m)].from;
    // Each period ends where the next begins, so twelve starts and the last end cover the year
    // without a gap. With day 25, the year 2024 runs from 25 January 2024 until 25 January 2025,
    // and an item of 10 January 2024 falls into the lead.
    starts[12] = out.periods[11].until;

    out.info2 = periodtext(QStringLiteral("Jan"), out.periods[0]);
    for (int m = 2; m <= 12; ++m)
        out.info2 += QStringLiteral(",   ") +
                     periodtext(dates::mmm(QDate(year, m, 1)), out.periods[std::size_t(m - 1)]);

    const std::vector<group> groups = readgroups(book);
    const moneysum lead = carriedbalance(book, starts[0]);
    const yearsummap sums = sumsbymonth(book, "nayegtable", starts);
    const QString title = QString::number(year) + QStringLiteral(" report");
    out.grid = layoutyearly(yearlyformat, title, groups, lead, sums, fmt);
    return out;
}

} // namespace gildfern::reports
