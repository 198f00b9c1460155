// The date box every window uses: a whole date typed from the keyboard is what it shows,
// wherever the cursor stood, and a day, month or year typed into its own part changes that
// part; the arrow keys and the calendar stay. A text that gives no date is told when the box is
// left and stays in it: the boxes expected are named where a test types one.
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "support/scripted.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace gildfern;

class dateboxtest : public QObject {
    Q_OBJECT

    struct window {
        QWidget w;
        QDateEdit* picker;
        QLineEdit* next;
        window() {
            auto* l = new QVBoxLayout(&w);
            picker = datepicker(&w, "DTPicker1");
            next = new QLineEdit(&w);
            l->addWidget(picker);
            l->addWidget(next);
            picker->setDate(QDate(2026, 12, 13));
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            picker->setFocus();
        }
        QString shown() const { return picker->findChild<QLineEdit*>()->text(); }
    };

  private slots:
    void typedwhole_data() {
        QTest::addColumn<QDate>("was");
        QTest::addColumn<QDateTimeEdit::Section>("section"); // where the cursor stands
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("want");
        const QDate was(2026, 12, 13);
        QTest::newRow("dashes, cursor in the year")
            << was << QDateTimeEdit::YearSection << "2026-12-28" << QDate(2026, 12, 28);
        QTest::newRow("dashes, cursor in the day")
            << was << QDateTimeEdit::DaySection << "2026-12-28" << QDate(2026, 12, 28);
        QTest::newRow("digits only, cursor in the month")
            << was << QDateTimeEdit::MonthSection << "20261228" << QDate(2026, 12, 28);
        QTest::newRow("another year and month")
            << was << QDateTimeEdit::DaySection << "2027-01-05" << QDate(2027, 1, 5);
        QTest::newRow("slashes") << was << QDateTimeEdit::YearSection << "2025/02/28" << QDate(2025, 2, 28);
        QTest::newRow("leap day") << QDate(2023, 3, 1) << QDateTimeEdit::MonthSection << "20240229"
                                  << QDate(2024, 2, 29);
    }
    void typedwhole() {
        QFETCH(QDate, was);
        QFETCH(QDateTimeEdit::Section, section);
        QFETCH(QString, keys);
        QFETCH(QDate, want);
        window t;
        t.picker->setDate(was);
        t.picker->setCurrentSection(section);
        QTest::keyClicks(t.picker, keys);
        QCOMPARE(t.picker->date(), want);
        QCOMPARE(t.shown(), want.toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(t.picker->calendarPopup());
    }

    // A number typed into one part of the date changes that part once the typing ends, however
    // it ends; a number the part cannot hold is told and stays in the box, the date unchanged.
    void typedpart_data() {
        QTest::addColumn<QDateTimeEdit::Section>("section");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("end"); // the key that ends the typing, or 0: the focus moves on
        QTest::addColumn<QDate>("want");
        QTest::addColumn<QString>("told"); // the box the typing is refused with, or empty
        const auto day = QDateTimeEdit::DaySection;
        const auto month = QDateTimeEdit::MonthSection;
        const auto year = QDateTimeEdit::YearSection;
        const QDate was(2026, 12, 13);
        QTest::newRow("day, Tab") << day << "15" << int(Qt::Key_Tab) << QDate(2026, 12, 15) << QString();
        QTest::newRow("one-digit day, Return")
            << day << "7" << int(Qt::Key_Return) << QDate(2026, 12, 7) << QString();
        QTest::newRow("month, Tab") << month << "03" << int(Qt::Key_Tab) << QDate(2026, 3, 13) << QString();
        QTest::newRow("month, focus moves") << month << "3" << 0 << QDate(2026, 3, 13) << QString();
        QTest::newRow("year, Tab") << year << "2025" << int(Qt::Key_Tab) << QDate(2025, 12, 13) << QString();
        QTest::newRow("year, Return")
            << year << "2025" << int(Qt::Key_Return) << QDate(2025, 12, 13) << QString();
        QTest::newRow("whole date from the day part, Tab")
            << day << "2025-3-4" << int(Qt::Key_Tab) << QDate(2025, 3, 4) << QString();
        QTest::newRow("day the month lacks")
            << day << "32" << int(Qt::Key_Tab) << was << "32 is not a date: 2026-12 has 31 days.";
        QTest::newRow("month 13") << month << "13" << int(Qt::Key_Return) << was
                                  << "13 is not a date: a month is 1 to 12.";
        QTest::newRow("two-digit year") << year << "25" << int(Qt::Key_Tab) << was
                                        << "25 is not a date: please type the year with four digits.";
        QTest::newRow("day with a mark")
            << day << "15-" << int(Qt::Key_Tab) << was << "15- is not a date. Please type it as YYYY-MM-DD.";
        QTest::newRow("half a date, focus moves")
            << year << "2025-03" << 0 << was << "2025-03 is not a date. Please type it as YYYY-MM-DD.";
        QTest::newRow("no 29 February, Tab") << day << "2027-02-29" << int(Qt::Key_Tab) << was
                                             << "2027-02-29 is not a date: 2027-02 has 28 days.";
        QTest::newRow("no 31 April, Return") << month << "2026-04-31" << int(Qt::Key_Return) << was
                                             << "2026-04-31 is not a date: 2026-04 has 30 days.";
        QTest::newRow("no 31 April, focus moves")
            << year << "2026-04-31" << 0 << was << "2026-04-31 is not a date: 2026-04 has 30 days.";
    }
    void typedpart() {
        QFETCH(QDateTimeEdit::Section, section);
        QFETCH(QString, keys);
        QFETCH(int, end);
        QFETCH(QDate, want);
        QFETCH(QString, told);
        window t;
        testkit::scriptedresponder boxes;
        t.picker->setCurrentSection(section);
        QTest::keyClicks(t.picker, keys);
        QCOMPARE(t.picker->date(), QDate(2026, 12, 13)); // not taken while typing
        if (!told.isEmpty()) boxes.expect(told);
        if (end)
            QTest::keyClick(t.picker, Qt::Key(end));
        else
            t.next->setFocus();
        QCOMPARE(t.picker->date(), want);
        if (told.isEmpty()) {
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(t.shown(), want.toString(QStringLiteral("yyyy-MM-dd")));
            return;
        }
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.lasttext(), told);
        QCOMPARE(t.shown(), keys); // kept for correction
        QVERIFY(t.picker->hasFocus());
        // A step that uses the date is refused in the same words, the box keeping the focus.
        boxes.expect(told);
        t.next->setFocus(); // told again as the box is left
        QCOMPARE(boxes.count(), 2);
        QVERIFY(t.picker->hasFocus());
        boxes.expect(told);
        QVERIFY(!dateof(t.picker));
        QCOMPARE(boxes.count(), 3);
        QCOMPARE(boxes.lasttext(), told);
        QVERIFY(t.picker->hasFocus());
        QCOMPARE(t.shown(), keys);
        // Esc gives the date back as it was: the user's choice, no word.
        QTest::keyClick(t.picker, Qt::Key_Escape);
        QCOMPARE(t.shown(), QStringLiteral("2026-12-13"));
        QVERIFY(dateof(t.picker) == std::optional<QDate>(want));
        QCOMPARE(boxes.count(), 3);
    }

    // Part after part: the arrow keys and a click move from a typed part to the next, each
    // part typed counts.
    void partafterpart() {
        window t;
        t.picker->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(t.picker, "15");
        QTest::keyClick(t.picker, Qt::Key_Left);
        QCOMPARE(t.picker->date(), QDate(2026, 12, 15));
        QCOMPARE(t.picker->currentSection(), QDateTimeEdit::MonthSection);
        QTest::keyClicks(t.picker, "03");
        QLineEdit* text = t.picker->findChild<QLineEdit*>();
        QTest::mouseClick(text, Qt::LeftButton, {},
                          QPoint(text->contentsRect().left() + 4, text->height() / 2));
        QCOMPARE(t.picker->date(), QDate(2026, 3, 15));
        QCOMPARE(t.picker->currentSection(), QDateTimeEdit::YearSection);
        QTest::keyClicks(t.picker, "2025");
        QTest::keyClick(t.picker, Qt::Key_Tab);
        QCOMPARE(t.picker->date(), QDate(2025, 3, 15));
        QCOMPARE(t.shown(), QStringLiteral("2025-03-15"));
    }

    // While typing the box shows the keys as typed and its date stays; Return takes a date
    // written short.
    void partialthenreturn() {
        window t;
        QSignalSpy changed(t.picker, &QDateEdit::dateChanged);
        QTest::keyClicks(t.picker, "2026-1");
        QCOMPARE(t.shown(), QStringLiteral("2026-1"));
        QCOMPARE(t.picker->date(), QDate(2026, 12, 13)); // not taken yet
        QCOMPARE(changed.count(), 0);
        QTest::keyClicks(t.picker, "-5");
        QTest::keyClick(t.picker, Qt::Key_Return);
        QCOMPARE(t.picker->date(), QDate(2026, 1, 5));
        QCOMPARE(t.shown(), QStringLiteral("2026-01-05"));
        QVERIFY(changed.count() >= 1);
    }

    // A typo is mended with Backspace, also after a text that is no date was told; Esc gives
    // back the date as it was; leaving the box takes what was typed.
    void mendsandrefusals() {
        window t;
        testkit::scriptedresponder boxes;
        QTest::keyClicks(t.picker, "2026-12-3");
        QTest::keyClick(t.picker, Qt::Key_Backspace);
        QTest::keyClicks(t.picker, "1");
        QTest::keyClick(t.picker, Qt::Key_Tab);
        QCOMPARE(t.picker->date(), QDate(2026, 12, 1));

        t.picker->setFocus();
        QTest::keyClicks(t.picker, "2026-02-30");
        QCOMPARE(t.picker->date(), QDate(2026, 12, 1));
        boxes.expect(QStringLiteral("2026-02-30 is not a date: 2026-02 has 28 days."));
        QTest::keyClick(t.picker, Qt::Key_Return);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(t.picker->date(), QDate(2026, 12, 1));
        QCOMPARE(t.shown(), QStringLiteral("2026-02-30"));
        QTest::keyClick(t.picker, Qt::Key_Backspace);
        QTest::keyClick(t.picker, Qt::Key_Backspace);
        QTest::keyClicks(t.picker, "28");
        QCOMPARE(t.picker->date(), QDate(2026, 2, 28)); // all eight digits in: taken
        QCOMPARE(t.shown(), QStringLiteral("2026-02-28"));
        QCOMPARE(boxes.count(), 1);

        QTest::keyClicks(t.picker, "2025-0");
        QTest::keyClick(t.picker, Qt::Key_Escape);
        QCOMPARE(t.shown(), QStringLiteral("2026-02-28"));

        QTest::keyClicks(t.picker, "2025-7-4");
        t.next->setFocus();
        QCOMPARE(t.picker->date(), QDate(2025, 7, 4));
        QCOMPARE(t.shown(), QStringLiteral("2025-07-04"));
    }

    // A step that uses the date takes a typing not yet ended (a save from a tool button or a
    // key that leaves no box).
    void stepsreadwhatistyped() {
        window t;
        QTest::keyClicks(t.picker, "2027-3-5");
        QCOMPARE(t.picker->date(), QDate(2026, 12, 13));
        QVERIFY(dateof(t.picker) == std::optional<QDate>(QDate(2027, 3, 5)));
        QCOMPARE(t.shown(), QStringLiteral("2027-03-05"));
    }

    // The arrow keys still step the part of the date under the cursor.
    void arrowsstep() {
        window t;
        t.picker->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(t.picker, Qt::Key_Up);
        QCOMPARE(t.picker->date(), QDate(2026, 12, 14));
        QTest::keyClicks(t.picker, "20270101");
        t.picker->setCurrentSection(QDateTimeEdit::MonthSection);
        QTest::keyClick(t.picker, Qt::Key_Up);
        QCOMPARE(t.picker->date(), QDate(2027, 2, 1));
    }
};

QTEST_MAIN(dateboxtest)
#include "datebox_test.moc"
