// The date box every window uses: a whole date typed from the keyboard is what it shows,
// wherever the cursor stood; the arrow keys and the calendar stay.
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"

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

    // A typo is mended with Backspace; a text that is no date, or Esc, gives back the date
    // as it was; leaving the box takes what was typed.
    void mendsandrefusals() {
        window t;
        QTest::keyClicks(t.picker, "2026-12-3");
        QTest::keyClick(t.picker, Qt::Key_Backspace);
        QTest::keyClicks(t.picker, "1");
        QTest::keyClick(t.picker, Qt::Key_Tab);
        QCOMPARE(t.picker->date(), QDate(2026, 12, 1));

        t.picker->setFocus();
        QTest::keyClicks(t.picker, "2026-02-30");
        QCOMPARE(t.picker->date(), QDate(2026, 12, 1));
        QTest::keyClick(t.picker, Qt::Key_Return);
        QCOMPARE(t.picker->date(), QDate(2026, 12, 1));
        QCOMPARE(t.shown(), QStringLiteral("2026-12-01"));

        QTest::keyClicks(t.picker, "2025-0");
        QTest::keyClick(t.picker, Qt::Key_Escape);
        QCOMPARE(t.shown(), QStringLiteral("2026-12-01"));

        QTest::keyClicks(t.picker, "2025-7-4");
        t.next->setFocus();
        QCOMPARE(t.picker->date(), QDate(2025, 7, 4));
        QCOMPARE(t.shown(), QStringLiteral("2025-07-04"));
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
