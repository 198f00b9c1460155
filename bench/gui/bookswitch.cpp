// A book switch as the user makes it: the real main window on the offscreen platform lists the
// month (as it does after the load) of the generated book (100,000 items, 200 pre-registered
// rules; 1,000,000 items with --million), a byte copy of it is registered as a second book, and
// the time of a switch to the other book and back (`main::combojangbu_click`, with the due check
// and the repaint that follows) is printed, first on a book not opened before in the run, then
// in turn. Beside it, each part on its own: the reopen of the other book with its due check
// (`md().reopenjangbu`), the derivation of a file's key (an open that reads nothing else), a fresh
// keyed open of a book (`md().openjangbu`, no due check), the due check (`recurring::isautodue`), the month's
// fill (`main::displaygrid`) and the code list (`main::alldisplaycode`).
#include "app/colours.h"
#include "app/datafiles.h"
#include "app/links.h"
#include "app/login.h"
#include "app/md.h"
#include "common/genbook.h"
#include "common/timing.h"
#include "ledger/mainoptions.h"
#include "platform/clock.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/form.h"
#include "recurring/duerule.h"
#include "shell/gui/main.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <cstring>
#include <sqlite3.h>

using namespace gildfern;

namespace {

void line(const char* what, double ms) {
    std::printf("%-60s %10.2f ms\n", what, ms);
    std::fflush(stdout);
}

// Opens a keyed file and reads its first page, nothing more: the cost of the key's derivation
// (and of one page read).
void keyonly(const QString& path, const QString& key) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray k = key.toUtf8();
    sqlite3_key(h, k.constData(), k.size());
    sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

} // namespace

int main(int argc, char** argv) {
    const bool million = argc > 1 && std::strcmp(argv[1], "--million") == 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QElapsedTimer g;
    g.start();
    bench::bookshape shape;
    if (million) shape.items = 1000000;
    bench::generatedbook book(shape);
    if (!book.addcopy()) return 1;
    const QString second = datafiles::bookfile(book.folder(), QStringLiteral("master2"));
    std::printf("generated two books of %d items in %.1f s\n", shape.items, g.elapsed() / 1000.0);

    const QDate today(shape.firstyear + shape.years - 1, 12, 15);
    clock::settoday(today);
    md().programfolder = book.folder();
    int duelists = 0;
    struct duecheck : unsetlinks {
        int* shown = nullptr;
        bool isautodue() override { return recurring::isautodue(md().jangbuconn, clock::today()); }
        void showautofrmsave() override { ++*shown; } // the due list would show here
    } benchlinks;
    benchlinks.shown = &duelists;
    setlinks(&benchlinks);
    md().moneyformat = ledger::wholepattern;
    md().openmasterdb();
    login::repairbooklist(md().masterconn);
    md().opensetupdb();
    colours::fillbasecolor();
    gildfern::main& w = forms::get<gildfern::main>(); // opens the first book, lists its month
    forms::showmodeless(w);
    app.processEvents();
    std::printf("rows listed: %d (the month from %s)\n", w.flex->rows() - 1,
                qPrintable(w.DTPicker2->date().toString(Qt::ISODate)));

    int at = 0;
    auto switchonce = [&] {
        at = 1 - at;
        {
            const QSignalBlocker b(w.combojangbu);
            w.combojangbu->setCurrentIndex(at);
        }
        w.combojangbu_click();
        app.processEvents();
    };
    // The first switch meets a book this run has not opened; back, the one it opened at load.
    line("switch to a book not opened before in the run", bench::timedms(switchonce));
    line("  and back", bench::timedms(switchonce));
    const int runs = million ? 7 : 15;
    std::vector<double> each;
    for (int i = 0; i < runs * 2; ++i)
        each.push_back(bench::timedms(switchonce));
    line("switch to the other book, then back (each switch)", bench::median(each));
    if (at != 0 || md().jangbuconn.path() != book.bookfile() || duelists == 0) return 1;

    // The parts, each on its own.
    line("  reopen of the other book with its due check (md().reopenjangbu)",
         bench::medianms(
             [&] {
                 md().jangbuindex = 1 - md().jangbuindex;
                 md().reopenjangbu();
             },
             runs));
    line("  key derivation of one file (open, first page)",
         bench::medianms([&] { keyonly(second, book.key()); }, runs));
    int other = 0;
    line("  fresh keyed open of a book (no due check)", bench::medianms(
                                                            [&] {
                                                                other = 1 - other;
                                                                md().jangbuindex = other;
                                                                md().openjangbu();
                                                            },
                                                            runs));
    md().jangbuindex = 0;
    md().openjangbu();
    line("  due check (200 rules)",
         bench::medianms([&] { recurring::isautodue(md().jangbuconn, clock::today()); }, runs));
    line("  month's fill (main::displaygrid) with the repaint", bench::medianms(
                                                                    [&] {
                                                                        w.displaygrid();
                                                                        app.processEvents();
                                                                    },
                                                                    runs));
    line("  code list (main::alldisplaycode)", bench::medianms([&] { w.alldisplaycode(); }, runs));
    forms::unload<gildfern::main>();
    md().reset();
    return 0;
}
