// The entry panel's checks come at F5, while the user is still at the item, also when another
// program holds the book and items handed over before wait for it: an item the checks refuse is
// told at once in the words and with the focus of a save made at once, stays in the boxes and is
// never handed over. Only the check of the code's sub list, which reads the book, waits for the
// item's turn when the book cannot even be read; the item is then given back when it is refused.
#include "app/colours.h"
#include "app/datafiles.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/lockholder.h"
#include "support/scripted.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using namespace gildfern;
using lock = testkit::lockholder;

namespace {

const QString nosublist = "Please fill in the Code List that is currently being used on the field!";

} // namespace

class entrychecks_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

  private slots:
    void initTestCase() { wire(); }
    void init() {
        clock::settoday(QDate(2000, 5, 10));
        data = std::make_unique<testkit::datafolder>();
        data->openall();
        colours::fillbasecolor();
        colours::loadcolorset(colours::colourset::general);
        md().vernum = "3.6";
        md().autocodeview = 0;
        md().jangbuconn.exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('1', 'Living')");
        md().jangbuconn.exec("INSERT INTO codesub (code, CodeName) VALUES ('1a', 'Food')");
        md().setupconn.exec("INSERT INTO setupval (s5, s6, s7) VALUES ('Home money', 0, 1)");
    }
    void cleanup() {
        forms::unload<gildfern::main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        data.reset();
        clock::reset();
    }

    void refusedatf5_data() {
        QTest::addColumn<bool>("behind");     // typed behind an item that waits for the book
        QTest::addColumn<bool>("readerstoo"); // the other program holds reads off too
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("expense");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("told"); // at F5; empty: handed over, told at its turn
        QTest::addColumn<int>("focus");    // the box the refusal puts the cursor in: Item 0 .. Code 3
        const QString item = "Please fill in the Item field!", numbers = "Please use numbers only!";
        for (const bool readerstoo : {false, true}) {
            const QString how = readerstoo ? ", reads held too" : ", reads go on";
            QTest::newRow(qPrintable("behind, empty Item" + how)) << true << readerstoo << ""
                                                                  << "4"
                                                                  << "1a" << item << 0;
            QTest::newRow(qPrintable("behind, lone +" + how)) << true << readerstoo << "tea"
                                                              << "+"
                                                              << "1a" << numbers << 2;
            QTest::newRow(qPrintable("behind, no such sub list" + how))
                << true << readerstoo << "tea"
                << "4"
                << "1z" << (readerstoo ? QString() : nosublist) << 3;
            QTest::newRow(qPrintable("first, lone +" + how)) << false << readerstoo << "tea"
                                                             << "+"
                                                             << "1a" << numbers << 2;
        }
    }
    void refusedatf5() {
        QFETCH(bool, behind);
        QFETCH(bool, readerstoo);
        QFETCH(QString, item);
        QFETCH(QString, expense);
        QFETCH(QString, code);
        QFETCH(QString, told);
        QFETCH(int, focus);
        gildfern::main& m = forms::get<gildfern::main>();
        forms::showmodeless(m);
        QVERIFY(QTest::qWaitForWindowActive(&m));
        m.DTPicker1->setDate(QDate(2000, 5, 9));
        QLineEdit* const boxes[] = {m.Text1, m.Text2, m.Text3, m.Text4};
        const auto typed = [&] {
            return QStringList{m.Text1->text(), m.Text2->text(), m.Text3->text(), m.Text4->text()};
        };
        const auto note = [&] { return m.findChild<QLabel*>("savingnote"); };
        const auto count = [&](const QString& what) {
            db::connection b;
            b.open(md().jangbuconn.path(), md().databasekey());
            return b.scalar("SELECT count(*) FROM nayegtable WHERE Item = ?", what);
        };
        testkit::scriptedresponder said;
        const testkit::shortbusy patient(30000); // the items wait as long as the test holds the book
        auto held = std::make_unique<lock>(md().jangbuconn.path(), md().databasekey(),
                                           readerstoo ? lock::kind::all : lock::kind::writers);
        if (behind) {
            QTest::keyClicks(m.Text1, "milk");
            QTest::keyClicks(m.Text3, "3");
            QTest::keyClicks(m.Text4, "1a");
            QTest::keyClick(m.Text1, Qt::Key_F5);
            QCOMPARE(typed(), (QStringList{"", "", "", ""})); // handed over
            QVERIFY(note()->isVisible());
        }
        m.Text1->setText(item);
        m.Text3->setText(expense);
        m.Text4->setText(code);
        if (!told.isEmpty()) said.expect(told);
        QTest::keyClick(m.Text1, Qt::Key_F5);
        if (!told.isEmpty()) {
            QCOMPARE(said.texts(), QStringList{told});
            QCOMPARE(typed(), (QStringList{item, "", expense, code})); // still the user's
            QCOMPARE(QApplication::focusWidget(), boxes[focus]);
            QCOMPARE(note()->isVisible(), behind);
            if (behind) QVERIFY(!note()->toolTip().contains("2 items")); // the waiting one alone
        } else {
            QCOMPARE(typed(), (QStringList{"", "", "", ""}));
            QVERIFY(note()->toolTip().contains("2 items"));
            said.expect("was not saved: " + nosublist);
        }
        held.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!note()->isVisible(), 10000);
        QCOMPARE(count("milk"), behind ? 1 : 0);
        QCOMPARE(count(item), 0);
        // Told once, at F5 or at its turn (given back then), and in the boxes for the user to mend.
        QCOMPARE(said.count(), 1);
        QCOMPARE(typed(), (QStringList{item, "", expense, code}));
    }
};

QTEST_MAIN(entrychecks_test)
#include "entrychecks_test.moc"
