// The main window's actions on a long list: with the list from the book's first date on the
// generated book (100,000 items; 1,000,000 with --million), the time on the user interface
// thread of a save with F5, a move of the start date by one day (later, then back) and a switch
// to the other book (a copy of the same size) and back, each with the repaint that follows.
// Beside them: the whole refill (main::displaygrid), which a switch runs, and the plain
// ordered read of the rows (the floor of a fill), and the end of the run during a width pass.
// First it prints the program's resident memory with the window filled from the first date.
// --stop: only the end of the run during a width pass.
#include "app/colours.h"
#include "app/datafiles.h"
#include "app/keptsums.h"
#include "app/links.h"
#include "app/login.h"
#include "app/md.h"
#include "common/bare.h"
#include "common/genbook.h"
#include "common/timing.h"
#include "gui/common/mainwindow.h"
#include "ledger/ledgergrid.h"
#include "ledger/mainoptions.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/form.h"
#include "platform/processsettings.h"
#include "platform/runend.h"
#include "shell/gui/main.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <thread>

using namespace gildfern;

namespace {

long residentkb() {
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).simplified().split(' ').value(0).toLong();
    return -1;
}

void line(const char* what, double ms) {
    std::printf("%-52s %10.2f ms\n", what, ms);
    std::fflush(stdout);
}

// An action whose list's column widths are found in the background: the medians of its time on
// the user interface thread (with the repaint), of the wait that follows until the widths are
// found (the user meanwhile sees the list fitted to its first page) and of the interface
// thread's time to take them and fit the columns. Each run starts with the widths of the last
// one in, as when the user acts again after a moment.
struct actiontimes {
    double ui = 0, cpu = 0, wait = 0, fit = 0;
};
// The processor time of the calling thread, in ms: what the interface thread itself spent, which
// other processes on a loaded machine do not add to.
double threadms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
template <class F> actiontimes timedaction(QApplication& app, gildfern::main& w, F&& act, int runs) {
    std::vector<double> ui, cpu, wait, fit;
    for (int i = 0; i < runs; ++i) {
        const double before = threadms();
        ui.push_back(bench::timedms([&] {
            act();
            app.processEvents();
        }));
        cpu.push_back(threadms() - before);
        wait.push_back(bench::timedms([&] { w.waitwidths(); }));
        fit.push_back(bench::timedms([&] { app.processEvents(); }));
    }
    return {bench::median(ui), bench::median(cpu), bench::median(wait), bench::median(fit)};
}

void lines(const char* what, const actiontimes& t) {
    line(what, t.ui);
    line("  of it the interface thread's own processor time", t.cpu);
    line("  then the wait for the widths (on another thread)", t.wait);
    line("  then the widths taken and the columns fitted", t.fit);
}

} // namespace

int main(int argc, char** argv) {
    processsettings();
    bool million = false, stoponly = false; // --stop: only the end of the run during a pass
    for (int i = 1; i < argc; ++i) {
        million = million || std::strcmp(argv[i], "--million") == 0;
        stoponly = stoponly || std::strcmp(argv[i], "--stop") == 0;
    }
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

    const QDate first(shape.firstyear, 1, 1);
    const QDate last(shape.firstyear + shape.years - 1, 12, 31);
    gildfern::main& w = bench::openmain(app, book, last);

    const long month = residentkb();
    auto setstart = [&](const QDate& d) {
        const QSignalBlocker b(w.DTPicker2);
        w.DTPicker2->setDate(d);
    };
    // The first move of the start date to the book's first date after the start, as the user
    // makes it (the picker's change), then the wait for its widths found on their thread.
    const double fillcpu = threadms();
    const double fill = bench::timedms([&] {
        w.DTPicker2->setDate(first);
        app.processEvents();
    });
    const double filledcpu = threadms() - fillcpu;
    const double firstwidths = bench::timedms([&] { w.waitwidths(); });
    w.finishpending();
    std::printf(
        "resident memory: window listing one month %ld kB, filled from the first date (%d rows) %ld kB\n",
        month, w.flex->rows() - 1, residentkb());
    line("first start-date move to the first date", fill);
    line("  of it the interface thread's own processor time", filledcpu);
    line("  then the wait for its widths (on another thread)", firstwidths);

    const auto endofrun = [&] {
        // The end of the run 0-5 ms after a start-date move by one day from the first date, the
        // move made at points spread over the width pass of the fill before it (which the move cuts
        // short, late in its merge too) as the move's own pass begins: from the stop of every
        // thread (runend, as at the end of the run, the keys kept) until all are joined.
        std::vector<double> ended;
        constexpr int points = 8;
        for (int p = 0; p < points; ++p)
            for (const int delay : {0, 2, 5}) {
                setstart(first);
                w.displaygrid();
                app.processEvents();
                std::this_thread::sleep_for(
                    std::chrono::microseconds(std::int64_t(firstwidths * 1000 * p / points)));
                setstart(first.addDays(1));
                w.DTPicker2_change();
                app.processEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                ended.push_back(bench::timedms([] { runend::stopall(false); }));
                runend::resume();
                w.finishpending();
            }
        setstart(first);
        w.displaygrid();
        app.processEvents();
        w.finishpending();
        line("end of the run 0-5 ms after a start-date move, longest",
             *std::max_element(ended.begin(), ended.end()));
        line("  median", bench::median(ended));
    };
    if (stoponly) {
        endofrun();
        bench::closemain();
        return 0;
    }

    sqlite3* h = md().jangbuconn.handle();
    std::vector<bench::bare::gridrow> rows;
    const int runs = million ? 5 : 9;
    const auto refill = bench::alternatemedians(
        runs,
        [&] {
            w.displaygrid();
            app.processEvents();
            w.finishpending();
        },
        [&] { bench::bare::orderedrows(h, first, rows); });
    line("whole refill with its widths (main::displaygrid)", refill[0]);
    line("  plain ordered read of the rows (floor)", refill[1]);
    std::printf("  %-50s %10.2f\n", "refill ratio to the floor", refill[0] / refill[1]);
    lines("whole refill, interface thread", timedaction(
                                                app, w, [&] { w.displaygrid(); }, runs));

    int saved = 0;
    const double save = bench::medianms(
        [&] {
            w.Text1->setText(QStringLiteral("bench %1").arg(++saved));
            w.Text3->setText(QStringLiteral("1000"));
            w.Text4->setText(bench::subcode(8));
            w.inputsave_click();
            app.processEvents();
        },
        runs);
    line("save with F5 (main::inputsave_click)", save);
    if (w.yeartext3->text().isEmpty() || w.Text1->text().size() != 0) return 1;

    bool later = false;
    const double move = bench::medianms(
        [&] {
            later = !later;
            setstart(later ? first.addDays(1) : first);
            w.DTPicker2_change();
            app.processEvents();
        },
        runs * 2);
    line("start date moved one day (later / back)", move);

    // The start date moved from the book's first date to the last month (the later move drops
    // nearly every row) and back, beside a fresh fill of the month.
    const QDate lastmonth(last.year(), last.month(), 1);
    std::vector<double> tomonth, freshmonth, back;
    for (int i = 0; i < runs; ++i) {
        setstart(first);
        w.displaygrid();
        app.processEvents();
        w.finishpending();
        tomonth.push_back(bench::timedms([&] {
            setstart(lastmonth);
            w.DTPicker2_change();
            app.processEvents();
        }));
        freshmonth.push_back(bench::timedms([&] {
            w.displaygrid();
            app.processEvents();
        }));
        back.push_back(bench::timedms([&] {
            setstart(first);
            w.DTPicker2_change();
            app.processEvents();
        }));
        w.finishpending();
    }
    line("start date moved from the first date to the last month", bench::median(tomonth));
    line("  a fresh fill of the last month", bench::median(freshmonth));
    line("start date moved back to the first date", bench::median(back));

    endofrun();

    int at = 0;
    const actiontimes switched = timedaction(
        app, w,
        [&] {
            at = 1 - at;
            {
                const QSignalBlocker b(w.combojangbu);
                w.combojangbu->setCurrentIndex(at);
            }
            w.combojangbu_click();
        },
        runs * 2);
    lines("switch to the other book and back", switched);
    std::printf("  rows listed: %d\n", w.flex->rows() - 1);
    // What a switch costs before it lists anything: closing the book and opening it with its key.
    line("  of which the close and keyed open", bench::medianms([&] { md().reopenjangbu(); }, runs));
    w.displaygrid();

    // The totals strip and the status bar read kept rows: their cost beside the plain read of
    // the last month's rows.
    const auto sums = bench::alternatemedians(
        runs * 2, [&] { ledger::readtotals(md().jangbuconn, lastmonth); },
        [&] { ledger::readdaysums(md().jangbuconn, last); },
        [&] { bench::bare::orderedrows(md().jangbuconn.handle(), lastmonth, rows); });
    line("totals of the book and the month (readtotals)", sums[0]);
    line("day sums of the status bar (readdaysums)", sums[1]);
    line("  plain ordered read of the last month's rows", sums[2]);
    bench::closemain();

    // Once per old book file: the kept totals added and filled on open.
    db::connection c;
    c.open(second, book.key());
    c.script(
        QStringLiteral("DROP TRIGGER nayegtable_sumadd; DROP TRIGGER nayegtable_sumdel; "
                       "DROP TRIGGER nayegtable_sumupd; DROP TABLE nayegdaysum; DROP TABLE nayegbooksum;"));
    bool gained = false;
    line("kept totals added to a book without them (once)",
         bench::timedms([&] { gained = booktotals::ensurekeptsums(c); }));
    // Once per book whose totals were kept before a REPLACE was followed under any settings: the
    // count checked against the items' and the note added; then the same book left wrong by a
    // REPLACE made with recursive triggers off, its totals filled again.
    const QString before = QStringLiteral(
        "DROP TRIGGER nayegtable_replins; DROP TRIGGER nayegtable_replupd; DROP TRIGGER nayegtable_repldel; "
        "DROP TRIGGER nayegtable_sumrepl; DROP TRIGGER nayegtable_sumreplupd; DROP TRIGGER "
        "nayegtable_dayrepl; "
        "DROP TRIGGER nayegtable_dayreplupd; DROP TRIGGER nayegtable_rewriterepl; DROP TABLE nayegreplaced;");
    c.script(before);
    line("  the note of a REPLACE added, totals right (once)",
         bench::timedms([&] { gained = gained && booktotals::ensurekeptsums(c); }));
    c.script(before);
    c.script(
        QStringLiteral("PRAGMA recursive_triggers = 0; REPLACE INTO nayegtable (idx, iday, Item, jichul, "
                       "code) SELECT idx, iday, Item, 1, code FROM nayegtable WHERE idx = 1;"));
    line("  the same, totals left wrong by a REPLACE (once)",
         bench::timedms([&] { gained = gained && booktotals::ensurekeptsums(c); }));
    return gained ? 0 : 1;
}
