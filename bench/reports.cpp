// The monthly, customized and daily reports on the generated book (100,000 ledger items, 200
// named sub lists, budgets for every sub list and month): each build next to the bare SQL of
// the same grouped statements in the same run.
#include "common/bare.h"
#include "common/genbook.h"
#include "common/timing.h"
#include "platform/processsettings.h"
#include "reports/custom.h"
#include "reports/daily.h"
#include "reports/monthly.h"

#include <QElapsedTimer>

using namespace gildfern;

namespace {
// The statements a report build runs: the names, the sub lists, grouped sums per period.
void barebuild(sqlite3* h, const std::vector<std::pair<QByteArray, QByteArray>>& periods,
               const std::vector<QByteArray>& carried, const std::vector<QByteArray>& budgets) {
    bench::bare::stmt k(h, "SELECT codekind, \"Desc\" FROM codekindtable ORDER BY rowid");
    while (k.step())
        (void)k.text(1);
    bench::bare::stmt s(h, "SELECT code, CodeName FROM codesub WHERE CodeName IS NOT NULL ORDER BY rowid");
    while (s.step())
        (void)s.text(1);
    // The carried balances before recent days are most of the book, read in one pass (two days:
    // one pass for both, as the monthly report reads them).
    if (carried.size() == 1) {
        bench::bare::stmt c(h, "SELECT sum(suip), sum(jichul) FROM nayegtable NOT INDEXED WHERE iday < ?");
        c.bind(1, carried[0]);
        c.step();
    } else if (carried.size() == 2) {
        bench::bare::stmt c(
            h, "SELECT sum(CASE WHEN iday < ?1 THEN suip END), sum(CASE WHEN iday < ?1 THEN "
               "jichul END), sum(suip), sum(jichul) FROM nayegtable NOT INDEXED WHERE iday < ?2");
        c.bind(1, carried[0]).bind(2, carried[1]);
        c.step();
    }
    for (const auto& [from, until] : periods) {
        // A period without dates is the whole book: the program reads its items in one pass and
        // sums them by code itself.
        bench::bare::stmt g(h, from.isEmpty()
                                   ? QByteArray("SELECT code, suip, jichul FROM nayegtable NOT INDEXED")
                                   : QByteArray("SELECT code, sum(suip), sum(jichul) FROM nayegtable "
                                                "WHERE iday >= ? AND iday < ? GROUP BY code"));
        if (!from.isEmpty()) g.bind(1, from).bind(2, until);
        while (g.step())
            (void)g.text(0);
    }
    for (const QByteArray& m : budgets) {
        bench::bare::stmt b(h, "SELECT code, suip, jichul FROM regtable WHERE iday = ? ORDER BY rowid");
        b.bind(1, m);
        while (b.step())
            (void)b.text(0);
    }
}
} // namespace

int main() {
    processsettings();
    QElapsedTimer g;
    g.start();
    bench::generatedbook book;
    std::printf("generated %d items in %.1f s\n", book.shape().items, g.elapsed() / 1000.0);
    db::connection c;
    c.open(book.bookfile(), book.key());
    sqlite3* h = c.handle();
    const QString fmt = QStringLiteral("###,###,###,##0");
    const int y = book.shape().firstyear + book.shape().years - 1;

    reports::monthlyreport m;
    bench::compare(
        "monthly report (reportmm), settling day 25", [&] { m = reports::reportmm(c, y, 6, 25, fmt); },
        [&] {
            barebuild(h,
                      {{QByteArray::number(y) + "-04-25", QByteArray::number(y) + "-05-25"},
                       {QByteArray::number(y) + "-05-25", QByteArray::number(y) + "-06-25"}},
                      {QByteArray::number(y) + "-04-25", QByteArray::number(y) + "-05-25"},
                      {QByteArray::number(y) + "-06-01", QByteArray::number(y) + "-07-01"});
        });
    std::printf("  rows: %d\n", m.grid.rowcount());

    reports::reportgrid cg;
    bench::compare(
        "customized report, one month",
        [&] { cg = reports::reportcustom(c, QDate(y, 6, 1), QDate(y, 6, 30), fmt); },
        [&] {
            barebuild(h,
                      {{QByteArray::number(y) + "-06-01", QByteArray::number(y) + "-07-01"},
                       {QByteArray::number(y) + "-01-01", QByteArray::number(y + 1) + "-01-01"},
                       {QByteArray(), QByteArray()}},
                      {}, {});
        });

    reports::dailyreport dr;
    bench::compare(
        "daily report, 31 days", [&] { dr = reports::reportMMDD(c, QDate(y, 7, 1), fmt); },
        [&] {
            barebuild(h, {}, {QByteArray::number(y) + "-07-01"}, {});
            bench::bare::stmt s(
                h, "SELECT code, iday, sum(suip), sum(jichul) FROM nayegtable WHERE iday >= ? AND "
                   "iday < ? GROUP BY code, iday");
            s.bind(1, QByteArray::number(y) + "-07-01").bind(2, QByteArray::number(y) + "-08-01");
            while (s.step())
                (void)s.text(1);
        });
    return 0;
}
