// The date box every window uses: a whole date typed from the keyboard is what it shows,
// wherever the cursor stood, and a day, month or year typed into its own part changes that
// part; the arrow keys and the calendar stay. A text that gives no date is told when the box is
// left and stays in it: the boxes expected are named where a test types one.
#include "platform/dates.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/msgboxwindow.h"
#include "support/datepoints.h"
#include "support/scripted.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <vector>

using namespace gildfern;

namespace {

// The ways a text comes into a box other than typing.
enum class pasteway { ctrlv, shiftinsert, menu, drop };

// Chooses the text menu's Paste once the menu is up; false when no menu with a Paste came.
void pastefrommenu(QDateEdit* box, bool& chosen) {
    chosen = false;
    QTimer::singleShot(0, [&chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        const QString paste = QLineEdit::tr("&Paste");
        for (QAction* a : menu->actions())
            if (a->text() == paste || a->text().startsWith(paste + '\t')) {
                chosen = true;
                a->trigger();
            }
        menu->close();
    });
    // As a right click brings it: to the text, which leaves its menu to the box.
    QLineEdit* text = box->findChild<QLineEdit*>();
    const QPoint at = text->rect().center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, text->mapToGlobal(at));
    QApplication::sendEvent(text, &e);
    // The offscreen platform gives the window no activation back once the menu closed.
    box->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(box->window()));
    QVERIFY(box->hasFocus());
}

void paste(QDateEdit* box, pasteway how, const QString& text) {
    switch (how) {
    case pasteway::ctrlv:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        return;
    case pasteway::shiftinsert:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        return;
    case pasteway::menu: {
        QGuiApplication::clipboard()->setText(text);
        bool chosen = false;
        pastefrommenu(box, chosen);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(chosen, "no text menu with a Paste came up");
        return;
    }
    case pasteway::drop: {
        // Dropped onto the box: its text takes no drop of its own.
        QVERIFY(box->acceptDrops());
        QVERIFY(!box->findChild<QLineEdit*>()->acceptDrops());
        QMimeData mime;
        mime.setText(text);
        // Over the digits of the part the cursor stands in: a drop goes into the part under it.
        QLineEdit* line = box->findChild<QLineEdit*>();
        const auto [from, to] = box->currentSection() == QDateTimeEdit::YearSection    ? std::pair(0, 4)
                                : box->currentSection() == QDateTimeEdit::MonthSection ? std::pair(5, 7)
                                                                                       : std::pair(8, 10);
        const QPoint at =
            line->mapTo(box, QPoint((testkit::cursorat(line, from) + testkit::cursorat(line, to)) / 2,
                                    line->height() / 2));
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        QVERIFY(drop.isAccepted());
        return;
    }
    }
}

} // namespace

Q_DECLARE_METATYPE(pasteway)

class dateboxtest : public QObject {
    Q_OBJECT

    struct window {
        QWidget w;
        datebox* box;      // read as a step reads it
        QDateEdit* picker; // the same box, its date read as the box holds it
        QLineEdit* next;
        window() {
            auto* l = new QVBoxLayout(&w);
            box = datepicker(&w, "DTPicker1");
            picker = box;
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

    // A number typed into one part of the date shows in that part of the whole date while it is
    // typed, and changes that part once the typing ends, however it ends; a number the part
    // cannot hold is told and stays in the box, the date unchanged.
    void typedpart_data() {
        QTest::addColumn<QDateTimeEdit::Section>("section");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("end"); // the key that ends the typing, or 0: the focus moves on
        QTest::addColumn<QDate>("want");
        QTest::addColumn<QString>("told");  // the box the typing is refused with, or empty
        QTest::addColumn<QString>("shows"); // while typed, and kept when told
        const auto day = QDateTimeEdit::DaySection;
        const auto month = QDateTimeEdit::MonthSection;
        const auto year = QDateTimeEdit::YearSection;
        const QDate was(2026, 12, 13);
        QTest::newRow("day, Tab") << day << "15" << int(Qt::Key_Tab) << QDate(2026, 12, 15) << QString()
                                  << "2026-12-15";
        QTest::newRow("one-digit day, Return")
            << day << "7" << int(Qt::Key_Return) << QDate(2026, 12, 7) << QString() << "2026-12-7";
        QTest::newRow("month, Tab") << month << "03" << int(Qt::Key_Tab) << QDate(2026, 3, 13) << QString()
                                    << "2026-03-13";
        QTest::newRow("month, focus moves")
            << month << "3" << 0 << QDate(2026, 3, 13) << QString() << "2026-3-13";
        QTest::newRow("year, Tab") << year << "2025" << int(Qt::Key_Tab) << QDate(2025, 12, 13) << QString()
                                   << "2025-12-13";
        QTest::newRow("year, Return")
            << year << "2025" << int(Qt::Key_Return) << QDate(2025, 12, 13) << QString() << "2025-12-13";
        QTest::newRow("whole date from the day part, Tab")
            << day << "2025-3-4" << int(Qt::Key_Tab) << QDate(2025, 3, 4) << QString() << "2025-3-4";
        QTest::newRow("day the month lacks")
            << day << "32" << int(Qt::Key_Tab) << was << "32 is not a date: 2026-12 has 31 days."
            << "2026-12-32";
        QTest::newRow("month 13") << month << "13" << int(Qt::Key_Return) << was
                                  << "13 is not a date: a month is 1 to 12."
                                  << "2026-13-13";
        QTest::newRow("two-digit year") << year << "25" << int(Qt::Key_Tab) << was
                                        << "25 is not a date: please type the year with four digits."
                                        << "25-12-13";
        QTest::newRow("day with a mark")
            << day << "15-" << int(Qt::Key_Tab) << was << "15- is not a date. Please type it as YYYY-MM-DD."
            << "15-";
        QTest::newRow("half a date, focus moves")
            << year << "2025-03" << 0 << was << "2025-03 is not a date. Please type it as YYYY-MM-DD."
            << "2025-03";
        QTest::newRow("no 29 February, Tab") << day << "2027-02-29" << int(Qt::Key_Tab) << was
                                             << "2027-02-29 is not a date: 2027-02 has 28 days."
                                             << "2027-02-29";
        QTest::newRow("no 31 April, Return") << month << "2026-04-31" << int(Qt::Key_Return) << was
                                             << "2026-04-31 is not a date: 2026-04 has 30 days."
                                             << "2026-04-31";
        QTest::newRow("no 31 April, focus moves")
            << year << "2026-04-31" << 0 << was << "2026-04-31 is not a date: 2026-04 has 30 days."
            << "2026-04-31";
    }
    void typedpart() {
        QFETCH(QDateTimeEdit::Section, section);
        QFETCH(QString, keys);
        QFETCH(int, end);
        QFETCH(QDate, want);
        QFETCH(QString, told);
        QFETCH(QString, shows);
        window t;
        testkit::scriptedresponder boxes;
        t.picker->setCurrentSection(section);
        QTest::keyClicks(t.picker, keys);
        QCOMPARE(t.shown(), shows);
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
        QCOMPARE(t.shown(), shows); // kept for correction
        QVERIFY(t.picker->hasFocus());
        // A step that uses the date is refused in the same words, the box keeping the focus.
        boxes.expect(told);
        QTest::mouseClick(t.next, Qt::LeftButton); // told again as the user leaves the box
        QCOMPARE(boxes.count(), 2);
        QVERIFY(t.picker->hasFocus());
        boxes.expect(told);
        QVERIFY(!dateof(t.box));
        QCOMPARE(boxes.count(), 3);
        QCOMPARE(boxes.lasttext(), told);
        QVERIFY(t.picker->hasFocus());
        QCOMPARE(t.shown(), shows);
        // Esc gives the date back as it was: the user's choice, no word.
        QTest::keyClick(t.picker, Qt::Key_Escape);
        QCOMPARE(t.shown(), QStringLiteral("2026-12-13"));
        QVERIFY(dateof(t.box) == std::optional<QDate>(want));
        QCOMPARE(boxes.count(), 3);
    }

    // A text pasted or dropped is read as if typed, whole or into the part the cursor stands in:
    // a date is taken; a text that gives no date shows as it came, is told when the box is left
    // and stays, selected; the box's date is never another one made of it.
    void pasted_data() {
        QTest::addColumn<QDateTimeEdit::Section>("section");
        QTest::addColumn<pasteway>("how");
        QTest::addColumn<QDate>("was");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("want");
        QTest::addColumn<QString>("told");  // the box the text is refused with, or empty
        QTest::addColumn<QString>("shows"); // when told, where not the text as it came
        const auto day = QDateTimeEdit::DaySection;
        const auto month = QDateTimeEdit::MonthSection;
        const auto year = QDateTimeEdit::YearSection;
        const QDate dec(2026, 12, 13), apr(2026, 4, 13);
        const QString feb30 = "2026-02-30 is not a date: 2026-02 has 28 days.";
        const QString apr31 = "31 is not a date: 2026-04 has 30 days.";
        QTest::newRow("whole date, Ctrl+V")
            << year << pasteway::ctrlv << dec << "2026-02-28" << QDate(2026, 2, 28) << QString() << QString();
        QTest::newRow("30 February, Ctrl+V")
            << day << pasteway::ctrlv << dec << "2026-02-30" << dec << feb30 << QString();
        QTest::newRow("30 February, menu")
            << year << pasteway::menu << dec << "2026-02-30" << dec << feb30 << QString();
        QTest::newRow("29 February 2027, Shift+Insert")
            << month << pasteway::shiftinsert << dec << "2027-02-29" << dec
            << "2027-02-29 is not a date: 2027-02 has 28 days." << QString();
        QTest::newRow("31 April, menu") << year << pasteway::menu << dec << "2026-04-31" << dec
                                        << "2026-04-31 is not a date: 2026-04 has 30 days." << QString();
        QTest::newRow("month 13, Ctrl+V") << year << pasteway::ctrlv << dec << "2026-13-01" << dec
                                          << "2026-13-01 is not a date: a month is 1 to 12." << QString();
        QTest::newRow("month 13, dropped") << day << pasteway::drop << dec << "2026-13-01" << dec
                                           << "2026-13-01 is not a date: a month is 1 to 12." << QString();
        QTest::newRow("31 into April's day, Ctrl+V")
            << day << pasteway::ctrlv << apr << "31" << apr << apr31 << QString("2026-04-31");
        QTest::newRow("31 into April's day, menu")
            << day << pasteway::menu << apr << "31" << apr << apr31 << QString("2026-04-31");
        QTest::newRow("31 into April's day, dropped")
            << day << pasteway::drop << apr << "31" << apr << apr31 << QString("2026-04-31");
        QTest::newRow("13 into the month, Shift+Insert")
            << month << pasteway::shiftinsert << apr << "13" << apr << "13 is not a date: a month is 1 to 12."
            << QString("2026-13-13");
        QTest::newRow("30 into April's day, Shift+Insert")
            << day << pasteway::shiftinsert << apr << "30" << QDate(2026, 4, 30) << QString() << QString();
        QTest::newRow("2 into the month, dropped")
            << month << pasteway::drop << apr << "2" << QDate(2026, 2, 13) << QString() << QString();
        QTest::newRow("a year into the year, menu")
            << year << pasteway::menu << apr << "2025" << QDate(2025, 4, 13) << QString() << QString();
        QTest::newRow("a date with a line break, dropped") << year << pasteway::drop << dec << "2026-02-28\n"
                                                           << QDate(2026, 2, 28) << QString() << QString();
        QTest::newRow("words, Ctrl+V") << year << pasteway::ctrlv << dec << "Feb 30" << dec
                                       << "Feb 30 is not a date. Please type it as YYYY-MM-DD." << QString();
    }
    void pasted() {
        QFETCH(QDateTimeEdit::Section, section);
        QFETCH(pasteway, how);
        QFETCH(QDate, was);
        QFETCH(QString, text);
        QFETCH(QDate, want);
        QFETCH(QString, told);
        QFETCH(QString, shows);
        // A number pasted into a part stands in its place in the whole date.
        const QString kept = shows.isEmpty() ? text : shows;
        window t;
        testkit::scriptedresponder boxes;
        t.picker->setDate(was);
        t.picker->setCurrentSection(section);
        paste(t.picker, how, text);
        if (QTest::currentTestFailed()) return;
        if (!told.isEmpty()) {
            QCOMPARE(t.shown(), kept); // as it came, not made into another date
            QCOMPARE(t.picker->date(), was);
            boxes.expect(told);
        }
        QTest::mouseClick(t.next, Qt::LeftButton); // the user leaves the box
        QCOMPARE(t.picker->date(), want);
        if (told.isEmpty()) {
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(t.shown(), want.toString(QStringLiteral("yyyy-MM-dd")));
            QVERIFY(t.next->hasFocus());
            return;
        }
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.lasttext(), told);
        QVERIFY(t.picker->hasFocus());
        QCOMPARE(t.shown(), kept);
        QCOMPARE(t.picker->findChild<QLineEdit*>()->selectedText(), kept);
        // A step that reads the box is refused in the same words.
        boxes.expect(told);
        QVERIFY(!dateof(t.box));
        QCOMPARE(t.picker->date(), was);
    }

    // A day, month or year typed or pasted into its part that gives a day the month lacks is told
    // as a whole date is, when the user leaves the box or a step reads it, and stays for
    // correction, selected: a month or a year as the whole date it gives. The date stays; it is
    // never moved to the month's last day. A part that gives a day is taken.
    void partgivesnoday_data() {
        QTest::addColumn<QDate>("was");
        QTest::addColumn<QDateTimeEdit::Section>("section");
        QTest::addColumn<QString>("how"); // "keys", "ctrlv" or "drop"
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("step"); // read by a step (dateof), else the user leaves the box
        QTest::addColumn<QDate>("want");
        QTest::addColumn<QString>("told"); // empty: taken
        QTest::addColumn<QString>("kept");
        const auto day = QDateTimeEdit::DaySection;
        const auto month = QDateTimeEdit::MonthSection;
        const auto year = QDateTimeEdit::YearSection;
        const QDate dec31(2026, 12, 31), leap(2024, 2, 29), apr(2026, 4, 13);
        const QString feb = "2026-02-31 is not a date: 2026-02 has 28 days.";
        const QString y2027 = "2027-02-29 is not a date: 2027-02 has 28 days.";
        const QString apr31 = "31 is not a date: 2026-04 has 30 days.";
        QTest::newRow("month 2 on the 31st, typed, left") << dec31 << month << "keys"
                                                          << "2" << false << dec31 << feb << "2026-02-31";
        QTest::newRow("month 2 on the 31st, typed, read") << dec31 << month << "keys"
                                                          << "2" << true << dec31 << feb << "2026-02-31";
        QTest::newRow("month 2 on the 31st, pasted, read") << dec31 << month << "ctrlv"
                                                           << "2" << true << dec31 << feb << "2026-02-31";
        QTest::newRow("month 02 on the 31st, dropped, left") << dec31 << month << "drop"
                                                             << "02" << false << dec31 << feb << "2026-02-31";
        QTest::newRow("year 2027 on 29 February, typed, read")
            << leap << year << "keys"
            << "2027" << true << leap << y2027 << "2027-02-29";
        QTest::newRow("year 2027 on 29 February, pasted, left")
            << leap << year << "ctrlv"
            << "2027" << false << leap << y2027 << "2027-02-29";
        QTest::newRow("day 31 in April, typed, read") << apr << day << "keys"
                                                      << "31" << true << apr << apr31 << "2026-04-31";
        QTest::newRow("day 31 in April, pasted, left") << apr << day << "ctrlv"
                                                       << "31" << false << apr << apr31 << "2026-04-31";
        QTest::newRow("month 3 on the 31st, typed, left")
            << dec31 << month << "keys"
            << "3" << false << QDate(2026, 3, 31) << QString() << QString();
        QTest::newRow("month 3 on the 31st, pasted, read")
            << dec31 << month << "ctrlv"
            << "3" << true << QDate(2026, 3, 31) << QString() << QString();
        QTest::newRow("year 2028 on 29 February, typed, read")
            << leap << year << "keys"
            << "2028" << true << QDate(2028, 2, 29) << QString() << QString();
        QTest::newRow("day 30 in April, dropped, left")
            << apr << day << "drop"
            << "30" << false << QDate(2026, 4, 30) << QString() << QString();
    }
    void partgivesnoday() {
        QFETCH(QDate, was);
        QFETCH(QDateTimeEdit::Section, section);
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(bool, step);
        QFETCH(QDate, want);
        QFETCH(QString, told);
        QFETCH(QString, kept);
        window t;
        testkit::scriptedresponder boxes;
        t.picker->setDate(was);
        t.picker->setCurrentSection(section);
        if (how == "keys")
            QTest::keyClicks(t.picker, text);
        else
            paste(t.picker, how == "drop" ? pasteway::drop : pasteway::ctrlv, text);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(t.picker->date(), was); // nothing taken before the typing ends
        if (!told.isEmpty()) boxes.expect(told);
        const auto end = [&] {
            if (step) return dateof(t.box);
            QTest::mouseClick(t.next, Qt::LeftButton);
            return std::optional<QDate>();
        };
        const std::optional<QDate> read = end();
        QCOMPARE(t.picker->date(), want);
        if (told.isEmpty()) {
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(t.shown(), want.toString(QStringLiteral("yyyy-MM-dd")));
            if (step) QVERIFY(read == std::optional<QDate>(want));
            return;
        }
        QVERIFY(!read);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.lasttext(), told);
        QVERIFY(t.picker->hasFocus());
        QCOMPARE(t.shown(), kept);
        QCOMPARE(t.picker->findChild<QLineEdit*>()->selectedText(), kept);
        // Told again in the same words the other way, and still kept.
        boxes.expect(told);
        if (step)
            QTest::mouseClick(t.next, Qt::LeftButton);
        else
            QVERIFY(!dateof(t.box));
        QCOMPARE(boxes.count(), 2);
        QVERIFY(t.picker->hasFocus());
        QCOMPARE(t.shown(), kept);
        QCOMPARE(t.picker->date(), was);
        // Typed over, a date is taken.
        QTest::keyClicks(t.picker, "2025-02-28");
        QCOMPARE(t.picker->date(), QDate(2025, 2, 28));
        QCOMPARE(boxes.count(), 2);
    }

    // Whatever way the user points at a part of the date, what is typed or pasted next goes into
    // that part: a click or a double-click at every pixel column over the part and the "-" after
    // it (the year from the text's left edge, the day to its right edge), the cursor moved there
    // with Left or Right, the part chosen with Tab or Shift+Tab; a text dropped at any of those
    // columns goes into the part under it. A part that gives a date is taken when the box is
    // left; one that gives none is told then and kept for correction.
    void pointedpart_data() {
        QTest::addColumn<QDateTimeEdit::Section>("part");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("pasted"); // with Ctrl+V (or dropped), else typed
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("want");   // the date as it was when told
        QTest::addColumn<QString>("told"); // empty: taken
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("shows"); // while typed: the whole date, the part typed in it
        const auto year = QDateTimeEdit::YearSection;
        const auto month = QDateTimeEdit::MonthSection;
        const auto day = QDateTimeEdit::DaySection;
        const QDate was(2026, 12, 31);
        struct typing {
            QDateTimeEdit::Section part;
            const char* name;
            QString text;
            QDate want;
            QString told;
            QString kept;
            QString shows;
        };
        const typing typings[] = {
            {year, "year", "2025", QDate(2025, 12, 31), {}, {}, "2025-12-31"},
            {year, "year", "25", was, "25 is not a date: please type the year with four digits.", "25-12-31",
             "25-12-31"},
            {month, "month", "03", QDate(2026, 3, 31), {}, {}, "2026-03-31"},
            {month, "month", "02", was, "2026-02-31 is not a date: 2026-02 has 28 days.", "2026-02-31",
             "2026-02-31"},
            {day, "day", "15", QDate(2026, 12, 15), {}, {}, "2026-12-15"},
            {day, "day", "32", was, "32 is not a date: 2026-12 has 31 days.", "2026-12-32", "2026-12-32"},
        };
        for (const typing& t : typings)
            for (const char* way : {"click", "double-click", "Left", "Right", "Tab", "Shift+Tab", "drop"})
                for (const bool pasted : {false, true})
                    if (pasted || QLatin1String(way) != QLatin1String("drop"))
                        QTest::newRow(qPrintable(
                            QString("%1, %2, %3 %4").arg(t.name, way, pasted ? "pasted" : "typed", t.text)))
                            << t.part << QString(way) << pasted << t.text << t.want << t.told << t.kept
                            << t.shows;
    }
    void pointedpart() {
        QFETCH(QDateTimeEdit::Section, part);
        QFETCH(QString, way);
        QFETCH(bool, pasted);
        QFETCH(QString, text);
        QFETCH(QDate, want);
        QFETCH(QString, told);
        QFETCH(QString, kept);
        QFETCH(QString, shows);
        window t;
        testkit::scriptedresponder boxes;
        QLineEdit* line = t.picker->findChild<QLineEdit*>();
        const QDate was(2026, 12, 31);
        t.picker->setDate(was);
        struct pointing {
            QString where;
            std::function<void()> point; // before the text comes
            int dropat = -1;             // the column the text is dropped at, or -1
        };
        std::vector<pointing> points;
        if (way == "click" || way == "double-click" || way == "drop") {
            for (const testkit::datecolumns& c : testkit::datecolumnsof(line))
                for (int x = c.from; c.part == part && x <= c.to; ++x) {
                    const QPoint at(x, line->height() / 2);
                    const QString where = QString("at x %1").arg(x);
                    if (way == "drop")
                        points.push_back({where, [] {}, x});
                    else if (way == "click")
                        points.push_back(
                            {where, [line, at] { QTest::mouseClick(line, Qt::LeftButton, {}, at); }});
                    else
                        points.push_back({where, [line, at] { testkit::doubleclick(line, at); }});
                }
            if (QTest::currentTestFailed()) return;
        } else if (way == "Left" || way == "Right") {
            // The cursor positions of a part run from before its first digit to after its last;
            // the keys reach each from the end of the text they start from.
            const auto inpart = [part](int pos) {
                return part == QDateTimeEdit::YearSection    ? pos <= 4
                       : part == QDateTimeEdit::MonthSection ? pos >= 5 && pos <= 7
                                                             : pos >= 8;
            };
            const bool left = way == "Left";
            for (int n = 0; n <= 10; ++n)
                if (inpart(left ? 10 - n : n))
                    points.push_back({QString("after %1 keys").arg(n), [&t, n, left] {
                                          t.picker->setFocus();
                                          QTest::keyClick(t.picker, left ? Qt::Key_End : Qt::Key_Home);
                                          for (int i = 0; i < n; ++i)
                                              QTest::keyClick(t.picker, left ? Qt::Key_Left : Qt::Key_Right);
                                      }});
        } else {
            // Into the box from the box after it, then on from part to part.
            const bool back = way == "Shift+Tab";
            const int n = part == QDateTimeEdit::MonthSection            ? 1
                          : (part == QDateTimeEdit::YearSection) == back ? 2
                                                                         : 0;
            points.push_back({QString("after %1 keys").arg(n + 1), [&t, n, back] {
                                  QTest::keyClick(t.next, back ? Qt::Key_Backtab : Qt::Key_Tab);
                                  for (int i = 0; i < n; ++i)
                                      QTest::keyClick(t.picker, back ? Qt::Key_Backtab : Qt::Key_Tab);
                              }});
        }
        QVERIFY(!points.empty());
        for (const auto& [where, point, dropat] : points) {
            t.next->setFocus();
            point();
            if (dropat >= 0) {
                QMimeData mime;
                mime.setText(text);
                const QPoint at = line->mapTo(t.picker, QPoint(dropat, line->height() / 2));
                QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(t.picker, &enter);
                QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(t.picker, &drop);
                QVERIFY(drop.isAccepted());
            } else {
                QVERIFY2(t.picker->hasFocus(), qPrintable(where));
                if (pasted)
                    paste(t.picker, pasteway::ctrlv, text);
                else
                    QTest::keyClicks(t.picker, text);
            }
            QVERIFY2(t.shown() == shows, qPrintable(where + ": shows " + t.shown()));
            if (!told.isEmpty()) boxes.expect(told);
            QTest::mouseClick(t.next, Qt::LeftButton); // the user leaves the box
            QVERIFY2(t.picker->date() == want,
                     qPrintable(where + ": the date is " + t.picker->date().toString(Qt::ISODate)));
            if (told.isEmpty()) {
                QVERIFY2(boxes.count() == 0, qPrintable(where + ": told " + boxes.lasttext()));
                QVERIFY2(t.shown() == want.toString(QStringLiteral("yyyy-MM-dd")), qPrintable(where));
                t.picker->setDate(was);
                continue;
            }
            QVERIFY2(boxes.count() == 1, qPrintable(where));
            QCOMPARE(boxes.lasttext(), told);
            QVERIFY2(t.picker->hasFocus(), qPrintable(where));
            QVERIFY2(t.shown() == kept, qPrintable(where + ": keeps " + t.shown()));
            QTest::keyClick(t.picker, Qt::Key_Escape);
            QCOMPARE(t.shown(), QStringLiteral("2026-12-31"));
            boxes.clear();
        }
    }

    // After a text that gives no date was told, a part of it is pointed at as a part of a date
    // is: a click or a double-click at every pixel column over the part and the "-" after it,
    // the cursor moved there with Home and Right or End and Left, a text dropped at any of those
    // columns. What is typed or pasted next goes into that part of the text, the rest of it kept:
    // a date it gives is taken when the box is left, one it does not give is told then and kept.
    // The text told came whole, as a month typed into a date, or as a day.
    void pointedafternodate_data() {
        QTest::addColumn<QString>("start"); // how the text that gives no date came
        QTest::addColumn<QDateTimeEdit::Section>("part");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("pasted"); // with Ctrl+V (or dropped), else typed
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shows"); // while typed, and kept when told
        QTest::addColumn<QDate>("want");    // taken; invalid: told
        QTest::addColumn<QString>("told");
        const auto year = QDateTimeEdit::YearSection;
        const auto month = QDateTimeEdit::MonthSection;
        const auto day = QDateTimeEdit::DaySection;
        struct typing {
            const char* start;
            QDateTimeEdit::Section part;
            const char* name;
            QString text, shows;
            QDate want;
            QString told;
        };
        const typing typings[] = {
            {"whole", year, "year", "2028", "2028-02-29", QDate(2028, 2, 29), {}},
            {"whole", month, "month", "03", "2027-03-29", QDate(2027, 3, 29), {}},
            {"whole", day, "day", "28", "2027-02-28", QDate(2027, 2, 28), {}},
            {"month", year, "year", "2024", "2024-02-31", QDate(),
             "2024-02-31 is not a date: 2024-02 has 29 days."},
            {"month", month, "month", "3", "2026-3-31", QDate(2026, 3, 31), {}},
            {"month", day, "day", "28", "2026-02-28", QDate(2026, 2, 28), {}},
            {"day", year, "year", "2025", "2025-04-31", QDate(),
             "2025-04-31 is not a date: 2025-04 has 30 days."},
            {"day", month, "month", "05", "2026-05-31", QDate(2026, 5, 31), {}},
            {"day", day, "day", "30", "2026-04-30", QDate(2026, 4, 30), {}},
        };
        for (const typing& t : typings)
            for (const char* way : {"click", "double-click", "keys", "drop"})
                for (const bool pasted : {false, true})
                    if (pasted || QLatin1String(way) != QLatin1String("drop"))
                        QTest::newRow(
                            qPrintable(QString("%1 told, %2, %3, %4 %5")
                                           .arg(t.start, t.name, way, pasted ? "pasted" : "typed", t.text)))
                            << QString(t.start) << t.part << QString(way) << pasted << t.text << t.shows
                            << t.want << t.told;
    }
    void pointedafternodate() {
        QFETCH(QString, start);
        QFETCH(QDateTimeEdit::Section, part);
        QFETCH(QString, way);
        QFETCH(bool, pasted);
        QFETCH(QString, text);
        QFETCH(QString, shows);
        QFETCH(QDate, want);
        QFETCH(QString, told);
        window t;
        testkit::scriptedresponder boxes;
        QLineEdit* line = t.picker->findChild<QLineEdit*>();
        // The box told that its text gives no date, the text standing selected.
        const QDate was = start == "day" ? QDate(2026, 4, 30) : QDate(2026, 12, 31);
        const auto nodate = [&] {
            t.picker->setDate(was);
            t.picker->setFocus();
            if (start == "whole") {
                QTest::keyClicks(t.picker, "2027-02-29");
                boxes.expect("2027-02-29 is not a date: 2027-02 has 28 days.");
            } else if (start == "month") {
                t.picker->setCurrentSection(QDateTimeEdit::MonthSection);
                QTest::keyClicks(t.picker, "2");
                boxes.expect("2026-02-31 is not a date: 2026-02 has 28 days.");
            } else {
                t.picker->setCurrentSection(QDateTimeEdit::DaySection);
                QTest::keyClicks(t.picker, "31");
                boxes.expect("31 is not a date: 2026-04 has 30 days.");
            }
            QTest::keyClick(t.picker, Qt::Key_Return);
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(line->selectedText(), line->text());
            boxes.clear();
        };
        nodate();
        if (QTest::currentTestFailed()) return;
        struct pointing {
            QString where;
            std::function<void()> point;
            int dropat = -1;
        };
        std::vector<pointing> points;
        if (way == "keys") {
            const auto inpart = [part](int pos) {
                return part == QDateTimeEdit::YearSection    ? pos <= 4
                       : part == QDateTimeEdit::MonthSection ? pos >= 5 && pos <= 7
                                                             : pos >= 8;
            };
            for (const bool left : {false, true})
                for (int n = 0; n <= 10; ++n)
                    if (inpart(left ? 10 - n : n))
                        points.push_back({QString("%1 and %2 %3")
                                              .arg(left ? "End" : "Home")
                                              .arg(n)
                                              .arg(left ? "Left" : "Right"),
                                          [&t, n, left] {
                                              QTest::keyClick(t.picker, left ? Qt::Key_End : Qt::Key_Home);
                                              for (int i = 0; i < n; ++i)
                                                  QTest::keyClick(t.picker,
                                                                  left ? Qt::Key_Left : Qt::Key_Right);
                                          }});
        } else {
            for (const testkit::datecolumns& c : testkit::datecolumnsof(line))
                for (int x = c.from; c.part == part && x <= c.to; ++x) {
                    const QPoint at(x, line->height() / 2);
                    const QString where = QString("at x %1").arg(x);
                    if (way == "drop")
                        points.push_back({where, [] {}, x});
                    else if (way == "click")
                        points.push_back(
                            {where, [line, at] { QTest::mouseClick(line, Qt::LeftButton, {}, at); }});
                    else
                        points.push_back({where, [line, at] { testkit::doubleclick(line, at); }});
                }
            if (QTest::currentTestFailed()) return;
        }
        QVERIFY(!points.empty());
        bool first = true;
        for (const auto& [where, point, dropat] : points) {
            if (!first) nodate();
            first = false;
            if (QTest::currentTestFailed()) return;
            point();
            if (dropat >= 0) {
                QMimeData mime;
                mime.setText(text);
                const QPoint at = line->mapTo(t.picker, QPoint(dropat, line->height() / 2));
                QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(t.picker, &enter);
                QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(t.picker, &drop);
                QVERIFY(drop.isAccepted());
            } else if (pasted) {
                paste(t.picker, pasteway::ctrlv, text);
            } else {
                QTest::keyClicks(t.picker, text);
            }
            QVERIFY2(t.shown() == shows, qPrintable(where + ": shows " + t.shown()));
            QCOMPARE(boxes.count(), 0);
            if (!told.isEmpty()) boxes.expect(told);
            QTest::mouseClick(t.next, Qt::LeftButton); // the user leaves the box
            if (want.isValid()) {
                QVERIFY2(boxes.count() == 0, qPrintable(where + ": told " + boxes.lasttext()));
                QVERIFY2(t.picker->date() == want,
                         qPrintable(where + ": the date is " + t.picker->date().toString(Qt::ISODate)));
                QVERIFY2(t.shown() == want.toString(QStringLiteral("yyyy-MM-dd")), qPrintable(where));
                continue;
            }
            QVERIFY2(boxes.count() == 1, qPrintable(where));
            QCOMPARE(boxes.lasttext(), told);
            QVERIFY2(t.picker->date() == was, qPrintable(where));
            QVERIFY2(t.shown() == shows, qPrintable(where + ": keeps " + t.shown()));
            QTest::keyClick(t.picker, Qt::Key_Escape);
            boxes.clear();
        }
    }

    // With the whole date selected, by a triple-click anywhere over the text or by Ctrl+A, what
    // is typed or pasted replaces the whole date: it is read as a whole date, never as the part
    // the cursor happens to stand in.
    void wholeselected_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("want"); // the date as it was when told
        QTest::addColumn<QString>("told");
        const QDate was(2026, 12, 31);
        for (const char* way : {"triple-click", "Ctrl+A"})
            for (const bool pasted : {false, true}) {
                const QString how = QString("%1, %2 ").arg(way, pasted ? "pasted" : "typed");
                QTest::newRow(qPrintable(how + "02")) << QString(way) << pasted << "02" << was
                                                      << "02 is not a date. Please type it as YYYY-MM-DD.";
                QTest::newRow(qPrintable(how + "a date"))
                    << QString(way) << pasted << "2025-03-04" << QDate(2025, 3, 4) << QString();
            }
    }
    void wholeselected() {
        QFETCH(QString, way);
        QFETCH(bool, pasted);
        QFETCH(QString, text);
        QFETCH(QDate, want);
        QFETCH(QString, told);
        window t;
        testkit::scriptedresponder boxes;
        QLineEdit* line = t.picker->findChild<QLineEdit*>();
        const QDate was(2026, 12, 31);
        t.picker->setDate(was);
        std::vector<std::pair<QString, std::function<void()>>> points;
        if (way == "Ctrl+A") {
            points.emplace_back(QString("Ctrl+A"), [&t] {
                t.picker->setFocus();
                QTest::keyClick(t.picker, Qt::Key_A, Qt::ControlModifier);
            });
        } else {
            for (int x = 0; x < line->width(); ++x)
                points.emplace_back(QString("at x %1").arg(x), [line, x] {
                    const QPoint at(x, line->height() / 2);
                    testkit::doubleclick(line, at);
                    QTest::mouseClick(line, Qt::LeftButton, {}, at);
                });
        }
        for (const auto& [where, point] : points) {
            t.next->setFocus();
            point();
            QVERIFY2(line->selectedText() == "2026-12-31",
                     qPrintable(where + ": selects " + line->selectedText()));
            if (pasted)
                paste(t.picker, pasteway::ctrlv, text);
            else
                QTest::keyClicks(t.picker, text);
            if (!told.isEmpty()) boxes.expect(told);
            QTest::mouseClick(t.next, Qt::LeftButton); // the user leaves the box
            QVERIFY2(t.picker->date() == want,
                     qPrintable(where + ": the date is " + t.picker->date().toString(Qt::ISODate)));
            if (told.isEmpty()) {
                QVERIFY2(boxes.count() == 0, qPrintable(where + ": told " + boxes.lasttext()));
                t.picker->setDate(was);
                continue;
            }
            QVERIFY2(boxes.count() == 1, qPrintable(where));
            QVERIFY2(t.shown() == text, qPrintable(where + ": keeps " + t.shown()));
            QTest::keyClick(t.picker, Qt::Key_Escape);
            boxes.clear();
        }
    }

    // A long text pasted is told in a box the screen holds: the words quote its start; the box
    // keeps it whole for correction.
    void longpastefitsthescreen() {
        window t;
        // The boxes as the program shows them, for this test alone.
        struct shownboxes {
            msgbox::responder* before = msgbox::currentresponder();
            shownboxes() { msgbox::installwindowresponder(); }
            ~shownboxes() { msgbox::setresponder(before); }
        } shown;
        const QString text = QString("2026-02-30").repeated(50); // 500 characters, no blank
        QString words;
        int width = 0;
        auto* watch = new QTimer(&t.w);
        watch->setInterval(10);
        QObject::connect(watch, &QTimer::timeout, [&, watch] {
            if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                watch->stop();
                watch->deleteLater();
                words = b->text();
                width = b->frameGeometry().width();
                b->accept();
            }
        });
        watch->start();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(t.picker, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!dateof(t.box));
        QCOMPARE(words, text.left(dates::quotedmost - 1) + QChar(0x2026) +
                            " is not a date. Please type it as YYYY-MM-DD.");
        QVERIFY(width > 0);
        QVERIFY2(width <= t.w.screen()->availableGeometry().width(), qPrintable(QString::number(width)));
        QCOMPARE(t.shown(), text);
        QCOMPARE(t.picker->date(), QDate(2026, 12, 13));
    }

    // A text refused is mended as in a text box: told, it stands selected and typing or a paste
    // replaces it; Ctrl+A selects a typing whole.
    void refusedtextisreplaced() {
        window t;
        testkit::scriptedresponder boxes;
        QLineEdit* text = t.picker->findChild<QLineEdit*>();
        QTest::keyClicks(t.picker, "2027-02-29");
        boxes.expect("2027-02-29 is not a date: 2027-02 has 28 days.");
        QTest::keyClick(t.picker, Qt::Key_Return);
        QCOMPARE(text->selectedText(), QString("2027-02-29"));
        // A window manager gives the window its focus back only after the box has closed.
        QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(t.picker, &back);
        QCOMPARE(text->selectedText(), QString("2027-02-29"));
        QTest::keyClicks(t.picker, "2027-02-28");
        QCOMPARE(t.picker->date(), QDate(2027, 2, 28));
        QCOMPARE(t.shown(), QString("2027-02-28"));

        QTest::keyClicks(t.picker, "2026-04-31");
        boxes.expect("2026-04-31 is not a date: 2026-04 has 30 days.");
        QTest::keyClick(t.picker, Qt::Key_Tab);
        QGuiApplication::clipboard()->setText("2026-04-30");
        QTest::keyClick(t.picker, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(t.picker->date(), QDate(2026, 4, 30));
        QCOMPARE(t.shown(), QString("2026-04-30"));

        // Not yet told: Ctrl+A, then the keys typed take its place.
        QTest::keyClicks(t.picker, "2026-06-31");
        QTest::keyClick(t.picker, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(text->selectedText(), QString("2026-06-31"));
        QTest::keyClicks(t.picker, "2026-6-30");
        QCOMPARE(t.shown(), QString("2026-6-30"));
        QTest::keyClick(t.picker, Qt::Key_Tab);
        QCOMPARE(t.picker->date(), QDate(2026, 6, 30));
        QCOMPARE(boxes.count(), 2);
    }

    // Once told, a text that gives no date is told again when the user leaves the box or a step
    // reads it, not when the program moves the focus (a key that selects another box).
    void programfocustellsnothingagain() {
        window t;
        testkit::scriptedresponder boxes;
        const QString told = "2027-02-29 is not a date: 2027-02 has 28 days.";
        QTest::keyClicks(t.picker, "2027-02-29");
        boxes.expect(told);
        QTest::keyClick(t.picker, Qt::Key_Tab);
        QCOMPARE(boxes.count(), 1);
        t.next->setFocus();
        QCOMPARE(boxes.count(), 1);
        QVERIFY(t.next->hasFocus());
        QCOMPARE(t.shown(), QString("2027-02-29")); // still there for correction
        QCOMPARE(t.picker->date(), QDate(2026, 12, 13));
        boxes.expect(told);
        QVERIFY(!dateof(t.box));
        QCOMPARE(boxes.count(), 2);
        QVERIFY(t.picker->hasFocus());
        t.next->setFocus();
        QCOMPARE(boxes.count(), 2);
        // The user comes back and leaves: told.
        t.picker->setFocus(Qt::MouseFocusReason);
        boxes.expect(told);
        QTest::mouseClick(t.next, Qt::LeftButton);
        QCOMPARE(boxes.count(), 3);
        QVERIFY(t.picker->hasFocus());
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
        QTest::keyClick(t.picker, Qt::Key_End); // the text told stands selected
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
        QVERIFY(dateof(t.box) == std::optional<QDate>(QDate(2027, 3, 5)));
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
