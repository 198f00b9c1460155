// A book switch as the user makes it: the real main window on the offscreen platform lists the
// month (as it does after the load) of the generated book (100,000 items, 200 pre-registered
// rules; 1,000,000 items with --million, N with --items N), two byte copies of it are registered as further
// books, and the time of a switch to another book and back (`main::combojangbu_click`, with the due check and
// the repaint that follows) is printed: first to a book not opened before in the run while no key is derived
// ahead (as before the background derivation has run), then to the other book not opened before once the
// listed books' keys have been derived in the background, then in turn. The same with the whole book listed
// (from the first date), the list read a page at a time with its widths found on another thread. Beside it,
// each part on its own: the reopen of the other book with its due check (`md().reopenjangbu`), the derivation
// of a file's key by the engine (an open that reads nothing else) and the same open with the key derived
// ahead, our derivation alone
// (`db::filekeys::derive`, as the background thread and an open run it), a fresh keyed open of a
// book (`md().openjangbu`, no due check) with no key kept (the open derives it) and with its key
// derived ahead, the due check (`recurring::isautodue`), the month's fill
// (`main::displaygrid`) and the code list (`main::alldisplaycode`).
#include "app/colours.h"
#include "app/datafiles.h"
#include "app/links.h"
#include "app/login.h"
#include "app/md.h"
#include "common/genbook.h"
#include "common/timing.h"
#include "gui/common/mainwindow.h"
#include "ledger/mainoptions.h"
#include "platform/clock.h"
#include "platform/filekeys.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/form.h"
#include "platform/processsettings.h"
#include "recurring/duerule.h"
#include "shell/gui/main.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <algorithm>
#include <cstdlib>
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
    processsettings();
    const bool million = argc > 1 && std::strcmp(argv[1], "--million") == 0;
    const int items = argc > 2 && std::strcmp(argv[1], "--items") == 0 ? std::atoi(argv[2]) : 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QElapsedTimer g;
    g.start();
    bench::bookshape shape;
    if (million) shape.items = 1000000;
    if (items > 0) shape.items = items;
    bench::generatedbook book(shape);
    if (!book.addcopy() || !book.addcopy()) return 1;
    const QString second = datafiles::bookfile(book.folder(), QStringLiteral("master2"));
    std::printf("generated three books of %d items in %.1f s\n", shape.items, g.elapsed() / 1000.0);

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
    w.finishpending();
    std::printf("rows listed: %d (the month from %s)\n", w.flex->rows() - 1,
                qPrintable(w.DTPicker2->taken().toString(Qt::ISODate)));

    int at = 0;
    auto switchto = [&](int to) {
        at = to;
        {
            const QSignalBlocker b(w.combojangbu);
            w.combojangbu->setCurrentIndex(at);
        }
        w.combojangbu_click();
        app.processEvents();
        // A long list is filled beside the window: the switch ends when it is shown (its widths
        // may come later, the list usable meanwhile).
        while (w.listpending())
            app.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    };
    auto switchonce = [&] { switchto(1 - at); };
    // Before the background derivation: the keys it derived at the load are wiped (the copies
    // share the book's salt, as the books made from one template file do, so one key serves all).
    w.waitkeys();
    db::filekeys::forget();
    const std::uint64_t served = db::filekeys::opens();
    line("switch to a book not opened yet, no key derived ahead", bench::timedms([&] { switchto(1); }));
    line("  and back", bench::timedms([&] { switchto(0); }));
    // After it: the book list read again starts the derivation of the listed books' keys, which
    // is waited for; the switch goes to the book no switch has opened yet.
    w.jangbuviewcombo();
    w.waitkeys();
    line("switch to a book not opened yet, its key derived ahead", bench::timedms([&] { switchto(2); }));
    line("  and back", bench::timedms([&] { switchto(0); }));
    if (db::filekeys::opens() == served) return 1; // the derived key served no open
    const int runs = shape.items >= 1000000 ? 7 : 15;
    const auto series = [&] {
        std::vector<double> each;
        for (int i = 0; i < runs * 2; ++i)
            each.push_back(bench::timedms(switchonce));
        line("switch to the other book, then back (each switch, median)", bench::median(each));
        line("  the slowest of them", *std::max_element(each.begin(), each.end()));
    };
    series();
    if (at != 0 || md().jangbuconn.path() != book.bookfile() || duelists == 0) return 1;
    // The whole book listed, from the first date, as the user lists it: the start date moved and
    // the list taken once its widths are in; the start date stays as the switches go.
    {
        const QSignalBlocker b(w.DTPicker2);
        w.DTPicker2->setDate(QDate(shape.firstyear, 1, 1));
    }
    w.DTPicker2_change();
    w.finishpending();
    app.processEvents();
    std::printf("rows listed: %d (from %s)\n", w.flex->rows() - 1,
                qPrintable(w.DTPicker2->taken().toString(Qt::ISODate)));
    line("switch to the other book, the whole book listed", bench::timedms(switchonce));
    line("  and back", bench::timedms(switchonce));
    series();
    if (at != 0) return 1;
    w.finishpending();
    app.processEvents();
    {
        const QSignalBlocker b(w.DTPicker2);
        w.DTPicker2->setDate(QDate(today.year(), today.month(), 1));
    }
    w.DTPicker2_change();
    w.finishpending();
    app.processEvents();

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
    {
        db::filekeys::salt salt{};
        db::filekeys::keytext raw;
        if (!db::filekeys::readsalt(second, salt) || !db::filekeys::lookup(book.key().toUtf8(), salt, raw))
            return 1;
        const QString rawkey = QString::fromLatin1(raw.text);
        line("  the same open with the key derived ahead",
             bench::medianms([&] { keyonly(second, rawkey); }, runs));
        db::filekeys::rawkey derived{};
        line("  the derivation alone, as the background thread runs it",
             bench::medianms([&] { db::filekeys::derive(book.key().toUtf8(), salt, derived); }, runs));
    }
    int other = 0;
    const auto freshopen = [&] {
        other = 1 - other;
        md().jangbuindex = other;
        md().openjangbu();
    };
    line("  fresh keyed open (no due check), no key kept (derived by the open)",
         bench::medianms(
             [&] {
                 db::filekeys::forget();
                 freshopen();
             },
             runs));
    db::filekeys::prepare(book.bookfile(), book.key());
    line("  fresh keyed open (no due check), its key derived ahead", bench::medianms(freshopen, runs));
    md().jangbuindex = 0;
    md().openjangbu();
    line("  due check (200 rules)",
         bench::medianms([&] { recurring::isautodue(md().jangbuconn, clock::today()); }, runs));
    line("  month's fill (main::displaygrid) with the repaint, until shown",
         bench::medianms(
             [&] {
                 w.displaygrid();
                 app.processEvents();
                 while (w.listpending())
                     app.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
             },
             runs));
    line("  code list (main::alldisplaycode)", bench::medianms([&] { w.alldisplaycode(); }, runs));
    bench::closemain();
    return 0;
}
