/*
 * Checks the day page as the calendar opens it: loading a day, storing its reminder, saving a memo
 * once or repeated, deleting a period and choosing colours. The calendar's selected date goes in
 * first, then the page's activation reads the memo, names and reminder for it. Results are checked
 * in the tables, where diary and memday are in the master database and dan1 and dan2 in the setup
 * database, and in the calendar's cells, which the page redraws. Today is fixed at 2024-03-10, so
 * the calendar starts on March 2024.
 */
#include "app/colours.h"
#include "calendar/gui/officediaryfrm.h"
#include "calendar/gui/officediaryfrmsub.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "support/datafolder.h"
#include "support/scripted.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace gildfern;

namespace {

QDate d(const char* ymd) {
    return QDate::fromString(QString::fromLatin1(ymd), Qt::ISODate);
}

db::connection& master() {
    return md().masterconn;
}
db::connection& setup() {
    return md().setupconn;
}

QString memo(const char* day) {
    db::statement s = master().query("SELECT Memo FROM diary WHERE inputday = ?", d(day));
    return s.next() ? (s.isnull(0) ? QStringLiteral("<null>") : s.text(0)) : QStringLiteral("<none>");
}

} // namespace

class officediaryfrmsub_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

    // The page as the calendar opens it for the day.
    officediaryfrmsub& open(const char* day) {
        officediaryfrm& cal = forms::get<officediaryfrm>();
        // Must be set before the activation, because in mode 0 the page takes its day from here.
        // Getting the calendar also gives the page one to redraw after a save.
        cal.flexseld = d(day);
        officediaryfrmsub& p = forms::get<officediaryfrmsub>();
        p.activation();
        return p;
    }

  private slots:
    void init() {
        data = std::make_unique<testkit::datafolder>();
        data->openmaster();
        colours::fillbasecolor();
        clock::settoday(d("2024-03-10"));
        // The mode is kept in md(), outside the windows, so it is set for each test rather than
        // left as it was.
        md().daypagemode = 0;
    }
    void cleanup() {
        forms::unload<officediaryfrmsub>();
        forms::unload<officediaryfrm>();
        clock::reset();
        data.reset();
    }

    void showstheday() {
        // April has no 31st, so 'A' is shown on the last real day, the 30th. The names follow the
        // stored day, which puts 'B' (0430) before 'A' although it was inserted later.
        master().exec("INSERT INTO memday (subname, iday, yundo, yangum, phyung) VALUES "
                      "('A', '0431', 'rep', 'plus', 'pday'), ('B', '0430', 'rep', 'plus', 'pday')");
        master().exec("INSERT INTO diary (inputday, Memo) VALUES ('2024-04-30', 'hello\r\nworld'), "
                      "('2024-04-29', NULL)");
        setup().exec("INSERT INTO dan1 (ilsi, num1, num2) VALUES ('2024-04-30', 1, 5)");
        officediaryfrmsub& p = open("2024-04-30");
        QCOMPARE(p.windowTitle(), QString("Calendar Memo"));
        QCOMPARE(p.DTPicker1->taken(), d("2024-04-30"));
        QCOMPARE(p.Picker1->taken(), d("2024-04-30"));
        QCOMPARE(p.delpicker2->taken(), d("2024-04-30"));
        QVERIFY(p.txt1->text().endsWith("   B,A"));
        // The stored CR LF reads back from the box as a single newline; saving turns it into CR LF
        // again.
        QCOMPARE(p.txt2->toPlainText(), QString("hello\nworld"));
        QVERIFY(p.Check1->isChecked());
        // num2 is the combo index plus one, so the stored 5 selects index 4.
        QCOMPARE(p.Combo6->currentIndex(), 4);
        QVERIFY(p.Option1->isChecked());
        QVERIFY(!p.Combo1->isEnabled());
        QVERIFY(!p.Picker1->isEnabled());

        p.DTPicker1->setDate(d("2024-04-29")); // the page reloads the day
        QVERIFY(p.txt1->text().endsWith("   "));
        QVERIFY(!p.txt1->text().endsWith("A"));
        QCOMPARE(p.txt2->toPlainText(), QString());
        QVERIFY(!p.Check1->isChecked());
        // This day has no dan1 row, so the reminder controls must fall back to unticked and index
        // 0 instead of keeping the values of the 30th.
        QCOMPARE(p.Combo6->currentIndex(), 0);
        QCOMPARE(setup().scalar("SELECT num2 FROM dan1"), 5); // the activation wrote back what was there
    }

    void remindbefore() {
        officediaryfrmsub& p = open("2024-05-10");
        QCOMPARE(setup().scalar("SELECT count(*) FROM dan1"), 0); // activation added nothing
        p.Combo6->setCurrentIndex(2);
        // The tick is what stores the reminder, together with the combo's choice at that moment:
        // index 2 becomes num2 3.
        QTest::mouseClick(p.Check1, Qt::LeftButton);
        QCOMPARE(
            setup().scalar("SELECT count(*) FROM dan1 WHERE ilsi = '2024-05-10' AND num1 = 1 AND num2 = 3"),
            1);
        p.Combo6->setCurrentIndex(6); // no store of its own
        QCOMPARE(setup().scalar("SELECT num2 FROM dan1"), 3);
        QTest::mouseClick(p.Check1, Qt::LeftButton);
        // Unticking keeps the row and sets num1 to 0. The same write picks up the combo change
        // made before it, index 6 as 7.
        QCOMPARE(setup().scalar("SELECT count(*) FROM dan1 WHERE num1 = 0 AND num2 = 7"), 1);
        QTest::mouseClick(p.Image36, Qt::LeftButton); // CLOSE stores nothing more
        QVERIFY(!forms::loaded<officediaryfrmsub>());
        QCOMPARE(setup().scalar("SELECT count(*) FROM dan1"), 1);
    }

    void saveplainmemorefreshesthecell() {
        officediaryfrmsub& p = open("2024-03-12");
        p.txt2->setPlainText("dentist");
        p.Image35_click();
        QVERIFY(!forms::loaded<officediaryfrmsub>());
        QCOMPARE(memo("2024-03-12"), QString("dentist"));
        officediaryfrm& cal = forms::get<officediaryfrm>();
        // 12 March 2024 is a Tuesday in the third week row, hence cell 3, 3. Index 2 is the first
        // memo line, below the day and the names.
        QCOMPARE(cal.flex->text(3, 3).split('\n').value(2).trimmed(), QString("dentist"));

        // The save unloaded the page, so it is opened anew; the get on the next line returns this
        // same instance.
        open("2024-03-12").txt2->clear();
        forms::get<officediaryfrmsub>().Image35_click();
        QCOMPARE(memo("2024-03-12"), QString("<null>")); // the row stays
    }

    void saverepeat() {
        master().exec(
            "INSERT INTO diary (inputday, Memo) VALUES ('2024-03-05', 'old'), ('2024-03-19', 'own')");
        officediaryfrmsub& p = open("2024-03-05");
        QTest::mouseClick(p.Option2, Qt::LeftButton);
        // Each repeat option enables its own combos: Combo3 belongs to Option3 and stays disabled
        // here.
        QVERIFY(p.Combo1->isEnabled());
        QVERIFY(!p.Combo3->isEnabled());
        p.Combo2->setCurrentIndex(1); // Week
        p.Picker1->setDate(d("2024-03-26"));
        // Every seventh day from the page's own day, with the end date included because it falls
        // on one.
        QCOMPARE(p.Text1->text(), QString("3-5, 3-12, 3-19, 3-26"));
        QCOMPARE(p.txt2->toPlainText(), QString("old"));
        p.txt2->appendPlainText("yoga");
        p.Image35_click();
        QCOMPARE(memo("2024-03-05"), QString("old\r\nyoga")); // the box as it stands, old written once
        // A later day that already has a memo keeps it and gets the new text on the lines below;
        // only the starting day is overwritten.
        QCOMPARE(memo("2024-03-19"), QString("own\r\nold\r\nyoga"));
        QCOMPARE(memo("2024-03-26"), QString("old\r\nyoga"));
        // Two of the four dates had rows and were updated; 12 and 26 March were added.
        QCOMPARE(master().scalar("SELECT count(*) FROM diary"), 4);
        // The 19th is in week row 4. Its memo lines 'own', 'old' and 'yoga' are at indexes 2, 3
        // and 4 of the cell.
        QCOMPARE(forms::get<officediaryfrm>().flex->text(4, 3).split('\n').value(4).trimmed(),
                 QString("yoga"));
    }

    void repeatendingbeforethedayismessageandstays() {
        testkit::scriptedresponder boxes;
        officediaryfrmsub& p = open("2024-03-20");
        QTest::mouseClick(p.Option3, Qt::LeftButton);
        p.Combo3->setCurrentIndex(1); // 2nd Sunday
        p.Picker1->setDate(d("2024-03-15"));
        // The second Sunday of March 2024 is the 10th. The preview does not compare it with the
        // starting day, the 20th; the save does that check.
        QCOMPARE(p.Text1->text(), QString("24-3-10")); // the preview lists it
        p.Check1->setChecked(true);
        p.txt2->setPlainText("x");
        boxes.expect("The ending date (2024-03-15) is before the starting date (2024-03-20).");
        p.Image35_click();
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.lasttext().contains("2024-03-15"));
        QVERIFY(forms::loaded<officediaryfrmsub>());
        // The refused save writes no memo, not even for the starting day.
        QCOMPARE(master().scalar("SELECT count(*) FROM diary"), 0);
        QCOMPARE(setup().scalar("SELECT count(*) FROM dan1 WHERE num1 = 1"), 1); // the reminder stays saved
        QTest::mouseClick(p.Option1, Qt::LeftButton);
        // Without a repeat there are no dates to preview, so going back to Option1 empties the
        // box.
        QCOMPARE(p.Text1->text(), QString());
    }

    void perioddelete() {
        for (const char* day : {"2024-03-04", "2024-03-05", "2024-03-06"})
            master().exec("INSERT INTO diary (inputday, Memo) VALUES (?, 'm')", d(day));
        setup().exec("INSERT INTO dan2 (ilsi, gul) VALUES ('2024-03-05', 1)");
        testkit::scriptedresponder boxes;
        officediaryfrmsub& p = open("2024-03-05");
        // Only the start is moved: delpicker2 still holds the page's day, the 5th, so the period
        // runs backwards.
        p.delpicker1->setDate(d("2024-03-06"));
        boxes.expect("The ending date (2024-03-05) is before the starting date (2024-03-06).");
        p.Command1_click(); // start after end
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(master().scalar("SELECT count(*) FROM diary"), 3);
        QVERIFY(forms::loaded<officediaryfrmsub>());

        p.delpicker1->setDate(d("2024-03-05"));
        p.delpicker2->setDate(d("2024-03-06"));
        boxes.expect("Starting date(2024-03-05) ~ Ending date(2024-03-06)", msgbox::answer::cancel);
        p.Command1_click();
        QCOMPARE(boxes.lasttitle(), QString("Delete"));
        // Cancel deletes nothing and leaves the page open, which lets the same period be tried
        // again below.
        QCOMPARE(master().scalar("SELECT count(*) FROM diary"), 3);

        // 5 March is cell 2, 3. The false text there can vanish only if the delete redraws the
        // grid.
        forms::get<officediaryfrm>().flex->settext(2, 3, "marker");
        boxes.expect("Starting date(2024-03-05) ~ Ending date(2024-03-06)", msgbox::answer::ok);
        p.Command1_click();
        // Both ends of the period are deleted, so only the memo of the 4th is left. The day's
        // colours in dan2 are not part of the delete.
        QCOMPARE(master().scalar("SELECT count(*) FROM diary"), 1);
        QCOMPARE(setup().scalar("SELECT count(*) FROM dan2"), 1);
        QVERIFY(!forms::loaded<officediaryfrmsub>());
        QVERIFY(forms::get<officediaryfrm>().flex->text(2, 3) != QString("marker")); // the month redrawn
    }

    void colourbuttons() {
        testkit::scripteddialogs dialogs;
        officediaryfrmsub& p = open("2024-03-12");
        // No colour is queued in the scripted dialogs, which counts as a cancel, and a cancel must
        // not create a dan2 row.
        p.cmmcolor_click(1); // cancelled
        QCOMPARE(setup().scalar("SELECT count(*) FROM dan2"), 0);
        p.cmmcolor_click(2);
        // This button opens no dialog; it leaves the day a row with both colours NULL.
        QCOMPARE(setup().scalar("SELECT count(*) FROM dan2 WHERE gul IS NULL AND gul2 IS NULL"), 1);
        // Queued before the click, because the dialog takes its answer while cmmcolor_click runs.
        dialogs.colours.push_back(QColor(1, 2, 3));
        p.cmmcolor_click(3);
        QCOMPARE(setup().scalar("SELECT gul2 FROM dan2"), colours::rgb(1, 2, 3));
        // gul2 is the text colour, and the calendar shows it at once while the page is still open.
        QCOMPARE(forms::get<officediaryfrm>().flex->cellforecolor(3, 3), colours::rgb(1, 2, 3));
    }
};

QTEST_MAIN(officediaryfrmsub_test)
#include "officediaryfrmsub_test.moc"
