// The free search on the generated book (100,000 items): by a date range of ten years, and by a
// text within the item over the whole book. Each search is timed with what its result window
// makes before it shows (the total row and the longest texts its grid fits its columns to; the
// other texts are made as the grid draws them), next to the bare SQL of the same statement and
// values read with direct sqlite3 calls in the same run.
#include "common/bare.h"
#include "common/genbook.h"
#include "common/timing.h"
#include "ledger/mainoptions.h"
#include "platform/processsettings.h"
#include "search/foundcells.h"
#include "search/freesearch.h"

#include <QElapsedTimer>
#include <variant>

using namespace gildfern;

namespace {

// The searches here bind texts and dates only.
QByteArray bound(const search::bindvalue& v) {
    if (const QString* s = std::get_if<QString>(&v)) return s->toUtf8();
    return bench::bare::ymd(std::get<QDate>(v));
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

    search::options bydate;
    bydate.usedate = true;
    bydate.from = QDate(2010, 1, 1);
    bydate.to = QDate(2019, 12, 31);
    search::options bytext;
    bytext.item = QStringLiteral("99");
    struct kind {
        const char* what;
        search::options o;
    };
    for (const kind& k :
         {kind{"search by date range (10 years)", bydate}, kind{"search by item text", bytext}}) {
        const search::prepared p = search::preparesearch(k.o, true);
        if (p.refused != search::refusal::none || p.values.empty()) return 1;
        std::vector<QByteArray> values;
        for (const search::bindvalue& v : p.values)
            values.push_back(bound(v));
        const QByteArray sql = p.sql.toUtf8();

        search::foundcells cells;
        std::vector<cellsource::sampled> fit;
        std::vector<bench::bare::gridrow> bare;
        bench::compare(
            k.what,
            [&] {
                cells.set(search::runsearch(c, k.o, true).rows, ledger::wholepattern);
                for (int col = 0; col < 6; ++col)
                    cells.longest(col, fit);
            },
            [&] {
                bare.clear();
                bench::bare::stmt s(c.handle(), sql);
                for (std::size_t i = 0; i < values.size(); ++i)
                    s.bind(int(i) + 1, values[i]);
                while (s.step())
                    bare.push_back(
                        {s.integer(0), s.integer(3), s.integer(4), s.text(1), s.text(2), s.text(5)});
            });
        if (cells.rows().size() != bare.size() || cells.rows().empty()) return 1;
        std::printf("  items found: %zu\n", cells.rows().size());
    }
    return 0;
}
