// The start as the user meets it: the real password window on the offscreen platform, the password
// typed while it waits, then OK; timed from OK to the filled, usable main window (the month of
// "today" listed and painted, the totals shown, the entry boxes taking keys), with the real due
// check (200 rules; the due list is counted, not shown). Then, right after the start, the first
// switch to another listed book (a copy written with a salt of its own, so its key is not the
// book's) against a later switch to that book. Beside them, in the same run, the floor: the longer
// of the password check alone (crypto_pwhash_str_verify) and the key derivation of the book the
// start opens (db::filekeys::derive), plus one plain read of the month shown (bare::orderedrows),
// plus a bare window of the main window's size put on screen until it is exposed and painted (on X
// that is the server's and the window manager's share, which no start can have before the answer
// without showing a window; off screen it is well under a millisecond). The ratio to the floor
// without that window is printed as well. At 10,000 and 100,000 items, and 1,000,000 with
// --million. With --xcb it runs on the X display named by DISPLAY (an Xvfb with a window manager,
// say) instead; off screen the screen is as large as that display's (1280x1024). The start's time
// ends when the main window is exposed (on X: mapped, maximised by the window manager and exposed
// by the server) with nothing left to paint, its ledger grid painted. Then where the time goes, so
// that the figures say it whatever the machine's load: the start's steps as they happen (OK to the
// password window hidden: the check with what runs beside it, the reads and, when the start has
// nothing to tell, the main window's load, fill and drawing; then the main window put on screen:
// only mapped when it was loaded beside the check, loaded and shown otherwise; then until it is
// exposed and painted), the reads beside the check on their own (shell/startread, before the start
// of each run), and a switch in its parts (the open with its due check, the month's list with its
// totals, the code list, the paint) with the pass that finds the columns' widths on its thread
// after it.
#include "app/links.h"
#include "app/md.h"
#include "app/password.h"
#include "common/bare.h"
#include "common/genbook.h"
#include "common/timing.h"
#include "platform/clock.h"
#include "platform/filekeys.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/form.h"
#include "platform/processsettings.h"
#include "recurring/duerule.h"
#include "shell/gui/frmLogin.h"
#include "shell/gui/main.h"
#include "shell/startread.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QWindow>
#include <cstring>
#include <sodium.h>

using namespace gildfern;

namespace {

const QString typed = QStringLiteral("Pw7start");

struct figures {
    std::vector<double> start, firstswitch, laterswitch, verify, derive, month, window, floor;
    // the start's steps, and the reads beside the check alone
    std::vector<double> checked, onscreen, exposed, readahead;
    int ahead = 0; // starts whose main window was loaded beside the check
    // a switch's parts, and the widths found on their thread after the first switch
    std::vector<double> reopen, list, codes, switchpaint, widths;
};

// Notes when the start's steps end, as the windows see them: the password window hidden (the
// check and what runs beside it are done), the ledger grid painted, the main window exposed.
class steps : public QObject {
  public:
    QElapsedTimer clock;
    double hidden = -1, painted = -1, exposed = -1;
    void arm() {
        hidden = painted = exposed = -1;
        clock.start();
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        // The main window's native window exposed: what its backing store holds goes on screen.
        if (clock.isValid() && e->type() == QEvent::Expose && exposed < 0 && o->isWindowType() &&
            o->objectName() == QLatin1String("mainWindow") && static_cast<QWindow*>(o)->isExposed())
            exposed = clock.nsecsElapsed() / 1e6;
        if (clock.isValid() && o->isWidgetType()) {
            const double at = clock.nsecsElapsed() / 1e6;
            if (e->type() == QEvent::Hide && hidden < 0 && o->objectName() == QLatin1String("frmLogin"))
                hidden = at;
            // The ledger grid's viewport: painted beside the check when the window was loaded there,
            // by the window's first paint after the expose otherwise.
            if (e->type() == QEvent::Paint && painted < 0 && o->parent() &&
                o->parent()->objectName() == QLatin1String("flex"))
                painted = at;
        }
        return false;
    }
};

// The least window a start can show: no controls, its background filled, maximised as the main
// window opens.
class barewindow : public QWidget {
  public:
    bool painted = false;
    barewindow() {
        setObjectName(QStringLiteral("floorwindow"));
        setWindowState(Qt::WindowMaximized);
    }
    // Shown until exposed and painted; the milliseconds that took.
    double shown(QApplication& app) {
        painted = false;
        return bench::timedms([&] {
            show();
            QElapsedTimer waited;
            waited.start();
            // Waited for as the start's expose is.
            while (!(painted && windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < 5000)
                app.processEvents();
        });
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        painted = true;
    }
};

// Usable: shown, its list in (a list filled beside the window counts once it is shown), its totals
// and entry boxes there.
bool usable(gildfern::main& w) {
    return w.isVisible() && w.flex->rows() > 1 && !w.listpending() && !w.yeartext3->text().isEmpty() &&
           w.Text1->isVisible() && w.Text1->isEnabled();
}

} // namespace

int main(int argc, char** argv) {
    processsettings();
    bool million = false, xcb = false;
    for (int i = 1; i < argc; ++i) {
        million = million || std::strcmp(argv[i], "--million") == 0;
        xcb = xcb || std::strcmp(argv[i], "--xcb") == 0;
    }
    // Off screen the screen is as large as the X display's, so that the window opens at its size.
    QTemporaryDir screenfolder;
    const QString screenfile = screenfolder.filePath(QStringLiteral("screen.json"));
    {
        QFile f(screenfile);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1280, "height": 1024,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", xcb ? QByteArray("xcb") : "offscreen:configfile=" + screenfile.toLocal8Bit());
    QApplication app(argc, argv);
    if (sodium_init() < 0) return 1;

    int duelists = 0;
    struct duecheck : unsetlinks {
        int* shown = nullptr;
        bool isautodue() override { return recurring::isautodue(md().jangbuconn, clock::today()); }
        void showautofrmsave() override { ++*shown; } // the due list would show here
    } benchlinks;
    benchlinks.shown = &duelists;
    setlinks(&benchlinks);

    steps seen;
    app.installEventFilter(&seen);

    std::vector<int> sizes{10000, 100000};
    if (million) sizes.push_back(1000000);
    for (const int items : sizes) {
        QElapsedTimer g;
        g.start();
        bench::bookshape shape;
        shape.items = items;
        bench::generatedbook book(shape);
        if (!book.addcopy(true)) return 1;
        const QString hashed = password::hash(typed);
        {
            db::connection m;
            m.open(book.folder() + QStringLiteral("/data/Kmaster.mdb"), book.key());
            m.exec(QStringLiteral("INSERT INTO gagyebu (pwd) VALUES (?)"), hashed);
        }
        std::printf("\n%d items: generated two books in %.1f s\n", items, g.elapsed() / 1000.0);
        const QDate today(shape.firstyear + shape.years - 1, 12, 15);
        clock::settoday(today);

        const int runs = items >= 1000000 ? 5 : 7;
        figures f;
        int listed = 0;
        // The floor's parts, each on its own, timed in turn with the starts so that they share
        // the machine's load.
        const QByteArray hashbytes = hashed.toLatin1(), typedbytes = typed.toUtf8();
        db::filekeys::salt salt{};
        if (!db::filekeys::readsalt(book.bookfile(), salt)) return 1;
        db::filekeys::rawkey key{};
        std::vector<bench::bare::gridrow> rows;
        const QDate from(today.year(), today.month(), 1);
        // Shown once before it is timed, so that its backing store is at hand as the main
        // window's is (made and drawn while the password window waits).
        barewindow bare;
        bare.shown(app);
        bare.hide();
        app.processEvents();
        const auto floorparts = [&] {
            const double verify = bench::timedms([&] {
                if (crypto_pwhash_str_verify(hashbytes.constData(), typedbytes.constData(),
                                             static_cast<unsigned long long>(typedbytes.size())) != 0)
                    std::abort();
            });
            const double derive =
                bench::timedms([&] { db::filekeys::derive(book.key().toUtf8(), salt, key); });
            sqlite3* h = bench::bare::open(book.bookfile(), book.key());
            // The first read on a fresh connection, as the start's is (the key is derived in the open).
            const double month = bench::timedms([&] { bench::bare::orderedrows(h, from, rows); });
            bench::bare::close(h);
            const double window = bare.shown(app);
            bare.hide();
            app.processEvents();
            f.verify.push_back(verify);
            f.derive.push_back(derive);
            f.month.push_back(month);
            f.window.push_back(window);
            f.floor.push_back(std::max(verify, derive) + month + window);
        };
        for (int r = 0; r < runs; ++r) {
            floorparts();
            md().reset();
            md().programfolder = book.folder();
            frmLogin& login = forms::get<frmLogin>();
            forms::showmodeless(login);
            app.processEvents();
            // The user types the password: the window waits as long as a short password takes.
            appstate::waitms(800);
            login.waitkeys();
            // The reads beside the check on their own (the book closed again after them).
            {
                std::unique_ptr<startread::ahead> alone;
                f.readahead.push_back(bench::timedms([&] { alone = startread::read(today); }));
                if (!alone) return 1;
                startread::drop(alone);
            }
            login.txtPassword->setText(typed);
            double clicked = 0;
            seen.arm();
            f.start.push_back(bench::timedms([&] {
                login.cmdOK_Click();
                clicked = seen.clock.nsecsElapsed() / 1e6;
                // Exposed: at once off screen, when the window manager and the server are done on
                // X; the expose paints what is left to paint before it returns. (The repaint that
                // follows when the window manager activates the window is not the start's: it comes
                // whenever the window becomes active.)
                do
                    app.processEvents();
                while ((seen.painted < 0 || seen.exposed < 0) && seen.clock.elapsed() < 5000);
                // A month the start's read could not serve (the book written since, by the open's
                // upkeep too) is filled beside the window: the start ends when it is shown.
                while (forms::loaded<gildfern::main>() && !usable(forms::get<gildfern::main>()) &&
                       seen.clock.elapsed() < 5000)
                    app.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            }));
            if (seen.hidden < 0 || seen.painted < 0 || seen.exposed < 0) return 1;
            f.checked.push_back(seen.hidden);
            f.onscreen.push_back(clicked - seen.hidden);
            f.exposed.push_back(f.start.back() - clicked);
            if (!forms::loaded<gildfern::main>()) return 1;
            gildfern::main& w = forms::get<gildfern::main>();
            if (!usable(w)) return 1;
            f.ahead += w.loadedahead() ? 1 : 0;
            listed = w.flex->rows() - 1;
            const auto switchto = [&](int at) {
                {
                    const QSignalBlocker b(w.combojangbu);
                    w.combojangbu->setCurrentIndex(at);
                }
                w.combojangbu_click();
                app.processEvents();
                while (w.listpending())
                    app.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            };
            f.firstswitch.push_back(bench::timedms([&] { switchto(1); }));
            // A month read a page at a time finds its columns' widths on a thread after the switch.
            f.widths.push_back(bench::timedms([&] { w.waitwidths(); }));
            switchto(0);
            w.waitwidths();
            f.laterswitch.push_back(bench::timedms([&] { switchto(1); }));
            if (md().jangbuconn.path() == book.bookfile()) return 1;
            w.waitwidths();
            // A switch back in its parts, as combojangbu_click makes them.
            {
                const QSignalBlocker b(w.combojangbu);
                w.combojangbu->setCurrentIndex(0);
            }
            f.reopen.push_back(bench::timedms([&] {
                if (!md().switchjangbu(0, QString())) std::abort();
            }));
            f.list.push_back(bench::timedms([&] { w.displaygrid(); }));
            f.codes.push_back(bench::timedms([&] { w.alldisplaycode(); }));
            f.switchpaint.push_back(bench::timedms([&] { app.processEvents(); }));
            if (md().jangbuconn.path() != book.bookfile()) return 1;
            w.waitwidths();
            forms::unload<gildfern::main>();
            forms::unload<frmLogin>();
            // Gone now, as at the end of a run: a window left for later deletion would go on
            // looking at the book on its timer and list it again in the next start's time.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        md().reset();

        const double verify = bench::median(f.verify), derive = bench::median(f.derive),
                     month = bench::median(f.month), window = bench::median(f.window),
                     floor = bench::median(f.floor);
        const double start = bench::median(f.start);
        std::printf("  rows listed: %d (the month from %s); due lists counted: %d\n", listed,
                    qPrintable(from.toString(Qt::ISODate)), duelists);
        std::printf("  %-58s %9.2f ms (fastest %.2f, slowest %.2f)\n", "OK to the usable main window", start,
                    *std::min_element(f.start.begin(), f.start.end()),
                    *std::max_element(f.start.begin(), f.start.end()));
        std::vector<double> ratios, windowless;
        for (std::size_t i = 0; i < f.start.size(); ++i) {
            ratios.push_back(f.start[i] / f.floor[i]);
            windowless.push_back(f.start[i] / (f.floor[i] - f.window[i]));
        }
        std::printf("  %-58s %9.2f ms   ratio to it %5.2f (each start to its own floor: %.2f-%.2f)\n",
                    "floor: max(check, derivation) + month read + bare window", floor, start / floor,
                    *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()));
        // Each start's own, in order, so that the starts of several runs can be taken together.
        const auto inorder = [](const char* what, const std::vector<double>& r) {
            std::printf("    %s", what);
            for (double x : r)
                std::printf(" %.3f", x);
            std::printf(" (median %.3f)\n", bench::median(r));
        };
        inorder("each start's ratio to its floor, in order:", ratios);
        inorder("the same without the bare window:", windowless);
        std::printf("  %-58s %9.2f ms\n", "  the password check alone", verify);
        std::printf("  %-58s %9.2f ms\n", "  the book's key derivation alone", derive);
        std::printf("  %-58s %9.2f ms (%zu rows)\n", "  the plain read of the month", month, rows.size());
        std::printf("  %-58s %9.2f ms\n", "  the bare window put on screen until exposed", window);
        const double first = bench::median(f.firstswitch), later = bench::median(f.laterswitch);
        std::printf("  %-58s %9.2f ms (slowest %.2f)\n", "first switch to the other book after the start",
                    first, *std::max_element(f.firstswitch.begin(), f.firstswitch.end()));
        std::printf("  %-58s %9.2f ms   first / later %5.2f\n", "a later switch to that book", later,
                    later > 0 ? first / later : 0.0);
        const auto part = [](const char* what, const std::vector<double>& t) {
            std::printf("  %-58s %9.2f ms (%.2f-%.2f)\n", what, bench::median(t),
                        *std::min_element(t.begin(), t.end()), *std::max_element(t.begin(), t.end()));
        };
        std::printf("  where the start's time goes (medians of each step, and its range); the main window\n"
                    "  was loaded, filled and drawn beside the check in %d of %d starts:\n",
                    f.ahead, static_cast<int>(f.start.size()));
        part("  OK to the password window hidden (check, what runs beside)", f.checked);
        part("  the reads beside the check alone (shell/startread)", f.readahead);
        part("  the main window put on screen (or loaded and shown)", f.onscreen);
        part("  until it is exposed, with nothing left to paint", f.exposed);
        std::printf("  a switch back in its parts:\n");
        part("  the open with its due check (md().switchjangbu)", f.reopen);
        part("  the month's list and totals (main::displaygrid)", f.list);
        part("  the code list (main::alldisplaycode)", f.codes);
        part("  the paint", f.switchpaint);
        part("  after the first switch: the widths found on their thread", f.widths);
        std::fflush(stdout);
    }
    return 0;
}
