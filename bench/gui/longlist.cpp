// The main window with a long list from the book's first date: the processor time the program
// takes while another program adds an item once a second (and whether the list follows each
// write within a second), the memory it holds, and how long Print takes to show its dialog.
//
//   bench_gui_longlist [--million] [--write append|insert|edit|delete]
//     100,000 items (1,000,000 with --million); the other program's write once a second: an item
//     on the newest day (append, the default), an item at an earlier date spread over the listed
//     years (insert), an old item's text and amount changed (edit) or an old item deleted (delete)
#include "app/md.h"
#include "common/genbook.h"
#include "gui/common/mainwindow.h"
#include "ledger/ledgergrid.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "platform/msgbox.h"
#include "platform/processsettings.h"
#include "shell/gui/main.h"
#include "support/otherprocess.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPrinter>
#include <QProgressDialog>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <functional>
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
    rusage u;
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The entries the book lists from the first date (the book's first): its kept count, so that the
// bench's own look costs a row, not a count of the whole book.
struct bookcount {
    std::int64_t listed = 0, lastkey = 0;
    std::int64_t now(db::connection& c) const {
        return c.scalar(QStringLiteral("SELECT n FROM nayegbooksum"));
    }
};

} // namespace

int main(int argc, char** argv) {
    processsettings();
    bool million = false;
    QString kind = QStringLiteral("append");
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--million") == 0) million = true;
        if (std::strcmp(argv[i], "--write") == 0 && i + 1 < argc) kind = QString::fromLatin1(argv[++i]);
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as it is found
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QElapsedTimer g;
    g.start();
    bench::bookshape shape;
    if (million) shape.items = 1000000;
    bench::generatedbook book(shape);
    std::printf("generated a book of %d items in %.1f s\n", shape.items, g.elapsed() / 1000.0);

    const QDate first(shape.firstyear, 1, 1);
    const QDate today(shape.firstyear + shape.years - 1, 12, 15);
    gildfern::main& w = bench::openmain(app, book, today);
    w.DTPicker2->setDate(first);
    w.DTPicker2_change();
    w.finishpending();
    runfor(1000);
    std::printf("load average: %s\n", qPrintable(load()));
    std::printf("rows listed: %d (from %s)\n", w.flex->rows() - 1, qPrintable(first.toString(Qt::ISODate)));
    bookcount listedinbook;
    listedinbook.listed =
        md().jangbuconn.scalar(QStringLiteral("SELECT count(*) FROM nayegtable WHERE iday >= ?"), first);
    listedinbook.lastkey = md().jangbuconn.scalar(QStringLiteral("SELECT max(idx) FROM nayegtable"));
    std::printf("  %-60s %8.1f MB\n", "resident memory, the list from the first date", residentmb());

    // Another program adds an item once a second on the newest day, for 20 s.
    QString newest = today.toString(Qt::ISODate);
    {
        db::statement s = md().jangbuconn.query(QStringLiteral("SELECT max(iday) FROM nayegtable"));
        if (s.next() && !s.isnull(0)) newest = s.text(0);
    }
    constexpr int seconds = 20;
    // The list follows: a difference between the list and the book never lasts a second. The
    // look's own processor time is kept apart (watching), so that it is not counted as the program's.
    double watching = 0;
    const auto watch = [&](int ms, std::int64_t& longestlag) {
        QElapsedTimer t;
        t.start();
        qint64 since = -1;
        while (t.elapsed() < ms) {
            runfor(50);
            const double before = threadseconds();
            const bool same = w.flex->rows() - 1 == int(listedinbook.now(md().jangbuconn));
            watching += threadseconds() - before;
            if (same) {
                since = -1;
            } else if (since < 0) {
                since = t.elapsed();
            } else {
                longestlag = std::max<std::int64_t>(longestlag, t.elapsed() - since);
            }
        }
    };
    double idle = 0, cpu = 0;
    std::int64_t lag = 0;
    {
        const double before = cpuseconds();
        QElapsedTimer t;
        t.start();
        runfor(seconds * 1000);
        idle = (cpuseconds() - before) / (t.elapsed() / 1000.0);
    }
    {
        // Old items: keys spread over the first half of the book, a different one each second.
        const QString old =
            QStringLiteral("(SELECT idx FROM nayegtable WHERE idx >= %1 * 7919 % %2 ORDER BY idx LIMIT 1)")
                .arg(QStringLiteral("%1"),
                     QString::number(std::max<std::int64_t>(listedinbook.lastkey / 2, 1)));
        QString script =
            QStringLiteral(
                "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('%1', 'outside %2', 100, '0a');")
                .arg(newest, QStringLiteral("%1"));
        if (kind == QLatin1String("insert"))
            script =
                QStringLiteral("INSERT INTO nayegtable (iday, Item, suip, code) VALUES (date('%1', '+' || "
                               "(%2 * 397 % %3) || ' days'), 'outside %2', 100, '0a');")
                    .arg(first.toString(Qt::ISODate), QStringLiteral("%1"),
                         QString::number(first.daysTo(today)));
        else if (kind == QLatin1String("edit"))
            script =
                QStringLiteral("UPDATE nayegtable SET Item = 'edited %1', suip = 100 + %1 WHERE idx = %2;")
                    .arg(QStringLiteral("%1"), old);
        else if (kind == QLatin1String("delete"))
            script = QStringLiteral("DELETE FROM nayegtable WHERE idx = %1;").arg(old);
        testkit::steadywriter other(book.bookfile(), book.key(), script, 1000);
        runfor(500);
        std::printf("another program's write (%s) once a second for %d s\n", qPrintable(kind), seconds);
        const double before = cpuseconds();
        QElapsedTimer t;
        t.start();
        watch(seconds * 1000, lag);
        cpu = (cpuseconds() - before - watching) / (t.elapsed() / 1000.0);
        const int writes = other.stop();
        std::printf("  %-60s %8d\n", "commits of the other program", writes);
    }
    runfor(1000);
    const bool followed = lag < 1000 && w.flex->rows() - 1 == int(listedinbook.now(md().jangbuconn));
    std::printf("  %-60s %8.1f %%\n", "processor time, the book left alone", idle * 100);
    std::printf("  %-60s %8.1f %%\n", "processor time, another program writing once a second", cpu * 100);
    std::printf("  %-60s %8.1f ms\n", "  the bench's own looks at the book (not counted above)",
                watching * 1000);
    std::printf("  %-60s %8lld ms\n", "longest the list was not the book (its check is every 50 ms)",
                static_cast<long long>(lag));
    std::printf("  %-60s %8.1f MB\n", "resident memory after the writes", residentmb());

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
