// Opening a book while another program holds a write transaction on it: at the start and at a
// switch the main window shows the book at once, without waiting for the lock; the upkeep the open
// owes (an older book gaining its kept totals, the keys noted to clear) is made once the book is
// free, with no box, and the figures are right meanwhile and after. Expects no message box.
#include "app/colours.h"
#include "app/datafiles.h"
#include "app/keptsums.h"
#include "app/md.h"
#include "books/codelist.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "shell/gui/frmLogin.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/keptcheck.h"
#include "support/otherprocess.h"
#include "support/scripted.h"

#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using namespace gildfern;

namespace {

QString bookfile(const char* file) {
    return datafiles::bookfile(md().programfolder, QString::fromLatin1(file));
}
QString key() {
    return md().databasekey();
}

// Sample (the default book, first) and Second, each with an item, every file open.
void twobooks(testkit::datafolder& data) {
    data.openall();
    colours::fillbasecolor();
    colours::loadcolorset(colours::colourset::general);
    md().vernum = "3.6";
    md().jangbuconn.exec(
        "INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2000-05-03', 'bread', 20000, '1a')");
    QVERIFY(QFile::copy(datafiles::templatefile(data.folder()), bookfile("master2")));
    {
        db::connection b;
        b.open(bookfile("master2"), key());
        b.exec("INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-05-04', 'pay', 90000, '0a')");
    }
    md().masterconn.exec("INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Second', 'master2', 2)");
    md().setupconn.exec("INSERT INTO setupval (s5, s6, s7) VALUES ('Home money', 0, 1)");
}

// A book as a file made before its totals were kept: without them, and with the keys of its last
// writes noted, which its open clears.
void makeolder(const QString& path) {
    db::connection b;
    b.open(path, key());
    listcodes::nameincomegroup(b); // as an earlier run left it: its load writes nothing else
    booktotals::ensurekeptsums(b);
    b.exec("UPDATE nayegtable SET Item = Item || '.'");
    b.script(
        "DROP TRIGGER nayegtable_sumadd; DROP TRIGGER nayegtable_sumdel; DROP TRIGGER nayegtable_sumupd; "
        "DROP TRIGGER nayegtable_sumrepl; DROP TRIGGER nayegtable_sumreplupd; "
        "DROP TABLE nayegdaysum; DROP TABLE nayegbooksum;");
    QVERIFY(!booktotals::haskeptsums(b));
    QVERIFY(b.scalar("SELECT count(*) FROM nayegkeywrites") > 0);
}

// What the window shows: the totals, the status bar and every cell of the grid.
QStringList shown(gildfern::main& m) {
    QStringList l{m.Label9->text(), m.yeartext1->text(), m.yeartext2->text(), m.yeartext3->text(),
                  m.SBarpanel1->text()};
    for (int r = 0; r < m.flex->rows(); ++r)
        for (int c = 0; c < m.flex->cols(); ++c)
            l << m.flex->text(r, c);
    return l;
}

// What a fill of the book as it is now shows.
QStringList fresh(gildfern::main& m) {
    m.displaygrid();
    m.finishpending();
    return shown(m);
}

// The other program's write, held open while the book opens.
const char* const heldinsert = "BEGIN IMMEDIATE; INSERT INTO nayegtable (iday, Item, suip, code) VALUES "
                               "('2000-05-06', 'held', 5000, '0a');";

} // namespace

class openbusy_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;
    std::unique_ptr<testkit::scriptedresponder> boxes;

    // Once the other program committed: the upkeep is made by the window's timer, the kept totals
    // equal the items, and the window shows the other program's write as a fill does.
    void afterrelease(gildfern::main& m, testkit::heldwrite& other) {
        QVERIFY(other.commit());
        QTRY_VERIFY_WITH_TIMEOUT(!md().tidyowed(), 10000);
        QVERIFY(booktotals::haskeptsums(md().jangbuconn));
        QCOMPARE(testkit::keptsumsmismatch(md().jangbuconn), std::string());
        QCOMPARE(md().jangbuconn.scalar("SELECT count(*) FROM nayegkeywrites"), 0);
        QTRY_VERIFY_WITH_TIMEOUT(shown(m).contains("held"), 10000);
        QCOMPARE(shown(m), fresh(m));
        QCOMPARE(boxes->count(), 0);
    }

  private slots:
    void initTestCase() { wire(); } // the windows reach the main window as in the program
    void init() {
        data = std::make_unique<testkit::datafolder>();
        boxes = std::make_unique<testkit::scriptedresponder>();
        clock::settoday(QDate(2000, 5, 10));
    }
    void cleanup() {
        forms::unload<gildfern::main>();
        forms::unload<frmLogin>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.reset();
        data.reset();
        clock::reset();
    }

    // The start: the password window's OK shows the main window with the first book, an older one.
    void start() {
        twobooks(*data);
        makeolder(bookfile("master"));
        md().reset(); // the login's load opens the files itself
        frmLogin& w = forms::get<frmLogin>();
        forms::showmodeless(w);
        w.waitkeys();
        QTest::keyClicks(w.txtPassword, "6045");
        testkit::heldwrite other(bookfile("master"), key(), heldinsert);
        QVERIFY(other.held());
        QElapsedTimer took;
        took.start();
        w.cmdOK_Click();
        const qint64 ms = took.elapsed();
        QVERIFY(forms::loaded<gildfern::main>());
        gildfern::main& m = forms::get<gildfern::main>();
        // A wait for the lock alone takes five seconds, the start of the window a fraction of one.
        QVERIFY2(ms < 3000, qPrintable(QString::number(ms) + " ms"));
        QCOMPARE(m.combojangbu->currentText(), QString("Sample"));
        QVERIFY(shown(m).contains("bread."));
        QVERIFY(md().tidyowed());
        QVERIFY(!booktotals::haskeptsums(md().jangbuconn)); // summed from the items meanwhile
        QCOMPARE(shown(m), fresh(m));
        afterrelease(m, other);
    }

    // A switch to an older book another program holds.
    void bookswitch() {
        twobooks(*data);
        makeolder(bookfile("master2"));
        gildfern::main& m = forms::get<gildfern::main>();
        forms::showmodeless(m);
        m.DTPicker2->setDate(QDate(2000, 5, 1));
        testkit::heldwrite other(bookfile("master2"), key(), heldinsert);
        QVERIFY(other.held());
        QElapsedTimer took;
        took.start();
        m.combojangbu->setCurrentIndex(1);
        emit m.combojangbu->activated(1); // chosen by the user
        const qint64 ms = took.elapsed();
        QVERIFY2(ms < 3000, qPrintable(QString::number(ms) + " ms"));
        QCOMPARE(m.combojangbu->currentText(), QString("Second"));
        QVERIFY(shown(m).contains("pay."));
        QVERIFY(md().tidyowed());
        QVERIFY(!booktotals::haskeptsums(md().jangbuconn));
        QCOMPARE(shown(m), fresh(m));
        afterrelease(m, other);
    }
};

QTEST_MAIN(openbusy_test)
#include "openbusy_test.moc"
