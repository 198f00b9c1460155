// The main window's grid fill on a book of 100,000 items: the totals strip, the rows with their
// running balance and date bands, the cell texts and the status bar's day sums, listed from the
// book's first date and from one month before its last date. The bare side runs the same
// statements over the same rows with direct sqlite3 calls in the same run; the floor is the plain
// ordered read of the rows with their sub list names.
#include "common/bare.h"
#include "common/genbook.h"
#include "common/gridfill.h"
#include "common/timing.h"
#include "ledger/mainoptions.h"
#include "platform/processsettings.h"

#include <QElapsedTimer>

using namespace gildfern;

int main() {
    processsettings();
    QElapsedTimer g;
    g.start();
    bench::generatedbook book;
    std::printf("generated %d items in %.1f s\n", book.shape().items, g.elapsed() / 1000.0);

    db::connection c;
    c.open(book.bookfile(), book.key());
    QDate first, last;
    {
        db::statement s = c.query(QStringLiteral("SELECT min(iday), max(iday) FROM nayegtable"));
        s.next();
        first = s.date(0);
        last = s.date(1);
    }
    sqlite3* h = c.handle();

    bench::filledgrid filled;
    std::vector<bench::bare::gridrow> bare;
    struct start {
        const char* what;
        QDate from;
    };
    const start starts[] = {{"grid fill from the first date (all items)", first},
                            {"grid fill from one month back", last.addMonths(-1)}};
    for (const start& s : starts) {
        bench::comparefloor(
            s.what, [&] { bench::fillgrid(c, s.from, last, ledger::wholepattern, filled); },
            [&] { bench::bare::grid(h, s.from, last, bare); },
            [&] { bench::bare::orderedrows(h, s.from, bare); });
        if (filled.list.size() != bare.size() || (filled.list.size() == 0)) return 1;
        std::printf("  rows listed: %zu\n", filled.list.size());
    }
    return 0;
}
