// The chart window's yearly draw by sub list for a group of 20 sub lists on a book of 100,000
// items: the build reads the names and then all sums with one grouped statement. It is shown next
// to the bare grouped SQL, and next to one statement per month and series for comparison.
#include "common/genbook.h"
#include "common/timing.h"
#include "platform/db.h"
#include "platform/processsettings.h"
#include "search/chartseries.h"

#include <QElapsedTimer>
#include <random>
#include <sqlite3.h>

using namespace gildfern;

namespace {

int statements = 0;

int countstatement(unsigned, void*, void*, void*) {
    ++statements;
    return 0;
}

constexpr int year = 2015;
const QString group = QStringLiteral("1");

} // namespace

int main() {
    processsettings();
    QElapsedTimer g;
    g.start();
    bench::generatedbook book;
    std::printf("generated %d items in %.1f s\n", book.shape().items, g.elapsed() / 1000.0);

    db::connection c;
    c.open(book.bookfile(), book.key());
    {
        // Group "1" has 8 sub lists in the generated book; 12 more make 20, each with items.
        db::transaction t(c);
        std::mt19937 rnd(7);
        const QString extra = QStringLiteral("abcdefghijkl");
        for (QChar ch : extra)
            c.exec(QStringLiteral("INSERT INTO codesub (code, CodeName) VALUES (?, ?)"), group + ch,
                   QStringLiteral("Extra %1").arg(ch));
        for (int i = 0; i < 6000; ++i)
            c.exec(QStringLiteral("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES (?, ?, ?, ?)"),
                   QDate(year - 2, 1, 1).addDays(rnd() % (5 * 365)), QStringLiteral("Extra item %1").arg(i),
                   money::fromwhole(1000 + rnd() % 90000), group + extra[int(rnd() % 12)]);
        t.commit();
    }

    search::chartbuild b;
    const double drawn = bench::medianms([&] { b = search::smallgraph(c, year, group); });
    if (b.series.size() != 20) return 1;

    sqlite3_trace_v2(c.handle(), SQLITE_TRACE_STMT, countstatement, nullptr);
    statements = 0;
    b = search::smallgraph(c, year, group);
    const int perdraw = statements;
    sqlite3_trace_v2(c.handle(), 0, nullptr, nullptr);

    const QByteArray grouped = QByteArrayLiteral(
        "SELECT lower(code), CAST(substr(iday, 6, 2) AS INTEGER), sum(suip), sum(jichul) FROM nayegtable "
        "WHERE iday >= ? AND iday < ? AND substr(code, 1, 1) = ? COLLATE NOCASE GROUP BY 1, 2");
    const QByteArray from = QByteArray::number(year) + "-01-01", to = QByteArray::number(year + 1) + "-01-01";
    std::int64_t sink = 0;
    const double baresql = bench::medianms([&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(c.handle(), grouped.constData(), grouped.size(), &st, nullptr);
        sqlite3_bind_text(st, 1, from.constData(), from.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, to.constData(), to.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, "1", 1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            sink += sqlite3_column_int64(st, 3);
        sqlite3_finalize(st);
    });
    bench::report("chart: year by 20 sub lists of a group", drawn, baresql);

    // For comparison: one statement per month and series.
    const double percell = bench::medianms([&] {
        db::statement s = c.prepare(
            QStringLiteral("SELECT sum(jichul) FROM nayegtable WHERE code = ? AND iday >= ? AND iday < ?"));
        for (const auto& sub : b.series)
            for (int m = 1; m <= 12; ++m) {
                s.reset();
                s.bindall(sub.code, QDate(year, m, 1), QDate(year, m, 1).addMonths(1));
                if (s.next()) sink += s.integer(0);
            }
    });
    bench::report("  (one statement per month and series)", percell, baresql);
    std::printf("statements per draw: %d (names, then one grouped sum)\n", perdraw);
    return sink == 0 ? 1 : 0;
}
