// The pass that finds a long list's column widths, alone: the generated book (1,000,000 items with
// --million, else 100,000) listed from its first date, and the wall time of the pass as the
// window's width thread runs it, split over 1, 2, 4 and 8 parts (each a thread with a connection of
// its own), median of 5, beside the list's fill itself for scale.
#include "common/genbook.h"
#include "common/timing.h"
#include "ledger/ledgergrid.h"
#include "ledger/listing.h"
#include "ledger/widthworker.h"
#include "platform/db.h"
#include "platform/filekeys.h"
#include "platform/ownconnection.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

using namespace gildfern;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::bookshape shape;
    if (argc > 1 && std::strcmp(argv[1], "--million") == 0) shape.items = 1000000;
    const bench::generatedbook book(shape);
    const QDate first(shape.firstyear, 1, 1);
    const db::opening how{book.bookfile(), book.key()};
    db::filekeys::prepare(how.path, how.key, nullptr);
    db::connection c;
    c.open(how.path, how.key);
    const ledger::totals t = ledger::readtotals(c, first);
    ledger::listing list;
    const double filled = bench::medianms([&] { list.fillwidthslater(c, first, t.balance(), true); }, 5);
    std::printf("items %d, the list's fill from the first date (widths left)     %8.1f ms\n", shape.items,
                filled);
    for (const int parts : {1, 2, 4, 8}) {
        list.splitinto = parts;
        list.splitfrom = 0;
        list.fillwidthslater(c, first, t.balance(), true);
        const ledger::widthjob job = list.job();
        const std::atomic<bool> stop{false};
        bool ok = true;
        const double ms = bench::medianms(
            [&] {
                ledger::widthresult out;
                ok = ledger::widthpass(job, how, stop, out) && ok;
            },
            5);
        std::printf("the width pass in %d part(s)%s                                 %8.1f ms\n", parts,
                    ok ? "" : " (failed)", ms);
    }
    return 0;
}
