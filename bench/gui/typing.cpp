// Typing into the main window while another program writes the book: the real main window on the
// offscreen platform lists the generated book (100,000 items; 1,000,000 with --million; N with
// --items N), first the month of "today" (as after the load), then from the book's first date. For
// each list, the user types entries (an item, an expense and a code, a key every 50 ms, F5 after
// each) once with the book left alone and once while another process adds an item every 200 ms
// (with --bulk: changes 10,000 old items at keys spread over the book in one statement every 2 s;
// with --mixed: both at once, an item added every 200 ms and 10,000 old items changed every 5 s,
// from two processes, while three times as many entries are typed).
// Printed: the longest stall of the user interface thread (how late a 10 ms timer ran), how many
// stalls passed 100 ms, the 99th percentile of the timer's lateness, and the longest time one key
// (and one F5) took on that thread, and, to tell the program's work from the machine's load, the
// thread's own processor time in the longest stall and the longest stall in which it ran over half
// the time, the most of its own processor time in any 250 ms, and how often the list was read anew
// instead of following a write or a save; at the
// end, the peak resident memory of the run after the book was generated. Each run starts with
// empty boxes and types items of its own; after it every key typed is counted against what the
// book and the boxes hold (an item saved once, whole, or still in its boxes), and what went missing
// is printed under the run that lost it. A key that did not arrive, or a list that is not the book
// within a second after the writer stops, ends the program with an error. With --trace, each run
// also prints what the thread handled in its busiest 250 ms: every event that took half a
// millisecond of its own processor time or more (nested ones indented), when, and how long.
#include "app/colours.h"
#include "app/links.h"
#include "app/login.h"
#include "app/md.h"
#include "common/bare.h"
#include "common/genbook.h"
#include "common/timing.h"
#include "gui/common/mainwindow.h"
#include "ledger/listing.h"
#include "ledger/mainoptions.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/form.h"
#include "platform/msgbox.h"
#include "platform/processsettings.h"
#include "shell/gui/main.h"
#include "support/otherprocess.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <sys/resource.h>

using namespace gildfern;

namespace {

// A figure of the process's memory as the kernel keeps it (a line of /proc/self/status), in MB.
double statusmb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').front().toDouble() / 1024.0;
    return -1;
}

constexpr int tickms = 10;   // the timer whose lateness is the stall
constexpr int keyms = 50;    // a key every 50 ms: a quick typist
constexpr int writems = 200; // the other program's commit interval
int entries = 8;             // entries typed per run (24 with --mixed: a few bulks in each run)
// With --bulk the other program changes 10,000 old items in one statement every bulkms instead;
// with --mixed a second program does so every mixedbulkms beside the one adding items.
constexpr int bulkms = 2000;
constexpr int mixedbulkms = 5000;
bool bulkwriter = false, mixedwriters = false;
constexpr double windowms = 250; // the span of the thread's busiest time

// The bench's one clock: the ticks and the events traced are placed by it.
QElapsedTimer since;

// With --trace, the events the interface thread handled, as they ended.
bool tracing = false;
struct traced {
    double at = 0, cpu = 0; // when it began (ms by `since`), its own processor time
    int depth = 0;          // events handled within another's handling
    QByteArray what;
};
std::vector<traced> trail;

struct stalls {
    double longest = 0, p99 = 0, longestkey = 0, longestf5 = 0;
    double longestaside = 0; // the longest stall less the keys handled in it: polls, refills, paints
    double longestcpu = 0;   // the interface thread's own processor time in the longest stall
    double longestbusy = 0;  // the longest stall in which that thread ran more than half the time
    double busiest = 0;      // the most of its own processor time in any windowms (ticks apart)
    int over100 = 0, keys = 0, writes = 0, bulks = 0, boxes = 0;
    int kept = 0;       // the keys typed that the book or the boxes hold
    int fills = 0;      // the list read anew instead of following a write or a save
    int fillshere = 0;  // whole fills the interface thread made itself (the rest were made beside it)
    QStringList faults; // what went wrong in this run
    QStringList trace;  // with --trace, what filled the busiest windowms
};

// The processor time of the calling thread, in ms.
double threadms() {
    // The scheduler's own count: getrusage's share of it for a thread is adjusted at the tick.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The application that notes, with --trace, each event the thread took time over.
class tracingapp : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* o, QEvent* e) override {
        if (!tracing) return QApplication::notify(o, e);
        // Named before it is handled: the handling may delete it.
        const QByteArray who = QByteArray(o->metaObject()->className()) + ' ' + o->objectName().toUtf8();
        const double at = since.nsecsElapsed() / 1e6, cpu = threadms();
        const int type = e->type();
        ++depth;
        const bool r = QApplication::notify(o, e);
        --depth;
        if (const double took = threadms() - cpu; took >= 0.5) {
            const char* name = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
            trail.push_back(
                {at, took, depth, who + ' ' + (name ? QByteArray(name) : QByteArray::number(type))});
        }
        return r;
    }

  private:
    int depth = 0;
};

// One key on the box, through QTest as a person's key arrives (shortcuts included).
void press(QWidget* box, Qt::Key k, char c = 0) {
    if (c)
        QTest::keyClick(box, c);
    else
        QTest::keyClick(box, k);
}

// Types `entries` entries into the window, a key every keyms, and measures the interface thread
// meanwhile; with `writer`, another process adds an item every writems while it types. False
// when a key went missing or the list did not follow the book.
bool typed(QApplication& app, gildfern::main& w, const bench::generatedbook& book, bool writer, int run,
           stalls& out) {
    struct step {
        QLineEdit* box;
        char c; // 0: F5
        int entry;
    };
    // The items of this run, told from every other run's.
    const auto itemof = [run](int e) { return QStringLiteral("typed %1 %2").arg(run).arg(e); };
    // The run starts with empty boxes: nothing of the last is carried into it.
    for (QLineEdit* box : {w.Text1, w.Text2, w.Text3, w.Text4})
        box->clear();
    std::vector<step> script;
    for (int e = 0; e < entries; ++e) {
        const QString item = itemof(e);
        const QString amount = QStringLiteral("%1").arg(1000 + e);
        const QString code = bench::subcode(8 + e % 5);
        for (const auto& [box, text] : {std::pair{w.Text1, item}, {w.Text3, amount}, {w.Text4, code}})
            for (QChar ch : text)
                script.push_back({box, char(ch.toLatin1()), e});
        script.push_back({w.Text1, 0, e});
    }

    std::vector<double> lateness;
    // At each tick: when (ms) and the thread's own processor time so far, for the busiest window.
    std::vector<std::pair<double, double>> ticks;
    QElapsedTimer clock;
    clock.start();
    qint64 lasttick = clock.nsecsElapsed();
    double inkeys = 0; // the time the keys took since the last tick
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    double lastcpu = threadms();
    std::uint64_t fill = w.listed().fillnumber();
    const std::uint64_t fillsbefore = ledger::listing::fillsonthisthread();
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (const std::uint64_t f = w.listed().fillnumber(); f != fill) {
            ++out.fills;
            fill = f;
        }
        const double cpu = threadms();
        ticks.emplace_back(since.nsecsElapsed() / 1e6, cpu);
        const double late = std::max(0.0, (now - lasttick) / 1e6 - tickms);
        lateness.push_back(late);
        out.longestaside = std::max(out.longestaside, late - inkeys);
        // A stall in which the thread hardly ran was the machine's (other processes on its cores),
        // not the program's work.
        if (late >= out.longest) {
            out.longest = late;
            out.longestcpu = cpu - lastcpu;
        }
        if (cpu - lastcpu > (now - lasttick) / 2e6) out.longestbusy = std::max(out.longestbusy, late);
        inkeys = 0;
        lasttick = now;
        lastcpu = cpu;
    });

    // The bulk change of 10,000 old items at keys spread over the book (every hundredth), of the
    // generated book's keys only: on a book of fewer than a million items it reached the items
    // typed in the run too, and renamed one now and then, which the count took for a lost key.
    const QString bulkchange =
        QStringLiteral("UPDATE nayegtable SET Item = 'bulk edited %1 ' || idx, suip = NULL, jichul = 10 + "
                       "(idx + %1) % 997 WHERE idx IN (SELECT idx FROM nayegtable WHERE idx % 100 = (%1 * "
                       "37) % 100 AND idx <= %2 ORDER BY idx LIMIT 10000);")
            .replace(QStringLiteral("%2"), QString::number(book.shape().items));
    std::unique_ptr<testkit::steadywriter> other, bulkother;
    if (writer && mixedwriters)
        bulkother =
            std::make_unique<testkit::steadywriter>(book.bookfile(), book.key(), bulkchange, mixedbulkms);
    if (writer && bulkwriter)
        // 10,000 old items at keys spread over the book (every hundredth) changed in one statement.
        other = std::make_unique<testkit::steadywriter>(book.bookfile(), book.key(), bulkchange, bulkms);
    else if (writer)
        other = std::make_unique<testkit::steadywriter>(
            book.bookfile(), book.key(),
            QStringLiteral("INSERT INTO nayegtable (iday, Item, jichul, code) "
                           "VALUES ('%1', 'outside %2', 10000, '%3');")
                .arg(clock::today().toString(Qt::ISODate), QStringLiteral("%1"), bench::subcode(7)),
            writems);

    // A box would stop the typing: it is counted and answered at once.
    struct counted : msgbox::responder {
        int seen = 0;
        msgbox::responder* before = msgbox::currentresponder();
        counted() { msgbox::setresponder(this); }
        ~counted() override { msgbox::setresponder(before); }
        counted(const counted&) = delete;
        counted& operator=(const counted&) = delete;
        msgbox::reply respond(const msgbox::request& r) override {
            ++seen;
            std::printf("  box: %s\n", qPrintable(r.text));
            return {};
        }
    } boxes;

    bool whole = true;
    std::size_t at = 0;
    QEventLoop loop;
    QTimer typist;
    typist.setTimerType(Qt::PreciseTimer);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        if (at == script.size()) {
            loop.quit();
            return;
        }
        const step s = script[at++];
        if (s.c == 0) {
            // Every key of the entry is in its box before the save.
            const int e = s.entry;
            const bool all = w.Text1->text() == itemof(e) &&
                             QString(w.Text3->text()).remove(u',') == QStringLiteral("%1").arg(1000 + e) &&
                             w.Text4->text() == bench::subcode(8 + e % 5);
            if (!all)
                out.faults << QStringLiteral("entry %1 was not whole at F5: \"%2\", \"%3\", \"%4\"")
                                  .arg(e)
                                  .arg(w.Text1->text(), w.Text3->text(), w.Text4->text());
            whole = whole && all;
            const double ms = bench::timedms([&] { press(s.box, Qt::Key_F5); });
            out.longestf5 = std::max(out.longestf5, ms);
            inkeys += ms;
            if (!w.Text1->text().isEmpty())
                out.faults
                    << QStringLiteral("entry %1 stayed in its boxes after F5 (its save waited)").arg(e);
        } else {
            const double ms = bench::timedms([&] { press(s.box, Qt::Key_unknown, s.c); });
            out.longestkey = std::max(out.longestkey, ms);
            inkeys += ms;
            ++out.keys;
        }
    });
    ticker.start(tickms);
    typist.start(keyms);
    loop.exec();
    typist.stop();
    ticker.stop();
    if (other) out.writes = other->stop();
    if (bulkother) out.bulks = bulkother->stop();
    // The busiest windowms of the thread: from each tick back to the earliest within windowms of
    // it (a stall longer than that is one window of its own).
    std::pair<double, double> busiest{0, 0}; // its span by `since`
    for (std::size_t i = 1, j = 0; i < ticks.size(); ++i) {
        while (j + 1 < i && ticks[i].first - ticks[j].first > windowms)
            ++j;
        if (ticks[i].second - ticks[j].second > out.busiest) {
            out.busiest = ticks[i].second - ticks[j].second;
            busiest = {ticks[j].first, ticks[i].first};
        }
    }
    // What filled it, in the order the events began.
    std::sort(trail.begin(), trail.end(), [](const traced& a, const traced& b) { return a.at < b.at; });
    for (const traced& t : trail)
        if (t.at >= busiest.first && t.at < busiest.second)
            out.trace << QStringLiteral("%1+%2 ms: %3 (%4 ms)")
                             .arg(QString(2 * t.depth, u' '))
                             .arg(t.at - busiest.first, 0, 'f', 1)
                             .arg(QString::fromUtf8(t.what))
                             .arg(t.cpu, 0, 'f', 2);
    trail.clear();

    // A save still waiting for the other program's lock is made (or told) first. Within a second
    // after the writer stops, the list is the book. The bench counts the book on a connection of
    // its own with a small page cache: on the window's connection (whose cache may grow to the
    // book's size) its read of the whole date index would stay in the program's memory and count
    // in its peak.
    {
        // An item F5 handed over while another program held the book empties the boxes at once
        // and waits for the book in the window (its note in the status bar) until it is saved.
        const QLabel* note = w.findChild<QLabel*>(QStringLiteral("savingnote"));
        QElapsedTimer settle;
        settle.start();
        while ((!w.Text1->text().isEmpty() || (note && !note->isHidden())) && settle.elapsed() < 10000)
            app.processEvents(QEventLoop::AllEvents, 20);
    }
    std::int64_t items = -1;
    std::vector<std::int64_t> saved(entries, 0); // each entry of the run as the book holds it
    {
        sqlite3* h = bench::bare::open(book.bookfile(), book.key());
        bench::bare::exec(h, "PRAGMA cache_size=-256");
        {
            bench::bare::stmt count(h, "SELECT count(*) FROM nayegtable WHERE iday >= ?");
            if (count.bind(1, dates::ymd(w.DTPicker2->taken()).toUtf8()).step()) items = count.integer(0);
        }
        for (int e = 0; e < entries; ++e) {
            bench::bare::stmt one(h, "SELECT count(*) FROM nayegtable WHERE Item = ?");
            if (one.bind(1, itemof(e).toUtf8()).step()) saved[std::size_t(e)] = one.integer(0);
        }
        bench::bare::close(h);
    }
    // Every key typed, counted against what the book and the boxes hold: an entry saved once and
    // whole keeps all its keys; the boxes keep what they show.
    for (int e = 0; e < entries; ++e) {
        const int keys = int(itemof(e).size() + QStringLiteral("%1").arg(1000 + e).size() +
                             bench::subcode(8 + e % 5).size());
        if (saved[std::size_t(e)] == 1)
            out.kept += keys;
        else
            out.faults << QStringLiteral("entry %1 (\"%2\") is in the book %3 times")
                              .arg(e)
                              .arg(itemof(e))
                              .arg(saved[std::size_t(e)]);
    }
    for (QLineEdit* box : {w.Text1, w.Text3, w.Text4})
        out.kept += int(QString(box->text()).remove(u',').size());
    if (out.kept != out.keys)
        out.faults
            << QStringLiteral("%1 of %2 keys typed went missing").arg(out.keys - out.kept).arg(out.keys);
    QElapsedTimer settle;
    settle.start();
    while (w.flex->rows() - 1 != items && settle.elapsed() < 1000)
        app.processEvents(QEventLoop::AllEvents, 20);
    if (w.flex->rows() - 1 != items)
        out.faults
            << QStringLiteral("the list holds %1 rows, the book %2").arg(w.flex->rows() - 1).arg(items);
    if (out.writes == -1 || out.bulks == -1)
        out.faults << QStringLiteral("the other program's commit failed");
    if (boxes.seen > 0) out.faults << QStringLiteral("%1 message boxes").arg(boxes.seen);
    whole = whole && out.faults.isEmpty();
    out.boxes = boxes.seen;

    out.fillshere = int(ledger::listing::fillsonthisthread() - fillsbefore);
    std::sort(lateness.begin(), lateness.end());
    if (!lateness.empty()) {
        out.longest = lateness.back();
        out.p99 = lateness[lateness.size() * 99 / 100];
        out.over100 = int(std::count_if(lateness.begin(), lateness.end(), [](double l) { return l > 100; }));
    }
    return whole;
}

void lines(const char* what, const stalls& s) {
    std::printf("%s\n", what);
    std::printf("  %-58s %10.2f ms\n", "longest stall of the interface thread (10 ms timer late)", s.longest);
    std::printf("  %-58s %10.2f ms\n", "  of it the longest not spent in a key (checks, refills)",
                s.longestaside);
    std::printf("  %-58s %10.2f ms\n", "  of it the interface thread's own processor time", s.longestcpu);
    std::printf("  %-58s %10.2f ms\n", "longest stall in which the thread ran over half the time",
                s.longestbusy);
    std::printf("  %-58s %10.2f ms\n", "most of its own processor time in any 250 ms", s.busiest);
    std::printf("  %-58s %10.2f ms\n", "99th percentile of the timer's lateness", s.p99);
    std::printf("  %-58s %10d\n", "stalls over 100 ms", s.over100);
    std::printf("  %-58s %10.2f ms\n", "longest key on the interface thread", s.longestkey);
    std::printf("  %-58s %10.2f ms\n", "longest F5 (save) on the interface thread", s.longestf5);
    std::printf("  %-58s %10d\n", "keys typed", s.keys);
    std::printf("  %-58s %10d\n", "keys the book or the boxes hold of them", s.kept);
    std::printf("  %-58s %10d\n", "the list read anew instead of following", s.fills);
    std::printf("  %-58s %10d\n", "  whole fills made on the interface thread", s.fillshere);
    if (s.boxes > 0) std::printf("  %-58s %10d\n", "message boxes (none expected)", s.boxes);
    if (s.writes > 0) std::printf("  %-58s %10d\n", "the other program's commits", s.writes);
    if (s.bulks > 0) std::printf("  %-58s %10d\n", "the bulk changes of the second program", s.bulks);
    for (const QString& f : s.faults)
        std::printf("  in this run: %s\n", qPrintable(f));
    if (!s.trace.isEmpty()) std::printf("  in its busiest 250 ms (events of 0.5 ms or more):\n");
    for (const QString& t : s.trace)
        std::printf("    %s\n", qPrintable(t));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    processsettings();
    bench::bookshape shape;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--million") == 0) shape.items = 1000000;
        if (std::strcmp(argv[i], "--items") == 0 && i + 1 < argc) shape.items = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--bulk") == 0) bulkwriter = true;
        if (std::strcmp(argv[i], "--trace") == 0) tracing = true;
        if (std::strcmp(argv[i], "--mixed") == 0) {
            mixedwriters = true;
            entries = 24;
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    since.start();
    tracingapp app(argc, argv);
    QElapsedTimer g;
    g.start();
    bench::generatedbook book(shape);
    std::printf("generated a book of %d items in %.1f s\n", shape.items, g.elapsed() / 1000.0);
    // The peak counts from here: the book's generation is the bench's own, not the program's.
    malloc_trim(0);
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly)) clear.write("5");
    }
    std::printf("resident memory after the book was made: %.1f MB\n", statusmb("VmRSS:"));

    const QDate first(shape.firstyear, 1, 1);
    const QDate today(shape.firstyear + shape.years - 1, 12, 15);
    gildfern::main& w = bench::openmain(app, book, today);
    md().autocodeview = 0; // the code box opens no picker as it takes the focus
    // The open's upkeep (a second after it) and a list filled beside the window come first: the
    // runs type into the window as the user finds it once it is listed.
    {
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 1500)
            app.processEvents(QEventLoop::AllEvents, 50);
        w.finishpending();
    }

    bool ok = true;
    int run = 0;
    for (const bool fromfirst : {false, true}) {
        if (fromfirst) {
            w.DTPicker2->setDate(first);
            w.DTPicker2_change();
            w.finishpending();
            app.processEvents();
        }
        std::printf("rows listed: %d (from %s)\n", w.flex->rows() - 1,
                    qPrintable(w.DTPicker2->taken().toString(Qt::ISODate)));
        for (const bool writer : {false, true}) {
            stalls s;
            const bool whole = typed(app, w, book, writer, run++, s);
            const QByteArray what =
                QByteArray(fromfirst ? "list from the first date" : "list of the month") +
                (!writer        ? ", the book left alone"
                 : bulkwriter   ? ", another program changing 10,000 old items every 2 s"
                 : mixedwriters ? ", one program adding an item every 200 ms, another changing 10,000 old "
                                  "items every 5 s"
                                : ", another program adding an item every 200 ms");
            lines(what.constData(), s);
            ok = ok && whole;
        }
    }
    // The kernel's high-water mark of the resident memory since the book was generated.
    std::printf("peak resident memory of the run after the book was made: %.1f MB\n", statusmb("VmHWM:"));
    bench::closemain();
    return ok ? 0 : 1;
}
