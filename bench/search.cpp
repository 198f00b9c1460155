// The free search on a book of 100,000 items, by a date range of ten years and a text within the
// item: the search through the data layer with its cell texts, next to the bare SQL of the same
// statement and values read in the same run.
#include "common/genbook.h"
#include "common/timing.h"
#include "ledger/mainoptions.h"
#include "platform/dates.h"
#include "platform/db.h"
#include "search/freesearch.h"

#include <QElapsedTimer>
#include <sqlite3.h>
#include <vector>

using namespace gildfern;

namespace {

struct barerow {
    std::int64_t idx;
    QString iday, item;
    std::int64_t suip, jichul;
    QString codename;
};

} // namespace

int main() {
    QElapsedTimer g;
    g.start();
    bench::generatedbook book;
    std::printf("generated %d items in %.1f s\n", book.shape().items, g.elapsed() / 1000.0);

    db::connection c;
    c.open(book.bookfile(), book.key());

    search::options o;
    o.usedate = true;
    o.from = QDate(2010, 1, 1);
    o.to = QDate(2019, 12, 31);
    o.item = QStringLiteral("99");
    const search::prepared p = search::preparesearch(o, true);
    if (p.refused != search::refusal::none) return 1;

    // The same statement with the same values, bound and read with bare sqlite3 calls.
    const QByteArray sql = p.sql.toUtf8();
    const QByteArray from = dates::ymd(o.from).toUtf8(), to = dates::ymd(o.to).toUtf8();
    const QByteArray pattern = QStringLiteral("%99%").toUtf8();
    std::vector<barerow> bare;
    auto readbare = [&] {
        bare.clear();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(c.handle(), sql.constData(), sql.size(), &st, nullptr);
        sqlite3_bind_text(st, 1, from.constData(), from.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, to.constData(), to.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, pattern.constData(), pattern.size(), SQLITE_TRANSIENT);
        auto txt = [&](int i) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                     sqlite3_column_bytes(st, i));
        };
        while (sqlite3_step(st) == SQLITE_ROW)
            bare.push_back({sqlite3_column_int64(st, 0), txt(1), txt(2), sqlite3_column_int64(st, 3),
                            sqlite3_column_int64(st, 4), txt(5)});
        sqlite3_finalize(st);
    };
    const double baresql = bench::medianms(readbare);

    search::result r;
    const double searched = bench::medianms([&] { r = search::runsearch(c, o, true); });
    if (r.rows.size() != bare.size() || r.rows.empty()) return 1;
    bench::report("search by date range and item text", searched, baresql);

    std::vector<QStringList> texts;
    const double withtexts = bench::medianms([&] {
        r = search::runsearch(c, o, true);
        texts = search::gridrows(r.rows, ledger::wholepattern);
    });
    bench::report("search and its grid texts with the total", withtexts, baresql);
    std::printf("items found: %zu\n", r.rows.size());
    return 0;
}
