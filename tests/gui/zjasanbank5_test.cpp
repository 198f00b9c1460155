// The bank transaction search and its date boxes: with "Include date" unticked the boxes are not
// read, so a text in one that gives no date stops no search; a date typed into a box ticks
// nothing, and closing a box's drop-down calendar ticks "Include date".
//
// Boxes expected: the refusal of a typed text, where a test leaves the box or ticks the dates.
#include "assets/gui/zjasanbank5.h"
#include "assets/gui/zjasanfrm.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/scripted.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace gildfern;

namespace {

// The payees listed, in the order listed, the total row's caption last.
QStringList payees(const flexgrid* g) {
    QStringList l;
    for (int r = 1; r < g->rows(); ++r)
        l << g->text(r, 2);
    return l;
}

} // namespace

class zjasanbank5_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;
    std::unique_ptr<testkit::scriptedresponder> boxes;

    // The window as the register opens it, with "Rent" searched for: the dates it shows are the
    // first of May 2024 to today, 6 May.
    zjasanbank5& open() {
        zjasanbank5& w = forms::get<zjasanbank5>();
        w.show();
        w.activation();
        [&] { QVERIFY(QTest::qWaitForWindowActive(&w)); }();
        w.searchtxt->setText(QStringLiteral("Rent"));
        return w;
    }

  private slots:
    void initTestCase() { wire(); } // the windows reach the main window as in the program
    void init() {
        data = std::make_unique<testkit::datafolder>();
        data->openall();
        boxes = std::make_unique<testkit::scriptedresponder>();
        md().moneyformat = QStringLiteral("###,###,###,##0");
        clock::settoday(QDate(2024, 5, 6));
        md().setupconn.exec("INSERT INTO bankinfo (num, isuse, bankname, tongname, Name, accountnum) VALUES "
                            "(1, 0, 'B', 'A', 'K', '1')");
        // One in the dates the boxes show, one before them.
        md().setupconn.exec("INSERT INTO banktable (banknum, guraday, Item, inmoney, outmoney) VALUES "
                            "(1, '2024-04-10', 'Rent April', NULL, 500000), "
                            "(1, '2024-05-03', 'Rent May', NULL, 500000)");
    }
    void cleanup() {
        forms::unload<zjasanbank5>();
        forms::unload<zjasanfrm>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.reset();
        data.reset();
        clock::reset();
    }

    // With "Include date" unticked, a text in a date box that gives no date, told already or not,
    // stops no search: both items are listed. Ticked, the box is read and tells it.
    void uncheckeddatesarenotread_data() {
        QTest::addColumn<int>("picker");  // 1 or 2
        QTest::addColumn<bool>("left");   // the box left (and told) before the search
        QTest::addColumn<bool>("button"); // the search button, else F5 in the box
        QTest::newRow("starting date, F5") << 1 << false << false;
        QTest::newRow("starting date told, button") << 1 << true << true;
        QTest::newRow("ending date, button") << 2 << false << true;
        QTest::newRow("ending date told, F5") << 2 << true << false;
    }
    void uncheckeddatesarenotread() {
        QFETCH(int, picker);
        QFETCH(bool, left);
        QFETCH(bool, button);
        zjasanbank5& w = open();
        QVERIFY(!w.chdate->isChecked());
        datebox* p = picker == 1 ? w.Picker1 : w.Picker2;
        QLineEdit* text = p->findChild<QLineEdit*>();
        const QString told = "2024-02-30 is not a date: 2024-02 has 29 days.";
        p->setFocus();
        QTest::keyClicks(p, "2024-02-30");
        if (left) {
            boxes->expect(told);
            QTest::keyClick(p, Qt::Key_Tab);
            QCOMPARE(boxes->count(), 1);
        }
        if (button)
            w.Command1->click();
        else
            QTest::keyClick(p, Qt::Key_F5);
        QCOMPARE(boxes->count(), left ? 1 : 0);
        QCOMPARE(payees(w.flex), QStringList({"Rent April", "Rent May", "Total amount"}));
        QVERIFY(!w.chdate->isChecked());
        QCOMPARE(text->text(), QString("2024-02-30")); // still there for correction

        // Ticked, the box is read: told, and the list stays.
        w.chdate->setChecked(true);
        boxes->expect(told);
        w.Command1->click();
        QCOMPARE(boxes->count(), left ? 2 : 1);
        QVERIFY(p->hasFocus());
        QCOMPARE(payees(w.flex), QStringList({"Rent April", "Rent May", "Total amount"}));
    }

    // A date typed ticks nothing, whether the search takes it or the box is left; closing the
    // drop-down calendar ticks "Include date", and the search then keeps to the dates.
    void typeddateticksnothing() {
        zjasanbank5& w = open();
        w.Picker1->setFocus();
        QTest::keyClicks(w.Picker1, "2024-05-02"); // taken as its eighth digit comes in
        QCOMPARE(w.Picker1->taken(), QDate(2024, 5, 2));
        QTest::keyClick(w.Picker1, Qt::Key_F5);
        QVERIFY(!w.chdate->isChecked());
        QCOMPARE(payees(w.flex), QStringList({"Rent April", "Rent May", "Total amount"}));

        w.Picker2->setFocus();
        QTest::keyClicks(w.Picker2, "2024-5-31");
        QTest::keyClick(w.Picker2, Qt::Key_Tab); // taken as the box is left
        QCOMPARE(w.Picker2->taken(), QDate(2024, 5, 31));
        QVERIFY(!w.chdate->isChecked());
        w.Command1->click();
        QCOMPARE(payees(w.flex), QStringList({"Rent April", "Rent May", "Total amount"}));
        QCOMPARE(boxes->count(), 0);

        QWidget* popup = w.Picker1->calendarWidget()->window();
        popup->show();
        popup->hide();
        QVERIFY(w.chdate->isChecked());
        w.Command1->click();
        QCOMPARE(payees(w.flex), QStringList({"Rent May", "Total amount"}));
        QCOMPARE(boxes->count(), 0);
    }
};

QTEST_MAIN(zjasanbank5_test)
#include "zjasanbank5_test.moc"
