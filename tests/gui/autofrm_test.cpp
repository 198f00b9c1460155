/*
 * Tests the window for pre-registered income and expense rules, from typing a rule to the entries
 * it produces. Each test starts with an open data folder, a few codes and a clock fixed at
 * 2024-04-10, which makes the months that are due predictable. window() shows and activates the
 * form, and addmonthlyrent() enters the one rule that most later checks build on. Windows that
 * open while a call is still running are handled by a timer queued before that call. Results are
 * read from the grids, from the tables or from the exported sheet.
 */
#include "app/colours.h"
#include "books/gui/codeviewfrm.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/sheet.h"
#include "recurring/gui/autofrm.h"
#include "recurring/gui/autofrmsave.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace gildfern;

namespace {

QDate d(const char* ymd) {
    return dates::fromymd(QString::fromLatin1(ymd));
}
// In these tests book() is a database connection, not a window. The rules (myautoin) and their
// generated entries (myautode) are read through it.
db::connection& book() {
    return md().jangbuconn;
}

// Takes in the number column too, so an expected row has to list a text for each column, with
// empty ones for blank cells.
QStringList rowtexts(flexgrid* g, int row) {
    QStringList t;
    for (int c = 0; c < g->cols(); ++c)
        t << g->text(row, c);
    return t;
}

// Types a text into a box as the user would.
void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
}

} // namespace

class autofrm_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

    autofrm& window() {
        autofrm& w = forms::get<autofrm>();
        w.show();
        w.activateWindow();
        // The tests look at the keyboard focus, which needs an active window. The lambda is there
        // because QVERIFY returns without a value, which this function cannot do; after a failure
        // the code below still runs.
        [&] { QVERIFY(QTest::qWaitForWindowActive(&w)); }();
        w.activation();
        return w;
    }
    // Enters "Monthly rent": expense 500,000 on day 31 from 2024-01-15, no end date.
    void addmonthlyrent(autofrm& w) {
        type(w.Text1, "Monthly rent");
        type(w.Text3, "500000");
        type(w.Text4, "1a");
        // The index counts from 0 and the days from 1, so 30 selects "31 day".
        w.Combo1->setCurrentIndex(30);
        w.Picker1->setDate(d("2024-01-15"));
        QTest::keyClick(w.Text1, Qt::Key_F5);
    }

  private slots:
    // The databases have to be open before the codes are inserted. The first character of a code
    // is its group: "1a" and "1b" belong to kind '1', Living, and "0a" to Income.
    void init() {
        data = std::make_unique<testkit::datafolder>();
        data->openall();
        colours::fillbasecolor();
        md().moneyformat = QStringLiteral("###,###,###,##0");
        wire();
        // Day 31 from 2024-01-15 then has three dates behind it, in January, February and March,
        // while April's is still to come, whatever the real date is.
        clock::settoday(d("2024-04-10"));
        book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('0', 'Income'), ('1', 'Living')");
        book().exec(
            "INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('1a', 'Rent'), ('1b', 'Food')");
    }
    // The windows are unloaded before the data folder goes. The clock is released as well, so the
    // fixed date does not leak into other tests.
    void cleanup() {
        forms::unload<autofrm>();
        forms::unload<autofrmsave>();
        forms::unload<codeviewfrm>();
        QCoreApplication::processEvents();
        clock::reset();
        sheet::setopener({});
        data.reset();
    }

    void opensinaddmodewithtoday() {
        autofrm& w = window();
        QCOMPARE(w.windowTitle(), QString("Create Pre-registered Inc/Exp"));
        QCOMPARE(w.Frame1->title(), QString("Add Pre-registered"));
        QCOMPARE(w.inputsave->text(), QString("Add(F5)"));
        // Day and start date both agree with the fixed clock, 10 April.
        QCOMPARE(w.Combo1->currentText(), QString("10 day"));
        QCOMPARE(w.Picker1->taken(), d("2024-04-10"));
        // The ticked box means that there is no end date, which is why the second date box is
        // disabled.
        QVERIFY(w.Check1->isChecked());
        QVERIFY(!w.Picker2->isEnabled());
        QCOMPARE(w.flex->rows(), 1);
        QCOMPARE(w.Frame2->title(), QString("Pre-registered Inc/Exp Detail"));
        QCOMPARE(rowtexts(w.flex2, 1), QStringList({"0", "Income"})); // the group list
    }

    // The window's keys reach it before its controls, whichever control has the focus.
    void functionkeysbeforethecontrols() {
        autofrm& w = window();
        w.Text4->setText("1a");
        w.Combo1->setFocus();
        QTest::keyClick(w.Combo1, Qt::Key_F4); // a drop-down list would open itself on F4
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(w.Text4->hasFocus());
        // The code comes up selected, so the next key typed replaces it.
        QCOMPARE(w.Text4->selectedText(), QString("1a"));
        testkit::scriptedresponder boxes;
        boxes.expect("Please fill in the Item field");
        w.Picker1->setFocus();
        QTest::keyClick(w.Picker1, Qt::Key_F5);
        QCOMPARE(boxes.texts(), QStringList{"Please fill in the Item field"});
    }

    void theroadofmonthlyrent() {
        autofrm& w = window();
        testkit::scriptedresponder boxes;
        addmonthlyrent(w);
        QCOMPARE(boxes.count(), 0);
        // The titles, the rule and the total row. With a single rule the total is therefore row 2,
        // which the later tests count on.
        QCOMPARE(w.flex->rows(), 3);
        QCOMPARE(rowtexts(w.flex, 1), QStringList({"1", "31 Day", "Monthly rent", "", "500,000", "Rent",
                                                   "2024-01-15", "No end date", ""}));
        QCOMPARE(rowtexts(w.flex, 2), QStringList({"", "", "Total amount", "0", "500,000", "", "", "", ""}));
        QVERIFY(w.Text1->text().isEmpty() && w.Text3->text().isEmpty() && w.Text4->text().isEmpty());
        QCOMPARE(w.Combo1->currentText(), QString("31 day")); // kept for the next rule
        QVERIFY(w.Text1->hasFocus());

        // Closing the window and running the check brings up the three missed months; OK posts them.
        QTest::keyClick(w.Text1, Qt::Key_Escape);
        QVERIFY(!forms::loaded<autofrm>());
        bool shown = false;
        // Queued before autocheck(), so that it runs in the event loop of the window which that
        // call opens. The flag shows afterwards that the window was really up.
        QTimer::singleShot(0, [&] {
            autofrmsave& s = forms::get<autofrmsave>();
            shown = s.isVisible();
            // Row 3 being March 31 shows that February was not skipped, although it has no day 31.
            // Any other listing closes the window with done(0), so the test fails at the counts
            // below instead of waiting for input.
            if (s.flex->rows() == 5 && s.flex->text(3, 1) == "2024-03-31")
                s.inputsave_click();
            else
                s.done(0);
        });
        md().autocheck(0);
        QVERIFY(shown);
        QCOMPARE(book().scalar("SELECT count(*) FROM myautode"), 3);
        QCOMPARE(book().scalar("SELECT count(*) FROM nayegtable"), 3);

        // The rule's generated entries, newest first.
        autofrm& again = window();
        QCOMPARE(again.Frame2->title(), QString("Pre-registered Inc/Exp Detail   (Num:1)"));
        QCOMPARE(again.flex3->rows(), 5);
        QCOMPARE(rowtexts(again.flex3, 1),
                 QStringList({"1", "24-03-31", "Monthly rent", "", "500,000", "Rent"}));
        QCOMPARE(again.flex3->text(4, 2), QString("Total amount"));
        // The three posted months add up: 3 * 500,000 = 1,500,000.
        QCOMPARE(again.flex3->text(4, 4), QString("1,500,000"));
    }

    void afailedcheckkeepstheboxes() {
        autofrm& w = window();
        testkit::scriptedresponder boxes;
        boxes.expect("Please fill in the Item field");
        type(w.Text3, "500000");
        type(w.Text4, "1a");
        QTest::mouseClick(w.inputsave, Qt::LeftButton);
        QCOMPARE(boxes.texts(), QStringList{"Please fill in the Item field"});
        QVERIFY(w.Text1->hasFocus());
        QCOMPARE(w.Text3->text(), QString("500000"));
        // The check runs before anything is written, so a refused rule leaves the table empty.
        QCOMPARE(book().scalar("SELECT count(*) FROM myautoin"), 0);
    }

    void editloadsthelistedruleandrewritesit() {
        autofrm& w = window();
        addmonthlyrent(w);
        type(w.Text2, "77"); // typed earlier: not carried into the rule
        w.Text5->setPlainText("left over");
        // Mouse events of a scrolling view arrive at its viewport, so the click goes there, at the
        // point the grid gives for row 1, column 2.
        QTest::mouseDClick(w.flex->viewport(), Qt::LeftButton, {}, w.flex->cellpoint(1, 2));
        QCOMPARE(w.autoeditmode, 1);
        QCOMPARE(w.Frame1->title(), QString("Edit Pre-registered Inc/Exp"));
        QCOMPARE(w.inputsave->text(), QString("Edit(F5)"));
        QCOMPARE(w.Text1->text(), QString("Monthly rent"));
        QVERIFY(w.Text2->text().isEmpty());
        // The box gets the plain digits, not the "500,000" of the list, so the amount can be
        // edited and saved again.
        QCOMPARE(w.Text3->text(), QString("500000"));
        QCOMPARE(w.Text4->text(), QString("1a"));
        QVERIFY(w.Text5->toPlainText().isEmpty());
        QCOMPARE(w.Combo1->currentText(), QString("31 day"));
        QCOMPARE(w.Picker1->taken(), d("2024-01-15"));

        type(w.Text3, "450000");
        w.Check1->click(); // an end date now
        QVERIFY(w.Picker2->isEnabled());
        w.Picker2->setDate(d("2024-12-31"));
        QTest::keyClick(w.Text3, Qt::Key_F5);
        QCOMPARE(w.autoeditmode, 0);
        QCOMPARE(w.Frame1->title(), QString("Add Pre-registered Inc/Exp"));
        QCOMPARE(w.flex->text(1, 4), QString("450,000"));
        QCOMPARE(w.flex->text(1, 7), QString("2024-12-31"));
        // Still one row: saving in edit mode rewrites the rule and does not add a second one.
        QCOMPARE(book().scalar("SELECT count(*) FROM myautoin"), 1);

        // The toolbar's Edit twice returns to adding with the boxes emptied.
        w.Toolbar1_click(2);
        QCOMPARE(w.autoeditmode, 1);
        w.Toolbar1_click(2);
        QCOMPARE(w.autoeditmode, 0);
        QVERIFY(w.Text1->text().isEmpty());
        // On the total row Edit and Delete do nothing.
        w.flex->setrow(2);
        testkit::scriptedresponder boxes;
        w.Toolbar1_click(2);
        w.Toolbar1_click(1);
        QCOMPARE(w.autoeditmode, 0);
        QCOMPARE(boxes.count(), 0);
    }

    void deleteasksandtakestheentries() {
        autofrm& w = window();
        addmonthlyrent(w);
        // Written straight into the table with janum 1, the number of the rule just added.
        // activation() then reloads the lists, which do not know of this row yet.
        book().exec(
            "INSERT INTO myautode (janum, iday, Item, jichul, code) VALUES (1, '2024-01-31', 'x', 1, '1a')");
        w.activation();
        w.flex->setrow(1);
        testkit::scriptedresponder boxes;
        // The answers are used up in order: the first Delete is cancelled and must leave the rule,
        // the second is confirmed.
        boxes.expect("Are you sure you want to delete?", msgbox::answer::cancel)
            .expect("Are you sure you want to delete?", msgbox::answer::ok);
        QTest::keyClick(w.flex, Qt::Key_Delete);
        QCOMPARE(book().scalar("SELECT count(*) FROM myautoin"), 1);
        QTest::keyClick(w.flex, Qt::Key_Delete);
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.lasttitle(), QString("Delete"));
        QCOMPARE(boxes.lasttext(),
                 msgbox::lines({"Num:1", "자동입력일: 31 Day", "Are you sure you want to delete?"}));
        QCOMPARE(book().scalar("SELECT count(*) FROM myautoin"), 0);
        // The entry made from the rule goes together with it, so both grids below are down to
        // their titles.
        QCOMPARE(book().scalar("SELECT count(*) FROM myautode"), 0);
        QCOMPARE(w.flex->rows(), 1);
        QCOMPARE(w.flex3->rows(), 1);
    }

    void thepickerfillsthecodebox() {
        autofrm& w = window();
        type(w.Text4, "1");
        bool picked = false;
        // Plays the user inside the picker, and so is queued before F7 opens it. It chooses group
        // 1, has its codes listed and returns the first of them, "1a".
        QTimer::singleShot(0, [&] {
            codeviewfrm& p = forms::get<codeviewfrm>();
            picked = p.isVisible() && md().codeviewmode == 3;
            p.editbigcode = "1";
            p.smallcode();
            p.flex2->setrow(1);
            p.returnv();
        });
        QTest::keyClick(w.Text1, Qt::Key_F7);
        QVERIFY(picked);
        QCOMPARE(w.Text4->text(), QString("1a"));
        // type() had left the focus in Text4, so it has moved on to Text1. focusWidget() gives the
        // window's own focus control even when the window is not active.
        QCOMPARE(w.focusWidget(), w.Text1);
        QCOMPARE(w.flex2->text(1, 1), QString("Income")); // the activation shows the groups again
    }

    void theexportreadsback() {
        autofrm& w = window();
        addmonthlyrent(w);
        testkit::recordingopener opener;
        testkit::scriptedresponder boxes;
        w.flex->setrow(0);
        w.Toolbar1_click(3); // the header row: nothing
        QVERIFY(opener.opened.isEmpty());
        boxes.expect("Please save your Excel file first, then press OK!");
        // The total row is enough for the export; just the title row, tried above, makes it do
        // nothing.
        w.flex->setrow(2);
        w.Toolbar1_click(3);
        QCOMPARE(opener.opened.size(), 1);
        QCOMPARE(boxes.texts(), QStringList{"Please save your Excel file first, then press OK!"});

        const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
        QVERIFY2(s.failure.isEmpty(), qPrintable(s.failure));
        QCOMPARE(s["merged"].toArray(), QJsonArray({"A1:I1"}));
        QCOMPARE(s.cell("A1")["value"].toString(), QString("Pre registered Inc/Exp List"));
        QCOMPARE(s.cell("A1")["size"].toDouble(), 16.0);
        QCOMPARE(s.cell("B2")["value"].toString(), QString("Applying Date"));
        QCOMPARE(s.cell("B3")["value"].toString(), QString("31 Day"));
        // The amount arrives as a number that can be reckoned with, while the date in G3 is
        // exported as text, type "s".
        QCOMPARE(s.cell("E3")["value"].toDouble(), 500000.0);
        QCOMPARE(s.cell("G3")["value"].toString(), QString("2024-01-15"));
        QCOMPARE(s.cell("G3")["type"].toString(), QString("s"));
        QCOMPARE(s.cell("H3")["value"].toString(), QString("No end date"));
        QCOMPARE(s.cell("C4")["value"].toString(), QString("Total amount"));
        // Row 4 is the total, the last row of the table, and carries its closing border.
        QCOMPARE(s.cell("I4")["bottom"].toString(), QString("hair"));
        QCOMPARE(s["margins"].toObject()["left"].toDouble(), 0.33);
    }
};

QTEST_MAIN(autofrm_test)
#include "autofrm_test.moc"
