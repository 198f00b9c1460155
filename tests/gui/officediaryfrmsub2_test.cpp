/*
 * Checks the window that keeps the memday entries: adding, editing, deleting, exporting, and
 * refreshing the calendar when it closes. Each test gets a new data folder with today fixed at
 * 2024-04-10 and calls the window's handlers directly or sends it keys, without a blocking show.
 * Message boxes are answered by a scripted responder, so the expected text has to be queued before
 * the action that raises the box. One form serves both adding and editing, and gieditmode tells
 * which of the two a save does.
 */
#include "app/colours.h"
#include "calendar/gui/officediaryfrm.h"
#include "calendar/gui/officediaryfrmsub2.h"
#include "platform/clock.h"
#include "platform/gui/flexgrid.h"
#include "platform/launcher.h"
#include "support/datafolder.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

using namespace gildfern;

namespace {

QDate d(const char* ymd) {
    return QDate::fromString(QString::fromLatin1(ymd), Qt::ISODate);
}

QStringList rowtexts(flexgrid* g, int row) {
    QStringList t;
    for (int c = 0; c < g->cols(); ++c)
        t << g->text(row, c);
    return t;
}

} // namespace

class officediaryfrmsub2_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

    // Activation is called by hand because the window is not shown; rows a test inserts before
    // this call are in the list it gets.
    officediaryfrmsub2& open() {
        officediaryfrmsub2& w = forms::get<officediaryfrmsub2>();
        w.activation();
        return w;
    }

  private slots:
    void init() {
        data = std::make_unique<testkit::datafolder>();
        data->openmaster();
        colours::fillbasecolor();
        clock::settoday(d("2024-04-10"));
    }
    void cleanup() {
        forms::unload<officediaryfrmsub2>();
        forms::unload<officediaryfrm>();
        clock::reset();
        data.reset();
    }

    void addseveralinarow() {
        testkit::scriptedresponder boxes;
        officediaryfrmsub2& w = open();
        QCOMPARE(w.flex->rows(), 1);
        QCOMPARE(w.Frame1->title(), QString("Add"));
        QCOMPARE(w.Text2->text(), QString("2024"));
        QVERIFY(!w.Text2->isEnabled());
        // The combo indexes start at 0, so 10 April is month index 3 and day index 9.
        QCOMPARE(w.Combo1->currentIndex(), 3);
        QCOMPARE(w.Combo2->currentIndex(), 9);

        w.Text1->setText("   ");
        boxes.expect("Please enter the title!");
        w.inputsave_click();
        QCOMPARE(boxes.lasttext(), QString("Please enter the title!"));

        QTest::mouseClick(w.Check1, Qt::LeftButton); // a year of its own
        QVERIFY(w.Text2->isEnabled());
        w.Text2->setText("202");
        w.Text1->setText("Trip");
        boxes.expect("Year should be 4 characters!");
        w.inputsave_click();
        QCOMPARE(boxes.lasttext(), QString("Year should be 4 characters!"));
        // This box comes from the text change itself, not from the save, so it is queued before
        // setText. The handler also empties the field, which is why a full year is typed again.
        boxes.expect("Please use numbers only!");
        w.Text2->setText("20a");
        QCOMPARE(boxes.lasttext(), QString("Please use numbers only!"));
        QCOMPARE(w.Text2->text(), QString());
        w.Text2->setText("2025");
        w.op2->setChecked(true);
        w.inputsave_click();
        // A save clears only the title. The year 2025 and the op2 choice stay, and the second
        // entry below is stored with both without setting them again.
        QCOMPARE(w.Text1->text(), QString());
        w.Text1->setText(" Mom's day");
        w.Combo2->setCurrentIndex(30); // 31 April
        w.inputsave_click();
        QCOMPARE(w.flex->rows(), 3);
        QCOMPARE(rowtexts(w.flex, 1), QStringList({"1", "Trip", "0410", "2025", "Holiday"}));
        // The title keeps its leading space and its apostrophe, and the day is stored as picked,
        // with no check against the length of the month.
        QCOMPARE(rowtexts(w.flex, 2), QStringList({"2", " Mom's day", "0431", "2025", "Holiday"}));
        QCOMPARE(boxes.count(), 3);
    }

    void edittoggleanddelete() {
        md().masterconn.exec(
            "INSERT INTO memday (num, subname, iday, yundo, yangum, phyung) VALUES "
            "(40000, 'One', '1225', 'rep', 'plus', 'gong'), (40007, 'Two', '0101', '2023', 'plus', 'pday')");
        testkit::scriptedresponder boxes;
        officediaryfrmsub2& w = open();
        // The rows are numbered 1 and 2 in the list whatever their stored num, here 40000 and
        // 40007; the delete box further down shows the list number too.
        w.flex->setcurrent(2, 1);
        QTest::keyClick(w.flex, Qt::Key_Return);
        QCOMPARE(w.gieditmode, 1);
        QCOMPARE(w.Frame1->title(), QString("Edit"));
        QCOMPARE(w.Text1->text(), QString("Two"));
        QVERIFY(!w.Check1->isChecked());
        QCOMPARE(w.Text2->text(), QString("2023"));
        QCOMPARE(w.Combo1->currentIndex(), 0);
        QVERIFY(w.op1->isChecked());
        w.Text1->setText("Two!");
        w.flex->setcurrent(1, 1); // another row selected: the save keeps to the loaded one
        w.inputsave_click();
        QCOMPARE(w.gieditmode, 0);
        QCOMPARE(w.flex->text(1, 1), QString("One"));
        QCOMPARE(w.flex->text(2, 1), QString("Two!"));

        w.flex->setcurrent(1, 1);
        w.edittoggle();
        w.edittoggle(); // back to add mode without saving
        QCOMPARE(w.Frame1->title(), QString("Add"));
        QCOMPARE(w.Text1->text(), QString());

        w.edittoggle();
        // The queued text need only be part of the box's text, which also names the entry. The
        // full wording is compared afterwards through lasttext.
        boxes.expect("Are you sure you want to delete?", msgbox::answer::cancel);
        QTest::keyClick(w.flex, Qt::Key_Delete);
        // Asking to delete leaves edit mode even when the answer is cancel, while the entry itself
        // stays.
        QCOMPARE(w.gieditmode, 0);
        QCOMPARE(boxes.lasttitle(), QString("Delete"));
        QCOMPARE(boxes.lasttext(),
                 QString::fromUtf8("Num:1\n\n기념일 제목: One\n\nAre you sure you want to delete?"));
        QCOMPARE(w.flex->rows(), 3);
        // With no answer given the responder accepts, so this time the row goes and the remaining
        // entry is renumbered from 2 to 1.
        boxes.expect("Are you sure you want to delete?");
        w.Toolbar1_click(1);
        QCOMPARE(w.flex->rows(), 2);
        QCOMPARE(rowtexts(w.flex, 1), QStringList({"1", "Two!", "0101", "2023", "Weekday"}));
    }

    void emptylistbuttonsdonothingbutcalc() {
        int started = 0;
        launcher::setcalculatorhook([&] {
            ++started;
            return true;
        });
        testkit::scriptedresponder boxes;
        officediaryfrmsub2& w = open();
        // With only the header row there is no entry to work on, so delete (1) and export (3) must
        // return before they raise a box.
        for (int b = 1; b <= 3; ++b)
            w.Toolbar1_click(b);
        w.edittoggle();
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(w.gieditmode, 0);
        w.Toolbar1_click(4);
        QCOMPARE(started, 1);
        // The hook refers to the local counter, so it must be gone before this function returns.
        launcher::setcalculatorhook({});
    }

    void exportandclosingredrawsthecalendar() {
        md().masterconn.exec("INSERT INTO memday (subname, iday, yundo, yangum, phyung) VALUES "
                             "('Day', '0105', 'rep', 'plus', 'pday')");
        testkit::recordingopener opener;
        testkit::scriptedresponder boxes;
        officediaryfrmsub2& w = open();
        w.flex->setcurrent(1, 1);
        boxes.expect("Please save your Excel file first, then press OK!");
        w.Toolbar1_click(3);
        QCOMPARE(opener.opened.size(), 1);
        const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
        QVERIFY2(s.failure.isEmpty(), qPrintable(s.failure));
        // The first entry is on sheet row 3. The date keeps its leading zero, which a numeric cell
        // would lose, and the stored 'rep' is written out as Repeat.
        QCOMPARE(s.cell("C3")["value"].toString(), QString("0105"));
        QCOMPARE(s.cell("D3")["value"].toString(), QString("Repeat"));

        // The calendar is loaded before 'Later' is inserted, so the name can reach its cell only
        // if closing this window refreshes the calendar.
        officediaryfrm& cal = forms::get<officediaryfrm>();
        md().masterconn.exec("INSERT INTO memday (subname, iday, yundo, yangum, phyung) VALUES "
                             "('Later', '0410', 'rep', 'plus', 'pday')");
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!forms::loaded<officediaryfrmsub2>());
        // 10 April 2024 is the Wednesday of the month's second week row. The memday names are at
        // index 1 of the cell's lines, just above the memo.
        QCOMPARE(cal.flex->text(2, 4).split('\n').value(1), QString("Later"));
    }
};

QTEST_MAIN(officediaryfrmsub2_test)
#include "officediaryfrmsub2_test.moc"
