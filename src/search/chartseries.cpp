/*
 * Turns a book's items into the chart's figures in two stages. One grouped statement fills a
 * chartbuild with a column of sums for each named series, and viewof then picks one or all of
 * those series, with labels, title and colours, without going back to the database. The four
 * public builders differ only in period and group and share build, which must find the series
 * before sumup can place sums in them. A series has the same index in b.series and b.values, and
 * one higher in the list from seriesentries, so a list position can go straight to viewof.
 */
#include "search/chartseries.h"

#include "platform/dayspan.h"
#include "search/chartcolours.h"

#include <QDate>
#include <map>

namespace gildfern::search {

namespace {

// Works for both kinds of key: the group "0" and sub list codes such as "0a" start with the same
// character.
bool isincome(const QString& code) {
    return code.startsWith(u'0');
}

// Sums of every series by row, from one statement grouped by code (or group character) and
// period. The keys of the series are their lower-case codes.
void sumup(db::connection& book, chartbuild& b, const QString& group) {
    // The period is half open: February 2024 by day runs from 2024-02-01 to before 2024-03-01, so
    // leap years and month ends need no case of their own.
    const QDate from = b.period == chartperiod::months ? QDate(b.year, 1, 1) : QDate(b.year, b.month, 1);
    const QDate to = b.period == chartperiod::months ? from.addYears(1) : from.addMonths(1);
    const int nrows = b.rows();
    // Sized before the early return below, so the values match the series even then, and a period
    // without items keeps its default amount.
    b.values.assign(b.series.size(), std::vector<money>(std::size_t(nrows)));

    std::map<QString, std::size_t> position;
    for (std::size_t s = 0; s < b.series.size(); ++s)
        position[b.series[s].code.toLower()] = s;
    if (position.empty()) return;

    // The key must come out in lower case, as the position map is keyed: an item coded "1A" counts
    // under "1" by group and under "1a" by sub list.
    const QString key =
        b.groups ? QStringLiteral("lower(substr(code, 1, 1))") : QStringLiteral("lower(code)");
    // Cuts the month or the day out of a date text: "2024-03-15" gives 3 or 15 after the cast.
    const QString part = b.period == chartperiod::months ? QStringLiteral("substr(iday, 6, 2)")
                                                         : QStringLiteral("substr(iday, 9, 2)");
    QString sql =
        QStringLiteral("SELECT ") + key + QStringLiteral(", CAST(") + part +
        QStringLiteral(" AS INTEGER), msum(suip), msum(jichul) FROM nayegtable") +
        // A period that is most of the book (a young one) reads better in one pass.
        (db::spansmost(book, QStringLiteral("nayegtable"), from, to) ? QStringLiteral(" NOT INDEXED")
                                                                     : QString()) +
        QStringLiteral(" WHERE iday >= ? AND iday < ?");
    // This placeholder follows the two dates, which is why the group is bound as the third
    // parameter.
    if (!b.groups) sql += QStringLiteral(" AND substr(code, 1, 1) = ? COLLATE NOCASE");
    sql += QStringLiteral(" GROUP BY 1, 2");
    db::statement s = book.query(sql, from, to);
    if (!b.groups) s.bind(3, group);
    while (s.next()) {
        const auto it = position.find(s.text(0));
        const int row = int(s.integer(1));
        // Codes without a named series are dropped, so the series need not add up to the book's
        // whole total. The row check keeps an odd month or day in a date text from writing outside
        // the column.
        if (it == position.end() || row < 1 || row > nrows) continue;
        // A chart draws a total beyond the range of an amount at the edge of the range.
        b.values[it->second][std::size_t(row - 1)] =
            (isincome(it->first) ? s.total(2) : s.total(3)).clamped();
    }
}

// A null group means all groups. An empty string is not the same: namedsubs finds nothing for it,
// and the build has no series.
chartbuild build(db::connection& book, chartperiod period, int year, int month, const QString* group) {
    chartbuild b;
    b.period = period;
    b.year = year;
    b.month = period == chartperiod::days ? month : 0;
    b.groups = group == nullptr;
    b.series = group ? namedsubs(book, *group) : namedgroups(book);
    sumup(book, b, group ? *group : QString());
    return b;
}

} // namespace

int daysin(int year, int month) {
    return QDate(year, month, 1).daysInMonth();
}

// Both the columns of sums and the row labels are sized by this, so period, year and month must
// not change once a build is filled.
int chartbuild::rows() const {
    return period == chartperiod::months ? 12 : daysin(year, month);
}

chartbuild biggraph(db::connection& book, int year) {
    return build(book, chartperiod::months, year, 0, nullptr);
}
chartbuild smallgraph(db::connection& book, int year, const QString& group) {
    return build(book, chartperiod::months, year, 0, &group);
}
chartbuild daybiggraph(db::connection& book, int year, int month) {
    return build(book, chartperiod::days, year, month, nullptr);
}
chartbuild daysmallgraph(db::connection& book, int year, int month, const QString& group) {
    return build(book, chartperiod::days, year, month, &group);
}

const std::vector<graphtype>& graphtypes() {
    using f = chartfamily;
    static const std::vector<graphtype> t{
        {QStringLiteral("2D Line Chart"), 3, f::line, false},
        {QStringLiteral("2D Bar Chart"), 1, f::bar, false},
        {QStringLiteral("2D Area Chart"), 5, f::area, false},
        {QStringLiteral("2D Step Chart"), 7, f::step, false},
        {QStringLiteral("2D Combination Chart"), 9, f::combination, false},
        {QStringLiteral("2D Pie Chart"), 14, f::pie, false},
        {QStringLiteral("3D Bar Chart"), 0, f::bar, true},
        {QStringLiteral("3D Line Chart"), 2, f::line, true},
        {QStringLiteral("3D Area Chart"), 4, f::area, true},
        {QStringLiteral("3D Step Chart"), 6, f::step, true},
        {QStringLiteral("3D Combination Chart"), 8, f::combination, true},
    };
    return t;
}

QStringList seriesentries(const chartbuild& b) {
    QStringList l{QStringLiteral("View all")};
    for (const namedcode& c : b.series)
        l << chartentry(c);
    return l;
}

// Position 3 draws b.series[2]; zero, a negative number or one past the end draws every series.
chartview viewof(const chartbuild& b, int position) {
    chartview v;
    const QString year = QString::number(b.year);
    const bool bymonth = b.period == chartperiod::months;
    for (int r = 1; r <= b.rows(); ++r)
        v.rowlabels << (bymonth ? QString::number(r) + QStringLiteral("  Mon") : QString::number(r));

    const auto add = [&](std::size_t s) {
        v.series.push_back({chartentry(b.series[s]), b.values[s], seriescolour(b.series[s].code)});
    };
    if (position >= 1 && std::size_t(position) <= b.series.size()) {
        add(std::size_t(position - 1));
        v.title = bymonth ? QStringLiteral("Analyze ") + year + u' ' +
                                chartentry(b.series[std::size_t(position - 1)])
                          : QString();
    } else {
        for (std::size_t s = 0; s < b.series.size(); ++s)
            add(s);
        v.title = bymonth ? year + QStringLiteral(" Analyze Sub List") : QString();
    }
    // Replaces the title that both branches above leave empty for a build by day.
    if (!bymonth) v.title = QStringLiteral("Analyze ") + year + u' ' + QString::number(b.month);
    return v;
}

} // namespace gildfern::search
