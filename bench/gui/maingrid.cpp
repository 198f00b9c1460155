// The main window's real grid fill (main::displaygrid: totals strip, grid rows with texts, keys
// and band colours, status bar) on the offscreen platform, on the generated book of 100,000
// items, listed from the book's first date and from one month before its last date. The bare
// side runs the same statements with direct sqlite3 calls in the same run; the floor is the plain
// ordered read of the rows with their sub list names. The program's resident memory is printed
// with the window filled.
#include "app/colours.h"
#include "app/login.h"
#include "app/md.h"
#include "common/bare.h"
#include "common/genbook.h"
#include "common/timing.h"
#include "ledger/gui/main.h"
#include "ledger/mainoptions.h"
#include "platform/clock.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/form.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>

using namespace gildfern;

namespace {

// VmRSS of /proc/self/status: what the program holds in memory now.
QByteArray residentmemory() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return "unknown";
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).simplified();
    return "unknown";
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QElapsedTimer g;
    g.start();
    bench::generatedbook book;
    std::printf("generated %d items in %.1f s\n", book.shape().items, g.elapsed() / 1000.0);

    const QDate first(book.shape().firstyear, 1, 1);
    const QDate last(book.shape().firstyear + book.shape().years - 1, 12, 31);
    clock::settoday(last);
    md().programfolder = book.folder();
    md().isautodue = [] { return false; }; // the due list is not part of the fill
    md().moneyformat = ledger::wholepattern;
    md().openmasterdb();
    login::repairbooklist(md().masterconn);
    md().opensetupdb();
    colours::fillbasecolor();
    gildfern::main& w = forms::get<gildfern::main>();
    forms::showmodeless(w);
    app.processEvents();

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
            [&] { bench::bare::grid(h, s.from, w.DTPicker1->date(), rows); },
            [&] { bench::bare::orderedrows(h, s.from, rows); });
        if (w.flex->rows() != int(rows.size()) + 1 || rows.empty()) return 1;
        std::printf("  rows listed: %zu\n", rows.size());
        std::printf("  resident memory of the program with the filled window: %s\n", residentmemory().constData());
    }
    forms::unload<gildfern::main>();
    md().reset();
    return 0;
}
