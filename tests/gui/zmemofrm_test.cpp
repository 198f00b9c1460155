/*
 * Drives the memo window through its keys, buttons and toolbar numbers, and checks the list, the
 * entry boxes and the memot table. Every test starts with two seeded memos and a clock fixed after
 * both, so order, numbering and time stamps are known. The same two boxes serve for adding and
 * editing; editmoe is 0 while adding, and several tests check the way back to that state.
 * Confirmation questions are answered by a responder that is primed before the action.
 */
#include "organizer/gui/zmemofrm.h"
#include "organizer/notepad.h"
#include "organizerwindows.h"
#include "platform/clock.h"
#include "platform/gui/flexgrid.h"
#include "platform/sheet.h"
#include "support/datafolder.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace gildfern;
using organizerwindows::column;

namespace {

db::connection& master() {
    return md().masterconn;
}
// A text that does not match the pattern gives an invalid time instead of an error.
QDateTime at(const char* when) {
    return QDateTime::fromString(QString::fromLatin1(when), QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

class zmemofrm_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

    // Shown modeless, so the call returns and the test can go on to send keys. The memos must be
    // seeded by then, since tests read the list straight away.
    zmemofrm& window() { return organizerwindows::showmodeless<zmemofrm>(); }

  private slots:
    void init() {
        data = std::make_unique<testkit::datafolder>();
        data->openmaster();
        // Memos added or edited in a test get this time, shown as "03-06-04 14:05 (Wed)".
        clock::set(at("2003-06-04 14:05"));
        // Key 0 makes savememo add a new row. The body uses \r\n, the form in which line breaks
        // are stored.
        organizer::savememo(master(), 0, "Shopping", "milk\r\neggs", at("2003-06-01 09:00"));
        organizer::savememo(master(), 0, "Call", "", at("2003-06-02 10:30"));
    }
    void cleanup() {
        forms::unload<zmemofrm>();
        QCoreApplication::processEvents();
        clock::reset();
        sheet::setopener({});
        data.reset();
    }

    void listsnewestfirstinaddmode() {
        zmemofrm& w = window();
        QCOMPARE(w.windowTitle(), QString("Memo"));
        QCOMPARE(w.Frame1->title(), QString("Add memo"));
        QCOMPARE(w.inputsave->text(), QString("Add(F5)"));
        QCOMPARE(column(w.flex, 2), QStringList({"Call", "Shopping"}));
        // Column 1 is the position in the list and not the key: Call was saved second but is shown
        // as 1.
        QCOMPARE(column(w.flex, 1), QStringList({"1", "2"}));
        QCOMPARE(w.flex->text(1, 3), QString("03-06-02 10:30 (Mon)"));
        QCOMPARE(w.flex->row(), 0);
        QVERIFY(w.txt1->hasFocus());
        w.Toolbar1_click(2); // no row: nothing
        QCOMPARE(w.editmoe, 0);
    }

    void addsafterconfirmation() {
        zmemofrm& w = window();
        testkit::scriptedresponder boxes;
        boxes.expect("Please enter the title field!");
        // F5 does the same as the save button. With an empty title it stops at the message, before
        // the question is reached.
        QTest::keyClick(w.txt1, Qt::Key_F5);
        QCOMPARE(boxes.lasttext(), QString("Please enter the title field!"));
        QTest::keyClicks(w.txt1, "New");
        // Return moves on from the title to the text box, but inside the text box it starts a new
        // line.
        QTest::keyClick(w.txt1, Qt::Key_Return);
        QVERIFY(w.txt2->hasFocus());
        QTest::keyClicks(w.txt2, "a");
        QTest::keyClick(w.txt2, Qt::Key_Return);
        QTest::keyClicks(w.txt2, "b");
        boxes.expect("Are you sure you want to add?", msgbox::answer::cancel);
        QTest::keyClick(w.txt2, Qt::Key_F5);
        QCOMPARE(boxes.lasttitle(), QString("Add"));
        QCOMPARE(boxes.lasttext(), QString("Are you sure you want to add?"));
        QCOMPARE(master().scalar("SELECT count(*) FROM memot"), 2);
        boxes.expect("Are you sure you want to add?", msgbox::answer::ok);
        // Nothing is typed again after the cancelled question, so cancelling must leave the boxes
        // filled.
        w.inputsave->click();
        QCOMPARE(column(w.flex, 2), QStringList({"New", "Call", "Shopping"}));
        QCOMPARE(w.flex->text(1, 3), QString("03-06-04 14:05 (Wed)"));
        QCOMPARE(w.txt1->text(), QString());
        // The edit box holds "a\nb" and the table "a\r\nb", so saving has to convert the line
        // breaks.
        QCOMPARE(master().scalar("SELECT count(*) FROM memot WHERE Memo = ?", QString("a\r\nb")), 1);
    }

    void editsthecurrentrow() {
        zmemofrm& w = window();
        testkit::scriptedresponder boxes;
        // Choosing a row already fills the boxes; editing starts only with toolbar number 2.
        w.flex->setrow(2);
        QCOMPARE(w.txt1->text(), QString("Shopping"));
        QCOMPARE(w.txt2->toPlainText(), QString("milk\neggs"));
        w.Toolbar1_click(2);
        QCOMPARE(w.Frame1->title(), QString("Edit"));
        QCOMPARE(w.inputsave->text(), QString("Edit(F5)"));
        w.txt1->setText("Shop");
        boxes.expect("Are you sure you want to edit?", msgbox::answer::ok);
        w.inputsave_click();
        QCOMPARE(boxes.lasttitle(), QString("Edit"));
        QCOMPARE(column(w.flex, 2), QStringList({"Call", "Shop"})); // keeps its place
        // The stamp changes from 1 June to the clock's time, which is newer than Call's 2 June,
        // yet the row is not moved to the top.
        QCOMPARE(w.flex->text(2, 3), QString("03-06-04 14:05 (Wed)"));
        QCOMPARE(w.editmoe, 0);
        QCOMPARE(w.Frame1->title(), QString("Add memo"));
    }

    void searchendseditingandfindstext() {
        zmemofrm& w = window();
        w.flex->setrow(1);
        w.Toolbar1_click(2);
        w.Combo2->setCurrentIndex(2);
        w.Combo2_click(); // a choice leaves editing, the list stays
        QCOMPARE(w.editmoe, 0);
        QCOMPARE(w.flex->rows(), 3);
        // Matches "eggs" in the body of Shopping, so the search ignores case. The title alone
        // would not match.
        w.Text1->setText("EGG");
        QTest::keyClick(w.Text1, Qt::Key_Return);
        QCOMPARE(column(w.flex, 2), QStringList({"Shopping"}));
        // Numbering starts again for the hits: Shopping was 2 in the full list and is 1 here.
        QCOMPARE(column(w.flex, 1), QStringList({"1"}));
        w.Combo2->setCurrentIndex(0);
        w.searchlist(); // "View all": the keyword is ignored
        QCOMPARE(w.flex->rows(), 2);
    }

    void deletesafterconfirmation() {
        zmemofrm& w = window();
        testkit::scriptedresponder boxes;
        w.flex->setrow(1);
        w.Toolbar1_click(2);
        boxes.expect("Are you sure you want to delete?", msgbox::answer::cancel);
        // The Delete key on the list asks the same question as toolbar number 1, used further
        // down.
        QTest::keyClick(w.flex, Qt::Key_Delete);
        QCOMPARE(w.editmoe, 0); // back to adding before the question
        QCOMPARE(w.txt1->text(), QString());
        QCOMPARE(boxes.lasttitle(), QString("Delete"));
        QCOMPARE(boxes.lasttext(), QString("제목:Call\n\nAre you sure you want to delete?"));
        QCOMPARE(master().scalar("SELECT count(*) FROM memot"), 2);
        boxes.expect("Are you sure you want to delete?", msgbox::answer::ok);
        // No row is chosen again, so the cancelled attempt must have kept Call as the current row.
        w.Toolbar1_click(1);
        QCOMPARE(column(w.flex, 2), QStringList({"Shopping"}));
    }

    void exportsallmemos() {
        zmemofrm& w = window();
        // Records what the export would open, so no spreadsheet program is started. It has to
        // exist before the toolbar call.
        testkit::recordingopener opener;
        testkit::scriptedresponder boxes;
        boxes.expect("Please save your Excel file first, then press OK!");
        w.Toolbar1_click(3);
        QCOMPARE(opener.opened.size(), 1);
        QCOMPARE(boxes.texts(), QStringList{"Please save your Excel file first, then press OK!"});
    }
};

QTEST_MAIN(zmemofrm_test)
#include "zmemofrm_test.moc"
