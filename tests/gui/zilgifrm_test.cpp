/*
 * Drives the diary window through its widgets and handlers and checks both what it shows and what
 * the database table ilgit then holds. Each test starts from the same three entries and a fixed
 * today, opens the window, and acts by key, button or direct handler call. Questions and notices
 * are answered by a scripted responder, which has to be told of a box before the step that raises
 * it. The picker's date, the list, the entry boxes and the save button's caption change by
 * different routes, and much of the checking is about which of them move together.
 */
#include "organizer/diary.h"
#include "organizer/gui/zilgifrm.h"
#include "organizerwindows.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/launcher.h"
#include "platform/sheet.h"
#include "support/datafolder.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace gildfern;
using organizerwindows::column;

namespace {

QDate d(const char* ymd) {
    return dates::fromymd(QString::fromLatin1(ymd));
}
// Looked up at each call, not kept, because init opens a new data folder for each test.
db::connection& master() {
    return md().masterconn;
}

} // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each one, so no test
// sees another's entries.
class zilgifrm_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

    zilgifrm& window() { return organizerwindows::showmodeless<zilgifrm>(); }

  private slots:
    void init() {
        data = std::make_unique<testkit::datafolder>();
        data->openmaster();
        clock::settoday(d("2002-04-05"));
        // The last argument is the weather, counted from 1, while the combo box counts from 0: the
        // 5 saved here is shown as index 4. Two entries fall in April and one on the last day of
        // March, so a list by month and a search across months give different rows.
        organizer::savediary(master(), d("2002-04-03"), "Rainy", "Heavy rain\r\nall day", 5);
        organizer::savediary(master(), d("2002-04-01"), "Fools", "", 2);
        organizer::savediary(master(), d("2002-03-31"), "March", "rain again", 4);
    }
    // The window is unloaded while its data folder still exists. The clock, the opener and the
    // calculator hook outlive a test object, so they are put back here; the hook set in
    // exportandcalculator refers to a local variable of that test and must not stay.
    void cleanup() {
        forms::unload<zilgifrm>();
        QCoreApplication::processEvents();
        clock::reset();
        sheet::setopener({});
        launcher::setcalculatorhook({});
        data.reset();
    }

    void opensontodaywithitsmonth() {
        zilgifrm& w = window();
        QCOMPARE(w.windowTitle(), QString("Diary"));
        QCOMPARE(w.DTPicker3->taken(), d("2002-04-05"));
        QCOMPARE(w.txt1->text(), QString());
        QCOMPARE(w.ImageCombo1->currentText(), QString(" Clear"));
        QCOMPARE(w.ImageCombo1->count(), 9);
        for (int i = 0; i < 9; ++i) // a picture per weather
            QVERIFY(!w.ImageCombo1->itemIcon(i).isNull());
        QCOMPARE(w.inputsave->text(), QString("Save(F5)"));
        QCOMPARE(w.Label2->text(), QString("2002 Apr's diary list"));
        // Newest day first, and 31 March is left out as it belongs to another month. Today has no
        // entry, so the title is empty and the button offers to save.
        QCOMPARE(column(w.flex, 1), QStringList({"4 3 (Wed)", "4 1 (Mon)"}));
        QCOMPARE(column(w.flex, 2), QStringList({"Rain", "Covered"}));
        QCOMPARE(w.flex->text(0, 1), QString("Date"));
        QCOMPARE(w.flex->row(), 0);
    }

    void savesasksbeforerewriting() {
        zilgifrm& w = window();
        testkit::scriptedresponder boxes;
        boxes.expect("Please enter the title!");
        QTest::keyClick(w.txt2, Qt::Key_F5);
        QCOMPARE(boxes.lasttext(), QString("Please enter the title!"));
        QCOMPARE(master().scalar("SELECT count(*) FROM ilgit WHERE iday = '2002-04-05'"), 0);

        QTest::keyClicks(w.txt1, "Picnic");
        QTest::keyClick(w.txt1, Qt::Key_Return);
        QVERIFY(w.txt2->hasFocus());
        // The last of the nine weathers: index 8 is stored as 9, which the check of nalssi below
        // relies on.
        w.ImageCombo1->setCurrentIndex(8);
        w.inputsave->click();
        QCOMPARE(boxes.count(), 1); // a new day: no question
        QCOMPARE(column(w.flex, 3).first(), QString("Picnic"));
        QCOMPARE(w.inputsave->text(), QString("Save(F5)")); // changes only with the date

        w.txt1->setText("Picnic 2");
        // The day has an entry now, so saving asks first. The expected text is only a part of the
        // box's text, which starts with the date. Cancel must leave the stored title as "Picnic";
        // OK rewrites the same row, so the count stays 1.
        boxes.expect("수정하시겠습니까?", msgbox::answer::cancel);
        w.insertdate();
        QCOMPARE(boxes.lasttitle(), QString("수정하기"));
        QCOMPARE(boxes.lasttext(), QString("날짜: 2002-04-05\n\n수정하시겠습니까?"));
        QCOMPARE(organizer::loaddiary(master(), d("2002-04-05"))->subname, QString("Picnic"));
        boxes.expect("수정하시겠습니까?", msgbox::answer::ok);
        w.insertdate();
        QCOMPARE(organizer::loaddiary(master(), d("2002-04-05"))->subname, QString("Picnic 2"));
        QCOMPARE(organizer::loaddiary(master(), d("2002-04-05"))->nalssi, 9);
        QCOMPARE(master().scalar("SELECT count(*) FROM ilgit WHERE iday = '2002-04-05'"), 1);
    }

    void stepsanddateclicks() {
        zilgifrm& w = window();
        w.Toolbar1_click(2); // previous day: still April
        QCOMPARE(w.DTPicker3->taken(), d("2002-04-04"));
        QCOMPARE(w.Label2->text(), QString("2002 Apr's diary list"));
        w.DTPicker3->setDate(d("2002-04-03")); // as the user changes it
        QCOMPARE(w.txt1->text(), QString("Rainy"));
        // Saved with a CR LF line break, read back from the text box with a plain LF.
        QCOMPARE(w.txt2->toPlainText(), QString("Heavy rain\nall day"));
        QCOMPARE(w.ImageCombo1->currentIndex(), 4);
        QCOMPARE(w.inputsave->text(), QString("Edit(F5)"));
        // The same day a month earlier, 3 April to 3 March. That day has no entry, so the caption
        // goes back from Edit to Save.
        w.Toolbar1_click(1); // previous month
        QCOMPARE(w.DTPicker3->taken(), d("2002-03-03"));
        QCOMPARE(w.Label2->text(), QString("2002 Mar's diary list"));
        QCOMPARE(column(w.flex, 3), QStringList({"March"}));
        QCOMPARE(w.inputsave->text(), QString("Save(F5)"));

        w.flex->setrow(1); // a row of the list: its day and entry, no date-change steps
        QCOMPARE(w.DTPicker3->taken(), d("2002-03-31"));
        QCOMPARE(w.txt1->text(), QString("March"));
        QCOMPARE(w.ImageCombo1->currentIndex(), 3);
        // An entry is shown, yet the caption stays as 3 March left it, because choosing a row
        // skips the steps of a date change.
        QCOMPARE(w.inputsave->text(), QString("Save(F5)"));
        // Back to the today set in init; a step of one month from 31 March would not give 5 April.
        w.Toolbar1_click(3);
        QCOMPARE(w.DTPicker3->taken(), d("2002-04-05"));
        QCOMPARE(w.Label2->text(), QString("2002 Apr's diary list"));
    }

    void searchesanddeletes() {
        zilgifrm& w = window();
        testkit::scriptedresponder boxes;
        // This choice looks in the text as well as the title, in either case: "RAIN" finds 31
        // March, titled "March", by its text "rain again". The rows come from two months, so their
        // dates carry the month's name.
        w.Combo2->setCurrentIndex(3);
        w.Combo2_click();
        w.Text1->setText("RAIN");
        QTest::keyClick(w.Text1, Qt::Key_Return);
        QCOMPARE(w.Label2->text(), QString("List of diary search result"));
        QCOMPARE(column(w.flex, 1), QStringList({"Apr 3 (Wed)", "Mar 31 (Sun)"}));
        w.Toolbar1_click(4); // a day of the same month keeps the search result
        QCOMPARE(w.Label2->text(), QString("List of diary search result"));

        // Row 2 is 31 March, and choosing it also moves the picker to March. After the cancelled
        // delete the row is still chosen, so the toolbar button asks about the same entry. Once it
        // is gone the search result gives way to March's list, which has only its header row left.
        w.flex->setrow(2);
        boxes.expect("Are you sure you want to delete?", msgbox::answer::cancel);
        QTest::keyClick(w.flex, Qt::Key_Delete);
        QCOMPARE(boxes.lasttitle(), QString("Delete"));
        QCOMPARE(boxes.lasttext(), QString("Date:Mar 31 (Sun)\n\nAre you sure you want to delete?"));
        boxes.expect("Are you sure you want to delete?", msgbox::answer::ok);
        w.Toolbar2_click(1);
        QCOMPARE(master().scalar("SELECT count(*) FROM ilgit WHERE iday = '2002-03-31'"), 0);
        QCOMPARE(w.Label2->text(), QString("2002 Mar's diary list")); // the picker's month
        QCOMPARE(w.flex->rows(), 1);
    }

    void afteradeletetheboxesareemptyforanewentry() {
        zilgifrm& w = window();
        testkit::scriptedresponder boxes;
        // The date is set before the row is chosen because only a date change turns the caption to
        // Edit; the row alone would leave it at Save.
        w.DTPicker3->setDate(d("2002-04-03"));
        w.flex->setrow(1); // the entry of 3 April, shown in the boxes
        QCOMPARE(w.txt1->text(), QString("Rainy"));
        QCOMPARE(w.inputsave->text(), QString("Edit(F5)"));
        boxes.expect("Are you sure you want to delete?", msgbox::answer::ok);
        w.Toolbar2_click(1);
        QCOMPARE(organizer::loaddiary(master(), d("2002-04-03")).has_value(), false);
        QCOMPARE(w.DTPicker3->taken(), d("2002-04-03"));
        QCOMPARE(w.txt1->text(), QString());
        QCOMPARE(w.txt2->toPlainText(), QString());
        QCOMPARE(w.ImageCombo1->currentIndex(), 0);
        QCOMPARE(w.inputsave->text(), QString("Save(F5)"));
        QCOMPARE(column(w.flex, 3), QStringList({"Fools"}));

        w.txt1->setText("New");
        w.insertdate(); // a new entry: no question
        // Still the one box of the delete: the day is free again, so saving adds an entry without
        // asking.
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(organizer::loaddiary(master(), d("2002-04-03"))->subname, QString("New"));
    }

    void exportandcalculator() {
        zilgifrm& w = window();
        testkit::recordingopener opener;
        testkit::scriptedresponder boxes;
        boxes.expect("Please save your Excel file first, then press OK!");
        w.Toolbar2_click(2);
        QCOMPARE(opener.opened.size(), 1);
        QCOMPARE(boxes.texts(), QStringList{"Please save your Excel file first, then press OK!"});
        int started = 0;
        // Stands in for starting the calculator: it counts the calls and returns true each time.
        launcher::setcalculatorhook([&] { return ++started > 0; });
        w.Toolbar2_click(3);
        QCOMPARE(started, 1);
    }

    // No responder is set up, as closing with unsaved text is expected to raise no question. The
    // typed text is dropped and the three entries of init remain.
    void esccloses() {
        zilgifrm& w = window();
        QTest::keyClicks(w.txt2, "unsaved");
        QTest::keyClick(w.txt2, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!forms::loaded<zilgifrm>());
        QCOMPARE(master().scalar("SELECT count(*) FROM ilgit"), 3);
    }
};

// The class with Q_OBJECT is defined in this source file, so moc's output has to be included after
// it.
QTEST_MAIN(zilgifrm_test)
#include "zilgifrm_test.moc"
