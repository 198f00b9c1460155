// The program ends cleanly at any moment of a long list's column-width pass: every way out
// stops and joins the pass's thread first, then leaves the event loop (the real end, no test
// hook), so that no exit handler could run under it. Run many times at random moments; the
// sanitizer build runs it too. Boxes expected: none.
#include "app/colours.h"
#include "app/gui/endbackup.h"
#include "app/md.h"
#include "ledger/listing.h"
#include "ledger/widthworker.h"
#include "platform/gui/datebox.h"
#include "shell/gui/main.h"
#include "support/datafolder.h"
#include "support/lockholder.h"
#include "support/scripted.h"
#include "whenmodal.h"

#include <QDateEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

using namespace gildfern;
using gildfern::main;

namespace {

enum class way { exitmenu, backupthenexit, windowclose, failure };

} // namespace

Q_DECLARE_METATYPE(way)

class exitanytimetest : public QObject {
    Q_OBJECT

    std::unique_ptr<testkit::datafolder> data;

    // The state as the password window leaves it, on the long book.
    void prepare() {
        md().reset();
        data->openall();
        colours::fillbasecolor();
        colours::loadcolorset(colours::colourset::general);
        md().vernum = "3.6";
        setendprogramhook(nullptr); // the real end
    }

  private slots:
    void initTestCase() {
        data = std::make_unique<testkit::datafolder>();
        data->openall();
        md().setupconn.exec("INSERT INTO setupval (s5, s6, s7) VALUES ('Gildfern', 0, 1)");
        // Long enough that its widths are found on a thread of their own.
        db::transaction t(md().jangbuconn);
        for (int i = 0; i < int(ledger::listing::widthslaterfrom) + 500; ++i)
            md().jangbuconn.exec("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES (?, ?, ?, '1a')",
                                 QDate(2000, 1, 1).addDays(i % 300), QStringLiteral("item %1").arg(i),
                                 money::fromwhole(1 + i % 70));
        t.commit();
    }
    void cleanupTestCase() { data.reset(); }

    void endsatanymoment_data() {
        QTest::addColumn<way>("how");
        QTest::addColumn<int>("code");
        QTest::newRow("Exit") << way::exitmenu << 0;
        QTest::newRow("Backup then exit") << way::backupthenexit << 0;
        QTest::newRow("window closed") << way::windowclose << 0;
        QTest::newRow("a failure that ends the run") << way::failure << 1;
    }
    void endsatanymoment() {
        QFETCH(way, how);
        QFETCH(int, code);
        constexpr int runs = 8;
        int underway = 0; // runs that ended while the fill or the pass read
        for (int run = 0; run < runs; ++run) {
            prepare();
            testkit::scriptedresponder boxes;
            main& m = forms::get<main>();
            forms::showmodeless(m);
            // The whole book: filled beside the window, then a pass in the background; the end
            // comes during either.
            m.DTPicker2->setDate(QDate(1999, 12, 1));
            QVERIFY(m.listed().widthspending() || ledger::widthworker::unjoined() > 0);

            int running = -1, afterstop = -1;
            auto out = [&] {
                running = ledger::widthworker::unjoined();
                if (how == way::exitmenu || how == way::windowclose || how == way::backupthenexit)
                    whenmodal<endbackup>([how](endbackup& w) {
                        QTest::mouseClick(how == way::backupthenexit ? w.bendcmm : w.endcmm, Qt::LeftButton);
                    });
                if (how == way::exitmenu) m.exit->trigger();
                if (how == way::windowclose) m.close();
                if (how == way::backupthenexit) m.exit->trigger();
                if (how == way::failure) endprogram(1);
            };
            const auto quitting = connect(qApp, &QCoreApplication::aboutToQuit,
                                          [&] { afterstop = ledger::widthworker::unjoined(); });
            QTimer::singleShot(int(QRandomGenerator::global()->bounded(120)), out);
            const int ended = QCoreApplication::exec();
            disconnect(quitting);

            QCOMPARE(ended, code);
            QVERIFY(programending());
            QCOMPARE(afterstop, 0);
            QCOMPARE(ledger::widthworker::unjoined(), 0);
            if (running > 0) ++underway;
            QCOMPARE(boxes.count(), 0);
            forms::unload<endbackup>();
            forms::unload<main>();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Not every run may have come before the pass ended, but most do.
        QVERIFY(underway > 0);
        md().reset();
    }

    // Exit chosen while another program holds the book locked ends at once: after the choice
    // nothing is read, so nothing waits for the lock (a connection waits seconds for one).
    void exitwhilethebookislocked() {
        prepare();
        testkit::scriptedresponder boxes;
        main& m = forms::get<main>();
        forms::showmodeless(m);
        QVERIFY(QTest::qWaitForWindowActive(&m));
        m.finishpending(); // the list's own reads are over: the lock meets only what Exit does
        const testkit::lockholder held(md().jangbuconn.path(), data->key(), testkit::lockholder::kind::all);
        QElapsedTimer since;
        QTimer::singleShot(0, [&] {
            whenmodal<endbackup>([&](endbackup& w) {
                since.start();
                QTest::mouseClick(w.endcmm, Qt::LeftButton);
            });
            m.exit->trigger();
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(since.isValid());
        QVERIFY2(since.elapsed() < 1000, qPrintable(QString::number(since.elapsed())));
        QVERIFY(programending());
        QCOMPARE(boxes.count(), 0);
        forms::unload<endbackup>();
        forms::unload<main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        md().reset();
    }
};

QTEST_MAIN(exitanytimetest)
#include "exitanytime_test.moc"
