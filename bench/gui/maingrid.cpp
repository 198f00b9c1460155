// The main window's real grid fill (main::displaygrid: totals strip, grid rows with texts, keys
// and band colours, status bar) on the offscreen platform, on the generated book of 100,000
// items, listed from the book's first date and from one month before its last date. The bare
// side runs the same statements with direct sqlite3 calls in the same run; the floor is the plain
// ordered read of the rows with their sub list names. First it prints the program's resident
// memory with the window filled, and last the cost of the window's look for another process's
// write.
#include "app/colours.h"
#include "app/links.h"
#include "app/login.h"
#include "app/md.h"
#include "common/bare.h"
#include "common/genbook.h"
#include "common/timing.h"
#include "gui/common/mainwindow.h"
#include "ledger/ledgerlist.h"
#include "ledger/mainoptions.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/form.h"
#include "platform/processsettings.h"
#include "shell/gui/main.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <malloc.h>
#include <sqlite3.h>

using namespace gildfern;

namespace {

// VmRSS of /proc/self/status in kB: what the program holds in memory now. The heap first gives
// back what is free (the generator's and the bare side's), so only what is held counts.
long residentkb() {
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).simplified().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    processsettings();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QElapsedTimer g;
    g.start();
    bench::generatedbook book;
    std::printf("generated %d items in %.1f s\n", book.shape().items, g.elapsed() / 1000.0);

    const QDate first(book.shape().firstyear, 1, 1);
    const QDate last(book.shape().firstyear + book.shape().years - 1, 12, 31);
    gildfern::main& w = bench::openmain(app, book, last);

    // Resident memory with the window listing its first month, then filled from the first date.
    {
        const long month = residentkb();
        {
            const QSignalBlocker b(w.DTPicker2);
            w.DTPicker2->setDate(first);
        }
        w.displaygrid();
        app.processEvents();
        std::printf(
            "resident memory: window listing one month %ld kB, filled from the first date (%d rows) %ld kB\n",
            month, w.flex->rows() - 1, residentkb());
    }

    sqlite3* h = md().jangbuconn.handle();
    std::vector<bench::bare::gridrow> rows;
    struct start {
        const char* what;
        QDate from;
    };
    for (const start& s : {start{"main::displaygrid from the first date", first},
                           start{"main::displaygrid from one month back", last.addMonths(-1)}}) {
        {
            const QSignalBlocker b(w.DTPicker2);
            w.DTPicker2->setDate(s.from);
        }
        bench::comparefloor(
            s.what,
            [&] {
                w.displaygrid();
                app.processEvents(); // the repaint of the filled grid
            },
            [&] { bench::bare::grid(h, s.from, w.DTPicker1->taken(), rows); },
            [&] { bench::bare::orderedrows(h, s.from, rows); });
        if (w.flex->rows() != int(rows.size()) + 1 || rows.empty()) return 1;
        std::printf("  rows listed: %zu\n", rows.size());
    }
    // The look at the file for another process's write that the window makes as the grid draws
    // and four times a second, with nothing written: a thousand of them against the bare pragma.
    bool found = false;
    bench::compare(
        "1000 checks for another process's write",
        [&] {
            for (int i = 0; i < 1000; ++i)
                found = !w.listed().asof(ledger::stampof(md().jangbuconn)) || found;
        },
        [&] {
            for (int i = 0; i < 1000; ++i) {
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v2(h, "PRAGMA data_version", -1, &st, nullptr);
                sqlite3_step(st);
                sqlite3_finalize(st);
            }
        });
    if (found) return 1;
    bench::closemain();
    return 0;
}
