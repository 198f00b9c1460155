// The yearly report and the yearly budget report on the generated book (100,000 ledger items,
// 200 named sub lists, budgets for every sub list and month): each build next to the bare SQL
// of the same statements in the same run.
#include "common/bare.h"
#include "common/genbook.h"
#include "common/timing.h"
#include "platform/processsettings.h"
#include "reports/yearlybudget.h"
#include "reports/yearlyreport.h"

#include <QElapsedTimer>

using namespace gildfern;

namespace {
// The statements of a yearly build: names, sub lists, the carried balance and the grouped sums
// of the year by month.
void barebuild(sqlite3* h, const char* table, const std::array<QDate, 13>& starts) {
    bench::bare::stmt k(h, "SELECT codekind, \"Desc\" FROM codekindtable ORDER BY rowid");
    while (k.step())
        (void)k.text(1);
    bench::bare::stmt s(h, "SELECT code, CodeName FROM codesub WHERE CodeName IS NOT NULL ORDER BY rowid");
    while (s.step())
        (void)s.text(1);
    const QByteArray t(table);
    // The ledger's carried balance is most of the book, read in one pass as the program does.
    bench::bare::stmt c(h, "SELECT sum(suip), sum(jichul) FROM " + t +
                               (t == "nayegtable" ? " NOT INDEXED" : "") + " WHERE iday < ?");
    c.bind(1, bench::bare::ymd(starts[0]));
    c.step();
    QByteArray sql = "SELECT code, CASE";
    for (int m = 1; m <= 11; ++m)
        sql += " WHEN iday < ? THEN " + QByteArray::number(m);
    sql += " ELSE 12 END AS m, sum(suip), sum(jichul) FROM " + t +
           " WHERE iday >= ? AND iday < ? GROUP BY code, m";
    bench::bare::stmt g(h, sql);
    for (int m = 1; m <= 11; ++m)
        g.bind(m, bench::bare::ymd(starts[std::size_t(m)]));
    g.bind(12, bench::bare::ymd(starts[0])).bind(13, bench::bare::ymd(starts[12]));
    while (g.step())
        (void)g.text(0);
}
} // namespace

int main() {
    processsettings();
    QElapsedTimer e;
    e.start();
    bench::generatedbook book;
    std::printf("generated %d items in %.1f s\n", book.shape().items, e.elapsed() / 1000.0);
    db::connection c;
    c.open(book.bookfile(), book.key());
    sqlite3* h = c.handle();
    const QString fmt = QStringLiteral("###,###,###,##0");
    const int y = book.shape().firstyear + book.shape().years - 1;

    std::array<QDate, 13> settling, calendar;
    const auto periods = reports::yearperiods(y, 25);
    for (int m = 0; m < 12; ++m)
        settling[std::size_t(m)] = periods[std::size_t(m)].from;
    settling[12] = periods[11].until;
    for (int m = 0; m < 13; ++m)
        calendar[std::size_t(m)] = QDate(y, 1, 1).addMonths(m);

    reports::yearlyreport r;
    bench::compare(
        "yearly report (reportYY), settling day 25", [&] { r = reports::reportYY(c, y, 25, fmt); },
        [&] { barebuild(h, "nayegtable", settling); });
    std::printf("  rows: %d\n", r.grid.rows());

    reports::yearlygrid b;
    bench::compare(
        "yearly budget report (reportYY of the budgets)", [&] { b = reports::reportbudgetYY(c, y, fmt); },
        [&] { barebuild(h, "regtable", calendar); });
    std::printf("  rows: %d\n", b.rows());
    return 0;
}
