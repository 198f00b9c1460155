// The main window with a long list from the book's first date: the processor time the program
// takes while another program writes the book once a second, the memory it holds meanwhile, how
// long the list is not the book after a write (and that it is the book, rows and widths, after
// the writes), and how long Print takes to show its dialog.
//
//   bench_gui_longlist [--items N | --million] [--write KIND|all] [--seconds S]
//     100,000 items (N; 1,000,000 with --million); the other program's write once a second for S
//     seconds (20): an item on the newest day (append, the default), an item at an earlier date
//     spread over the listed years (insert), an old item's text and amount changed (edit), an old
//     item deleted (delete), an old item replaced under its key by one at another date (replace);
//     or every 10 s for S seconds (at least 30): 10,000 items at dates spread over the listed years
//     in one transaction (bulk), 10,000 old items at keys spread over the book changed in one
//     statement (bulkedit) or deleted in one statement (bulkdelete); `all` runs each kind in turn
//     on the same book (a large book is
//     generated once). The peak resident memory (the kernel's high-water mark, reset before each
//     step) is printed for the fill and its width pass and for each kind of write.
//   bench_gui_longlist [--items N | --million] --follow R [--kinds DIGITS]
//     instead: the interface thread's own processor time per followed write, each kind made R times
//     and followed before the next (an item on the newest day, an item at an earlier date, a save
//     typed into the window, 10,000 items added at spread dates, 10,000 old items changed, a row
//     chosen in the window and deleted there), median
//     and most, with the peak resident memory of each kind and a whole repaint of the grid for
//     scale; then the list is compared with a fresh fill. --kinds 12 makes only the first two kinds
//     (for a profile of one kind).
//   bench_gui_longlist [--items N | --million] --remake R
//     instead: the kept totals written wrong by another program R times, each made right again
//     before the next (remade, below).
#include "app/keptsums.h"
#include "app/md.h"
#include "common/genbook.h"
#include "gui/common/mainwindow.h"
#include "ledger/ledgergrid.h"
#include "ledger/listing.h"
#include "ledger/listkeeper.h"
#include "platform/clock.h"
#include "platform/dbwait.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "platform/msgbox.h"
#include "platform/processsettings.h"
#include "shell/gui/main.h"
#include "support/otherprocess.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <sys/resource.h>

using namespace gildfern;

namespace {

double cpuseconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The resident memory of the process, in MB.
double residentmb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return -1;
}

// The highest resident memory of the process since the mark was last reset, in MB; reset: from now.
double peakmb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return -1;
}
void resetpeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The load average of the machine (the first three fields of /proc/loadavg).
QString load() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

void runfor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The processor time of the calling thread alone, in seconds.
double threadseconds() {
    // The scheduler's own count, to the nanosecond: getrusage's share of it for a thread is
    // adjusted at the tick and can stand still over a few milliseconds.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The entries the book lists from the first date (the book's first): its kept count, so that the
// bench's own look costs a row, not a count of the whole book. The look waits for no lock, as the
// window's own looks: one that meets the other program's write is not known now (-1), asked again
// at the next look.
std::int64_t bookcount(db::connection& c) {
    try {
        const db::nowait atonce(c);
        return c.scalar(QStringLiteral("SELECT n FROM nayegbooksum"));
    } catch (const db::error&) {
        return -1;
    }
}

// The window's list against a fresh fill of the book from `from`: every row's cells and every
// column's fitted texts. The number of rows that differ (the count apart), or -1 when the sizes do.
std::int64_t differences(const ledger::listing& shown, const QDate& from, bool newestfirst,
                         const bench::generatedbook& book) {
    // The fresh fill on a connection of its own, whose page cache goes with it.
    db::connection c;
    c.open(book.bookfile(), book.key());
    ledger::listing fresh;
    fresh.moneyformat = shown.moneyformat;
    fresh.fill(c, from, ledger::readtotals(c, from).balance(), newestfirst);
    if (fresh.size() != shown.size()) return -1;
    std::int64_t differ = 0;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        const ledger::row a = shown[i], b = fresh[i];
        if (a.idx != b.idx || a.band != b.band ||
            ledger::celltexts(a, int(i) + 1, shown.moneyformat) !=
                ledger::celltexts(b, int(i) + 1, shown.moneyformat))
            ++differ;
    }
    for (int col = 0; col < ledger::gridcols; ++col) {
        std::vector<cellsource::sampled> x, y;
        shown.longest(col, x);
        fresh.longest(col, y);
        const auto same = [](const cellsource::sampled& p, const cellsource::sampled& q) {
            return p.row == q.row && p.text == q.text;
        };
        if (!std::equal(x.begin(), x.end(), y.begin(), y.end(), same)) ++differ;
    }
    return differ;
}

// What one kind of write once a second cost and left.
struct writeresult {
    double cpu = 0, watching = 0, peakmb = 0, aftermb = 0;
    std::int64_t lag = 0, settled = -1, differ = 0;
    int writes = 0, fills = 0; // fills: the list read anew instead of following a write
    std::uint64_t fill = 0;
};

// What a wait in the event loop took (await).
struct awaited {
    double threadms = -1; // the interface thread's own processor time, less the looks; -1: not within
    qint64 wallms = 0;
    qint64 longestms = 0; // the longest the thread did not come back to a wake
};

// Waits in the event loop until `done` holds or `within` ms have passed, looking every 5 ms. The
// bench's own looks are not counted as the window's work. The wait blocks until an event comes
// (the window's own, or the 5 ms wake to look again): processEvents with a time limit would not
// wait, as it returns at once when nothing is pending, and a loop around it spins, its own spinning
// counted as the window's work (about 55 ms of a followed bulk at 1,000,000 items).
awaited await(QApplication& app, const std::function<bool()>& done, int within) {
    double own = 0;
    const auto looked = [&] {
        const double at = threadseconds();
        const bool is = done();
        own += threadseconds() - at;
        return is;
    };
    QTimer wake;
    wake.start(5);
    const double before = threadseconds();
    QElapsedTimer t;
    t.start();
    awaited a;
    qint64 last = 0;
    while (!looked()) {
        if (t.elapsed() > within) return a;
        app.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        a.longestms = std::max(a.longestms, t.elapsed() - last);
        last = t.elapsed();
    }
    a.wallms = t.elapsed();
    a.threadms = (threadseconds() - before - own) * 1000;
    return a;
}

// The interface thread's own processor time (ms) from the window's next look at the book (its
// file timer, brought forward to now: what else the window's timers do while a quarter of a second
// passes is not the follow's) until the list is the book again and drawn, or `within` ms have
// passed (-1 then). Waiting in the event loop costs the thread nothing but the wakes to look.
double followms(QApplication& app, gildfern::main& w, int within = 5000) {
    QTimer* look = nullptr;
    for (QTimer* t : w.findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        if (t->interval() == 250 && t->isActive()) look = t;
    if (look) {
        // Once: its first timeout, after the window's look, sets it back.
        QObject::connect(
            look, &QTimer::timeout, look, [look] { look->start(250); }, Qt::SingleShotConnection);
        look->start(0);
    }
    const awaited a = await(
        app, [&] { return w.listed().asof(ledger::stampof(md().jangbuconn)); }, within);
    if (a.threadms < 0) return -1;
    app.processEvents(); // the repaint of what changed
    return a.threadms;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Each kind of write made `rounds` times by another program (a save: typed into the window and
// F5), each followed before the next: the interface thread's processor time per write, median and
// most, and how often the list was read anew instead of following.
bool followed(QApplication& app, gildfern::main& w, const bench::generatedbook& book, const QDate& first,
              const QDate& today, const QString& newest, int rounds, const QString& only) {
    const QString spread =
        QStringLiteral("date('%1', '+' || ((%2 * 7919) %% %3) || ' days')")
            .arg(first.toString(Qt::ISODate), QStringLiteral("%1"), QString::number(first.daysTo(today)))
            .replace(QStringLiteral("%%"), QStringLiteral("%"));
    struct kind {
        const char* name;
        QString script; // %1: the round; empty: a save in the window
    };
    const std::vector<kind> kinds{
        {"an item added on the newest day",
         QStringLiteral(
             "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('%1', 'outside %2', 100, '0a');")
             .arg(newest, QStringLiteral("%1"))},
        {"an item added at an earlier date",
         QStringLiteral(
             "INSERT INTO nayegtable (iday, Item, suip, code) VALUES (%1, 'inside %2', 100, '0a');")
             .arg(spread.arg(QStringLiteral("(%1 + 17)")), QStringLiteral("%1"))},
        {"a save (F5) of a typed entry", QString()},
        {"10,000 items added at dates spread over the years",
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 10000) "
                        "INSERT INTO nayegtable (iday, Item, suip, jichul, code) SELECT date('%1', '+' || "
                        "((i * 7919 + %3 * 104729) % %2) || ' days'), 'bulk %3 ' || i, CASE WHEN i % 4 = 0 "
                        "THEN 1000 + i END, CASE WHEN i % 4 THEN 10 + i % 997 END, '0a' FROM n;")
             .arg(first.toString(Qt::ISODate), QString::number(first.daysTo(today)), QStringLiteral("%1"))},
        {"10,000 old items changed (every hundredth key)",
         QStringLiteral("UPDATE nayegtable SET Item = 'bulk edited %1 ' || idx, suip = NULL, jichul = 10 + "
                        "(idx + %1) % 997 WHERE idx IN (SELECT idx FROM nayegtable WHERE idx % 100 = (%1 * "
                        "37) % 100 ORDER BY idx LIMIT 10000);")},
        {"a delete in the window (Delete, OK) of a row chosen", QStringLiteral("delete")},
    };
    bool ok = true;
    std::printf("the interface thread's processor time per followed write (%d rounds each), rows listed %d\n",
                rounds, w.flex->rows() - 1);
    for (std::size_t n = 0; n < kinds.size(); ++n) {
        const kind& k = kinds[n];
        if (!only.isEmpty() && !only.contains(QString::number(n + 1))) continue;
        std::vector<double> ms, paint;
        int fills = 0;
        malloc_trim(0);
        resetpeak();
        for (int r = 1; r <= rounds; ++r) {
            const std::uint64_t fill = w.listed().fillnumber();
            double took = -1;
            if (k.script == QStringLiteral("delete")) {
                // A row spread over the list, the question answered OK.
                w.flex->setrow(1 + int((std::int64_t(r) * 7919) % std::max(1, w.flex->rows() - 1)));
                struct okay : msgbox::responder {
                    msgbox::responder* before = msgbox::currentresponder();
                    okay() { msgbox::setresponder(this); }
                    ~okay() override { msgbox::setresponder(before); }
                    okay(const okay&) = delete;
                    okay& operator=(const okay&) = delete;
                    msgbox::reply respond(const msgbox::request&) override {
                        return {msgbox::answer::ok, {}};
                    }
                } answer;
                const int rowsbefore = w.flex->rows();
                const double before = threadseconds();
                w.flex_delete();
                const double deleting = (threadseconds() - before) * 1000;
                const double f = followms(app, w);
                took = f < 0 ? -1 : deleting + f;
                if (w.flex->rows() != rowsbefore - 1) took = -1; // not deleted
            } else if (k.script.isEmpty()) {
                w.Text1->setText(QStringLiteral("typed %1").arg(r));
                w.Text3->setText(QStringLiteral("%1").arg(1000 + r));
                w.Text4->setText(bench::subcode(8 + r % 5));
                const double before = threadseconds();
                w.inputsave_click();
                const double saving = (threadseconds() - before) * 1000;
                const double f = followms(app, w);
                took = f < 0 ? -1 : saving + f;
                if (!w.Text1->text().isEmpty()) took = -1; // not saved
            } else {
                if (!testkit::writeinotherprocess(book.bookfile(), book.key(), k.script.arg(r))) {
                    std::printf("  the other program's write failed\n");
                    return false;
                }
                took = followms(app, w);
            }
            if (took < 0) {
                std::printf("  %s: the list did not follow within 5 s\n", k.name);
                ok = false;
                break;
            }
            ms.push_back(took);
            fills += w.listed().fillnumber() != fill ? 1 : 0;
            // A whole repaint of the grid's view, for scale: what a follow's own repaint costs at most.
            const double before = threadseconds();
            w.flex->viewport()->repaint();
            paint.push_back((threadseconds() - before) * 1000);
        }
        // The least of each is what the work costs with the least of the machine's load in it.
        const auto least = [](const std::vector<double>& v) {
            return v.empty() ? -1.0 : *std::min_element(v.begin(), v.end());
        };
        std::printf("  %-52s median %7.1f ms, least %6.1f ms, most %7.1f ms, read anew %d, peak %.1f MB\n",
                    k.name, median(ms), least(ms),
                    ms.empty() ? -1.0 : *std::max_element(ms.begin(), ms.end()), fills, peakmb());
        std::printf("  %-52s median %7.1f ms, least %6.1f ms\n",
                    "  a whole repaint of the grid's view after it", median(paint), least(paint));
    }
    const std::int64_t differ = differences(w.listed(), first, w.Check1->isChecked(), book);
    std::printf("  %-52s %lld\n", "rows and columns that differ from a fresh fill",
                static_cast<long long>(differ));
    return ok && differ == 0;
}

// The kept totals written wrong by another program `rounds` times, each made right before the
// next: from the write until the window has counted them, found them wrong and had them made again
// (the book row's count back to the items', the totals kept as the program makes them), the
// interface thread's own processor time, the wall time, the longest the thread did not come to a
// 5 ms wake (a stall of the window) and the peak resident memory. A long book's totals are made
// again beside the window; a short one's at once on the window's thread.
bool remade(QApplication& app, gildfern::main& w, const bench::generatedbook& book, const QDate& first,
            int rounds) {
    db::connection& c = md().jangbuconn;
    const std::int64_t items = c.scalar(QStringLiteral("SELECT count(*) FROM nayegtable"));
    std::printf(
        "the kept totals written wrong by another program, made right again (%d rounds), %lld items\n",
        rounds, static_cast<long long>(items));
    std::vector<double> cpu, wall, stall;
    const std::uint64_t here = ledger::listing::fillsonthisthread();
    malloc_trim(0);
    resetpeak();
    for (int r = 1; r <= rounds; ++r) {
        if (!testkit::writeinotherprocess(
                book.bookfile(), book.key(),
                QStringLiteral(
                    "UPDATE nayegbooksum SET n = n + 4; UPDATE nayegdaysum SET n = n + 4 WHERE iday = "
                    "(SELECT max(iday) FROM nayegdaysum);"))) {
            std::printf("  the other program's write failed\n");
            return false;
        }
        // Right again: the book row counts the items, the totals are kept (no count of this open
        // distrusts them) and the list is of the book as the remake left it (its rows are read
        // from the book as they are drawn). The look waits for no lock; its own time is not the
        // window's.
        const auto right = [&] {
            try {
                const db::nowait atonce(c);
                return c.scalar(QStringLiteral("SELECT n FROM nayegbooksum")) == items &&
                       booktotals::haskeptsums(c) && !md().tidyowed() && w.listed().asof(ledger::stampof(c));
            } catch (const db::error&) {
                return false;
            }
        };
        const awaited a = await(app, right, 60000);
        if (a.threadms < 0) {
            std::printf("  not made right within 60 s\n");
            return false;
        }
        wall.push_back(double(a.wallms));
        cpu.push_back(a.threadms);
        stall.push_back(double(a.longestms));
        runfor(500);
    }
    const auto most = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    std::printf("  %-60s median %8.1f ms, most %8.1f ms\n", "the interface thread's own time, write to right",
                median(cpu), most(cpu));
    std::printf("  %-60s median %8.1f ms, most %8.1f ms\n", "wall time, write to right", median(wall),
                most(wall));
    std::printf("  %-60s median %8.1f ms, most %8.1f ms\n", "longest the window did not wake (5 ms timer)",
                median(stall), most(stall));
    std::printf("  %-60s %8d\n", "whole fills on the interface thread",
                int(ledger::listing::fillsonthisthread() - here));
    std::printf("  %-60s %8.1f MB\n", "peak resident memory", peakmb());
    const std::int64_t differ = differences(w.listed(), first, w.Check1->isChecked(), book);
    std::printf("  %-60s %lld\n", "rows and columns that differ from a fresh fill",
                static_cast<long long>(differ));
    return differ == 0;
}

} // namespace

int main(int argc, char** argv) {
    processsettings();
    int items = 100000;
    int seconds = 20;
    QString kind = QStringLiteral("append");
    int followrounds = 0;
    int remakerounds = 0;
    QString followkinds;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--million") == 0) items = 1000000;
        if (std::strcmp(argv[i], "--items") == 0 && i + 1 < argc) items = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--write") == 0 && i + 1 < argc) kind = QString::fromLatin1(argv[++i]);
        if (std::strcmp(argv[i], "--follow") == 0 && i + 1 < argc) followrounds = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--remake") == 0 && i + 1 < argc) remakerounds = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--kinds") == 0 && i + 1 < argc)
            followkinds = QString::fromLatin1(argv[++i]);
    }
    const QStringList kinds =
        kind == QLatin1String("all")
            ? QStringList{QStringLiteral("append"),   QStringLiteral("insert"),    QStringLiteral("edit"),
                          QStringLiteral("delete"),   QStringLiteral("replace"),   QStringLiteral("bulk"),
                          QStringLiteral("bulkedit"), QStringLiteral("bulkdelete")}
            : QStringList{kind};
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as it is found
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QElapsedTimer g;
    g.start();
    bench::bookshape shape;
    shape.items = items;
    bench::generatedbook book(shape);
    std::printf("generated a book of %d items in %.1f s\n", shape.items, g.elapsed() / 1000.0);

    const QDate first(shape.firstyear, 1, 1);
    const QDate today(shape.firstyear + shape.years - 1, 12, 15);
    gildfern::main& w = bench::openmain(app, book, today);
    // The generated book is written as an older program left it: the open's upkeep, a second after
    // the open, adds the notes of the writes by which a list filled beside the window is taken
    // (before it, a list is filled on the window's thread).
    runfor(1500);
    {
        // The first move of the start date to the first date after the start, as the user makes it.
        malloc_trim(0);
        resetpeak();
        const std::uint64_t here = ledger::listing::fillsonthisthread();
        QElapsedTimer t;
        t.start();
        const double cpu = threadseconds();
        w.DTPicker2->setDate(first);
        app.processEvents();
        const double moved = t.nsecsElapsed() / 1e6;
        const double movedcpu = (threadseconds() - cpu) * 1000;
        // A list filled beside the window is taken, and its widths found, as the window's steps
        // come: the wait is the list's, not this thread's work.
        w.finishpending();
        std::printf("  %-60s %8.1f ms\n", "first start-date move to the first date", moved);
        std::printf("  %-60s %8.1f ms\n", "  of it the interface thread's own time", movedcpu);
        std::printf("  %-60s %8.1f ms\n", "  then its list and widths in (other threads)",
                    t.nsecsElapsed() / 1e6 - moved);
        std::printf("  %-60s %8d\n", "  whole fills made on the interface thread",
                    int(ledger::listing::fillsonthisthread() - here));
        app.processEvents();
        std::printf("  %-60s %8.1f MB\n", "  peak resident memory, the fill and its width pass", peakmb());
    }
    w.finishpending();
    runfor(1000);
    std::printf("load average: %s\n", qPrintable(load()));
    std::printf("rows listed: %d (from %s)\n", w.flex->rows() - 1, qPrintable(first.toString(Qt::ISODate)));
    const std::int64_t lastkey = md().jangbuconn.scalar(QStringLiteral("SELECT max(idx) FROM nayegtable"));
    std::printf("  %-60s %8.1f MB\n", "resident memory, the list from the first date", residentmb());

    QString newest = today.toString(Qt::ISODate);
    {
        db::statement s = md().jangbuconn.query(QStringLiteral("SELECT max(iday) FROM nayegtable"));
        if (s.next() && !s.isnull(0)) newest = s.text(0);
    }
    // The list is the book when it holds as many rows as the book and is of the book as it is now
    // (its stamp: what the window's own poll asks); its rows and widths are compared with a fresh
    // fill after the writes. The look's own processor time is kept apart (watching), so that it is
    // not counted as the program's; the resident memory is sampled at each look.
    const auto same = [&] {
        db::connection& c = md().jangbuconn;
        try {
            const db::nowait atonce(c);
            return w.flex->rows() - 1 == int(bookcount(c)) && w.listed().asof(ledger::stampof(c));
        } catch (const db::error&) {
            return false; // not known while the other program writes: asked again at the next look
        }
    };
    const auto watch = [&](int ms, writeresult& r) {
        QElapsedTimer t;
        t.start();
        qint64 since = -1;
        while (t.elapsed() < ms) {
            runfor(50);
            const double before = threadseconds();
            const bool now = same();
            r.peakmb = std::max(r.peakmb, residentmb());
            if (const std::uint64_t f = w.listed().job().fill; f != r.fill) {
                r.fills += r.fill != 0 ? 1 : 0;
                r.fill = f;
            }
            r.watching += threadseconds() - before;
            if (now) {
                since = -1;
            } else if (since < 0) {
                since = t.elapsed();
            } else {
                r.lag = std::max<std::int64_t>(r.lag, t.elapsed() - since);
            }
        }
    };
    if (remakerounds > 0) {
        const bool ok = remade(app, w, book, first, remakerounds);
        std::printf("load average: %s\n", qPrintable(load()));
        bench::closemain();
        return ok ? 0 : 1;
    }
    if (followrounds > 0) {
        const bool ok = followed(app, w, book, first, today, newest, followrounds, followkinds);
        std::printf("load average: %s\n", qPrintable(load()));
        bench::closemain();
        return ok ? 0 : 1;
    }

    double idle = 0;
    {
        const double before = cpuseconds();
        QElapsedTimer t;
        t.start();
        runfor(seconds * 1000);
        idle = (cpuseconds() - before) / (t.elapsed() / 1000.0);
    }
    std::printf("  %-60s %8.1f %%\n", "processor time, the book left alone", idle * 100);

    bool followed = true;
    int round = 0;
    for (const QString& k : kinds) {
        // Old items: keys spread over the first half of the book, a different one each second (and
        // in each round of `all`).
        const QString old =
            QStringLiteral("(SELECT idx FROM nayegtable WHERE idx >= (%1 + %3) * 7919 %% %2 "
                           "ORDER BY idx LIMIT 1)")
                .arg(QStringLiteral("%1"), QString::number(std::max<std::int64_t>(lastkey / 2, 1)),
                     QString::number(round++ * 1000))
                .replace(QStringLiteral("%%"), QStringLiteral("%"));
        const QString spread =
            QStringLiteral("date('%1', '+' || (%2 * 397 %% %3) || ' days')")
                .arg(first.toString(Qt::ISODate), QStringLiteral("%1"), QString::number(first.daysTo(today)))
                .replace(QStringLiteral("%%"), QStringLiteral("%"));
        QString script =
            QStringLiteral(
                "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('%1', 'outside %2', 100, '0a');")
                .arg(newest, QStringLiteral("%1"));
        if (k == QLatin1String("insert"))
            script =
                QStringLiteral("INSERT INTO nayegtable (iday, Item, suip, code) VALUES (%1, 'outside %2', "
                               "100, '0a');")
                    .arg(spread, QStringLiteral("%1"));
        else if (k == QLatin1String("edit"))
            script =
                QStringLiteral("UPDATE nayegtable SET Item = 'edited %1', suip = 100 + %1 WHERE idx = %2;")
                    .arg(QStringLiteral("%1"), old);
        else if (k == QLatin1String("delete"))
            script = QStringLiteral("DELETE FROM nayegtable WHERE idx = %1;").arg(old);
        else if (k == QLatin1String("replace"))
            script = QStringLiteral("REPLACE INTO nayegtable (idx, iday, Item, jichul, code) VALUES (%1, %2, "
                                    "'replaced %3', 200 + %3, '0b');")
                         .arg(old, spread, QStringLiteral("%1"));
        const bool bulk = k.startsWith(QLatin1String("bulk"));
        // Every hundredth key from a place that moves with each write: 10,000 old items of a
        // million, at dates spread over the listed years.
        const QString hundredth =
            QStringLiteral("(SELECT idx FROM nayegtable WHERE idx % 100 = (%1 * 37) % 100 "
                           "ORDER BY idx LIMIT 10000)");
        if (k == QLatin1String("bulkedit"))
            script = QStringLiteral("UPDATE nayegtable SET Item = 'bulk edited %1 ' || idx, suip = NULL, "
                                    "jichul = 10 + (idx + %1) % 997 WHERE idx IN %2;")
                         .arg(QStringLiteral("%1"), hundredth);
        else if (k == QLatin1String("bulkdelete"))
            script = QStringLiteral("DELETE FROM nayegtable WHERE idx IN %1;").arg(hundredth);
        else if (bulk)
            script =
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < "
                               "10000) INSERT INTO nayegtable (iday, Item, suip, jichul, code) SELECT "
                               "date('%1', '+' || ((i * 7919 + %3 * 104729) %% %2) || ' days'), 'bulk %3 ' "
                               "|| i, CASE WHEN i %% 4 = 0 THEN 1000 + i END, CASE WHEN i %% 4 THEN 10 + "
                               "i %% 997 END, '0a' FROM n;")
                    .arg(first.toString(Qt::ISODate), QString::number(first.daysTo(today)),
                         QStringLiteral("%1"))
                    .replace(QStringLiteral("%%"), QStringLiteral("%"));
        const int every = bulk ? 10000 : 1000;
        const int lasting = bulk ? std::max(seconds, 30) : seconds;
        writeresult r;
        r.fill = w.listed().job().fill;
        malloc_trim(0);
        resetpeak();
        {
            testkit::steadywriter other(book.bookfile(), book.key(), script, every);
            runfor(500);
            std::printf("another program's write (%s) every %d s for %d s\n", qPrintable(k), every / 1000,
                        lasting);
            const double before = cpuseconds();
            QElapsedTimer t;
            t.start();
            watch(lasting * 1000, r);
            r.cpu = (cpuseconds() - before - r.watching) / (t.elapsed() / 1000.0);
            r.writes = other.stop();
        }
        // The writes that came as the writer stopped are followed before the peak is read.
        runfor(500);
        r.peakmb = std::max(r.peakmb, peakmb());
        // The list is the book again within 2 s of the last write: then rows and widths are
        // compared with a fresh fill.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 2000 && !same())
            runfor(10);
        if (same()) r.settled = settle.elapsed();
        r.aftermb = residentmb();
        r.differ = differences(w.listed(), first, w.Check1->isChecked(), book);
        // Reading every row of the window's list filled its connection's page cache, which the
        // program never does by itself: that memory is the bench's, given back before the next kind.
        md().jangbuconn.exec(QStringLiteral("PRAGMA shrink_memory"));
        malloc_trim(0);

        std::printf("  %-60s %8d\n", "commits of the other program", r.writes);
        std::printf("  %-60s %8.1f %%\n", "processor time, another program writing", r.cpu * 100);
        std::printf("  %-60s %8d\n", "the list read anew instead of following a write", r.fills);
        std::printf("  %-60s %8.1f ms\n", "  the bench's own looks at the book (not counted above)",
                    r.watching * 1000);
        std::printf("  %-60s %8lld ms\n", "longest the list was not the book (its check is every 50 ms)",
                    static_cast<long long>(r.lag));
        std::printf("  %-60s %8lld ms\n", "after the last write, the list the book again within",
                    static_cast<long long>(r.settled));
        std::printf("  %-60s %8lld\n", "rows and columns that differ from a fresh fill (-1: count)",
                    static_cast<long long>(r.differ));
        std::printf("  %-60s %8.1f MB\n", "peak resident memory during the writes", r.peakmb);
        std::printf("  %-60s %8.1f MB\n", "resident memory after the writes", r.aftermb);
        followed = followed && r.writes > 0 && r.lag < 2000 && r.settled >= 0 && r.differ == 0;
    }

    // Print: the time from the menu to its dialog (answered Cancel).
    double todialog = -1;
    QElapsedTimer t;
    printout::setdialoghook([&](QPrinter&) {
        todialog = t.nsecsElapsed() / 1e6;
        return false;
    });
    t.start();
    w.printmenu_click();
    const double whole = t.nsecsElapsed() / 1e6;
    printout::setdialoghook(nullptr);
    std::printf("  %-60s %8.1f ms\n", "Print: from the menu to its dialog", todialog);
    std::printf("  %-60s %8.1f ms\n", "Print: the whole step, Cancel in the dialog", whole);

    // Print with the dialog answered OK, and the export: each reads the listed rows after its
    // dialog, with a progress the user can cancel. Timed: from the menu to the progress on
    // screen, and from its Cancel to the end of the step (nothing is printed or written).
    struct cancelled {
        double toprogress = -1, aftercancel = -1;
    };
    const auto cancelatprogress = [&](const std::function<void()>& step) {
        cancelled c;
        QElapsedTimer since;
        QElapsedTimer stopped;
        QTimer look;
        look.setInterval(1);
        QObject::connect(&look, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* p = qobject_cast<QProgressDialog*>(top);
                if (!p || !p->isVisible() || p->wasCanceled()) continue;
                c.toprogress = since.nsecsElapsed() / 1e6;
                stopped.start();
                p->cancel();
                look.stop();
            }
        });
        look.start();
        since.start();
        step();
        look.stop();
        if (stopped.isValid()) c.aftercancel = stopped.nsecsElapsed() / 1e6;
        return c;
    };
    const QString pdf = QDir(book.folder()).filePath(QStringLiteral("list.pdf"));
    printout::setdialoghook([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    const cancelled printed = cancelatprogress([&] { w.printmenu_click(); });
    printout::setdialoghook(nullptr);
    const cancelled exported = cancelatprogress([&] { w.make_jangbu_excel(); });
    std::printf("  %-60s %8.1f ms\n", "Print, OK in its dialog: to the progress of the read",
                printed.toprogress);
    std::printf("  %-60s %8.1f ms\n", "  from its Cancel to the end of the step", printed.aftercancel);
    std::printf("  %-60s %8.1f ms\n", "Export: from the button to the progress of the read",
                exported.toprogress);
    std::printf("  %-60s %8.1f ms\n", "  from its Cancel to the end of the step", exported.aftercancel);

    std::printf("load average: %s\n", qPrintable(load()));
    bench::closemain();
    return followed && todialog >= 0 && printed.aftercancel >= 0 && exported.aftercancel >= 0 ? 0 : 1;
}
