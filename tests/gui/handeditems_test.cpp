// The items handed over with F5 while another program holds the account book: whatever the user
// answers and whatever path leaves the book, no item is lost and none is saved twice. Those whose
// wait ran out come back into the empty boxes one at a time, each told once; every path that opens,
// reopens or initialises a book waits for them first; the session's end keeps what is still held
// in the data folder, and the next start gives it back.
#include "app/colours.h"
#include "app/datafiles.h"
#include "books/gui/jangbufrm.h"
#include "ledger/keptitems.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "shell/gui/main.h"
#include "shell/gui/sessionend.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/lockholder.h"
#include "support/scripted.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace gildfern;
using lock = testkit::lockholder;

namespace {

QString bookfile(const char* file) {
    return datafiles::bookfile(md().programfolder, QString::fromLatin1(file));
}
QString key() {
    return md().databasekey();
}

// The open settings every test starts from: Sample (open) and Second, the list code 1a in Sample.
void settings() {
    colours::fillbasecolor();
    colours::loadcolorset(colours::colourset::general);
    md().vernum = "3.6";
    md().autocodeview = 0;
}

void twobooks(testkit::datafolder& data) {
    data.openall();
    settings();
    md().jangbuconn.exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('1', 'Living')");
    md().jangbuconn.exec("INSERT INTO codesub (code, CodeName) VALUES ('1a', 'Food')");
    QVERIFY(QFile::copy(datafiles::templatefile(data.folder()), bookfile("master2")));
    {
        db::connection b;
        b.open(bookfile("master2"), key());
        b.exec("INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-05-04', 'pay', 90000, '0a')");
    }
    md().masterconn.exec("INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Second', 'master2', 2)");
    md().setupconn.exec("INSERT INTO setupval (s5, s6, s7) VALUES ('Home money', 0, 1)");
}

qint64 count(const char* file, const QString& item) {
    db::connection b;
    b.open(bookfile(file), key());
    return b.scalar("SELECT count(*) FROM nayegtable WHERE Item = ?", item);
}

// The item as the boxes and the telling name it.
QString words(const QString& item, int amount) {
    return QStringLiteral("2000-05-09, \"%1\", expense %2, list code 1a").arg(item).arg(amount);
}

const QString backinboxes = "\n\nIts values are back in the boxes: press F5 to save it.";

} // namespace

class handeditems_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;
    std::unique_ptr<testkit::scriptedresponder> boxes;
    std::unique_ptr<testkit::shortbusy> quick;

    gildfern::main& shown() {
        gildfern::main& m = forms::get<gildfern::main>();
        m.show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(&m)); }();
        m.DTPicker1->setDate(QDate(2000, 5, 9));
        return m;
    }
    // Types an item and hands it over with F5.
    static void typeandsave(gildfern::main& m, const QString& item, int amount) {
        m.Text1->setText(item);
        m.Text3->setText(QString::number(amount));
        m.Text4->setText("1a");
        QTest::keyClick(m.Text1, Qt::Key_F5);
    }
    static QStringList typed(const gildfern::main& m) {
        return {m.Text1->text(), m.Text2->text(), m.Text3->text(), m.Text4->text()};
    }
    static QLabel* note(const gildfern::main& m) { return m.findChild<QLabel*>("savingnote"); }

  private slots:
    void initTestCase() { wire(); }
    void init() {
        quick = std::make_unique<testkit::shortbusy>(1500); // each item's wait for the book
        data = std::make_unique<testkit::datafolder>();
        boxes = std::make_unique<testkit::scriptedresponder>();
        clock::settoday(QDate(2000, 5, 10));
    }
    void cleanup() {
        forms::unload<jangbufrm>();
        forms::unload<gildfern::main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.reset();
        data.reset();
        quick.reset();
        clock::reset();
    }

    // Two and three items whose wait ran out, each telling answered in every way a box can be left
    // (its button, Esc, its close): they come back into the empty boxes one at a time, in their
    // order, each told once, and the F5s that follow save each of them once. The first F5 still
    // meets the lock: that item is handed over again and the next one comes back.
    void itemspastthewait_data() {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("answered");
        const std::pair<const char*, msgbox::answer> answers[] = {{"OK", msgbox::answer::ok},
                                                                  {"Esc or close", msgbox::answer::cancel},
                                                                  {"No", msgbox::answer::no},
                                                                  {"Yes", msgbox::answer::yes}};
        for (const int n : {2, 3})
            for (const auto& [name, a] : answers)
                QTest::newRow(qPrintable(QString("%1 items, %2").arg(n).arg(name))) << n << int(a);
    }
    void itemspastthewait() {
        QFETCH(int, items);
        QFETCH(int, answered);
        const auto answer = msgbox::answer(answered);
        twobooks(*data);
        gildfern::main& m = shown();
        const QStringList names = QStringList{"milk", "bread", "eggs"}.mid(0, items);
        auto held = std::make_unique<lock>(bookfile("master"), key(), lock::kind::writers);
        for (int k = 0; k < items; ++k)
            typeandsave(m, names[k], k + 1);
        QCOMPARE(typed(m), (QStringList{"", "", "", ""}));
        // Each told once, in order, as it comes back.
        for (int k = 0; k < items; ++k)
            boxes->expect("The item " + words(names[k], k + 1) + " was not saved.", answer);
        QTRY_COMPARE_WITH_TIMEOUT(typed(m), (QStringList{"milk", "", "1", "1a"}), 20000);
        QCOMPARE(boxes->count(), 1);
        QVERIFY(boxes->lasttext().endsWith(backinboxes));
        // The others, in view, until every wait is over.
        QTRY_VERIFY_WITH_TIMEOUT(note(m)->toolTip().contains("comes back into the boxes once they are empty"),
                                 20000);
        QVERIFY(note(m)->isVisible());
        QVERIFY(note(m)->toolTip().contains(words("bread", 2)));
        QCOMPARE(boxes->count(), 1);
        // F5 while the book is still locked: milk is handed over again, bread comes back.
        QTest::keyClick(m.Text1, Qt::Key_F5);
        QCOMPARE(typed(m), (QStringList{"bread", "", "2", "1a"}));
        QCOMPARE(boxes->count(), 2);
        held.reset();
        for (int k = 1; k < items; ++k) {
            QCOMPARE(m.Text1->text(), names[k]);
            QTest::keyClick(m.Text1, Qt::Key_F5);
        }
        QTRY_COMPARE_WITH_TIMEOUT(count("master", "milk"), 1, 20000);
        QTRY_VERIFY(!note(m)->isVisible());
        for (const QString& n : names)
            QCOMPARE(count("master", n), 1);
        QCOMPARE(typed(m), (QStringList{"", "", "", ""}));
        QCOMPARE(boxes->count(), items);
    }

    // The account-book window's Initialize while an item waits: the item lands in the book it was
    // typed for before any book is reopened; past its wait the Initialize is called off, the item
    // back in the boxes, and a later F5 saves it there once.
    void initializeduringawait_data() {
        QTest::addColumn<bool>("letsgo");
        QTest::newRow("the book freed during the wait") << true;
        QTest::newRow("past the wait") << false;
    }
    void initializeduringawait() {
        QFETCH(bool, letsgo);
        if (letsgo) quick = std::make_unique<testkit::shortbusy>(30000);
        twobooks(*data);
        gildfern::main& m = shown();
        auto held = std::make_unique<lock>(bookfile("master"), key(), lock::kind::writers);
        typeandsave(m, "milk", 3);
        QVERIFY(note(m)->isVisible());
        jangbufrm& w = forms::get<jangbufrm>();
        w.activation();
        w.janglist->setCurrentRow(1);
        boxes->expect("Are you sure you want to delete all data of [Second]?", msgbox::answer::ok);
        if (letsgo)
            QTimer::singleShot(300, [&] { held.reset(); });
        else
            boxes->expect("The item " + words("milk", 3) + " was not saved.");
        w.janginit->click();
        if (letsgo) {
            QCOMPARE(count("master", "milk"), 1);
            QCOMPARE(count("master2", "pay"), 0); // initialised after the item landed
        } else {
            QCOMPARE(count("master2", "pay"), 1); // called off
            QCOMPARE(typed(m), (QStringList{"milk", "", "3", "1a"}));
            QCOMPARE(md().jangbuconn.path(), bookfile("master"));
            held.reset();
            QTest::keyClick(m.Text1, Qt::Key_F5);
            QCOMPARE(count("master", "milk"), 1);
        }
        QCOMPARE(count("master2", "milk"), 0);
        QCOMPARE(md().jangbuconn.path(), bookfile("master"));
    }

    // The session ends (SIGTERM) while a switch waits for an item: the ending runs once the wait
    // is over, and the switch opens no book after it.
    void sessionendduringaswitch() {
        quick = std::make_unique<testkit::shortbusy>(30000);
        twobooks(*data);
        gildfern::main& m = shown();
        auto held = std::make_unique<lock>(bookfile("master"), key(), lock::kind::writers);
        typeandsave(m, "milk", 3);
        bool heardinwait = false;
        QTimer::singleShot(200, [&] {
            heardinwait = m.isVisible();
            sessionended(); // as the signal's call runs it, inside the switch's wait
            QTimer::singleShot(200, [&] { held.reset(); });
        });
        bool ended = false;
        try {
            m.combojangbu->setCurrentIndex(1);
            m.combojangbu_click();
        } catch (const programended&) {
            ended = true;
        }
        QVERIFY(heardinwait);
        QVERIFY(ended);
        QCOMPARE(count("master", "milk"), 1);
        QVERIFY(!md().jangbuconn.isopen() || md().jangbuconn.path() != bookfile("master2"));
        QVERIFY(!md().switchjangbu(1, QString())); // the ending has begun: no book opens
        QVERIFY(!md().jangbuconn.isopen());
    }

    // The session ends with items still held (one waiting past its wait, one back in the boxes):
    // they are kept in the data folder where only this user can read them, and the next start gives
    // them back one at a time, named, to be saved once each.
    void keptatthesessionsend() {
        twobooks(*data);
        gildfern::main& m = shown();
        auto held = std::make_unique<lock>(bookfile("master"), key(), lock::kind::writers);
        typeandsave(m, "milk", 3);
        typeandsave(m, "bread", 4);
        boxes->expect("The item " + words("milk", 3) + " was not saved.");
        QTRY_COMPARE_WITH_TIMEOUT(m.Text1->text(), QString("milk"), 20000);
        m.Text3->setText("5"); // corrected in the boxes: kept as it reads now
        bool ended = false;
        try {
            sessionended(); // no box may come
        } catch (const programended&) {
            ended = true;
        }
        QVERIFY(ended);
        held.reset();
        const QString file = ledger::keptitems::file(data->data());
        QVERIFY(QFileInfo(file).isFile());
        QCOMPARE(QFileInfo(file).permissions() &
                     ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFileDevice::Permissions());
        QCOMPARE(count("master", "milk") + count("master", "bread"), 0);

        // The next start.
        forms::unload<gildfern::main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        md().reset();
        data->openall();
        settings();
        const QString last = " was not saved.\n\nGildfern ended before it could be saved." + backinboxes;
        boxes->expect("The item " + words("milk", 5) + last);
        boxes->expect("The item " + words("bread", 4) + last);
        gildfern::main& again = shown();
        QTRY_COMPARE(typed(again), (QStringList{"milk", "", "5", "1a"}));
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(note(again)->toolTip().contains(words("bread", 4)));
        QTest::keyClick(again.Text1, Qt::Key_F5);
        QCOMPARE(typed(again), (QStringList{"bread", "", "4", "1a"}));
        QTest::keyClick(again.Text1, Qt::Key_F5);
        QCOMPARE(count("master", "milk"), 1);
        QCOMPARE(count("master", "bread"), 1);
        QCOMPARE(boxes->count(), 3);
        QVERIFY(!note(again)->isVisible());
    }
};

QTEST_MAIN(handeditems_test)
#include "handeditems_test.moc"
