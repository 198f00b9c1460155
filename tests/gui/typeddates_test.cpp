// A date that is no date typed into the main window's input date and into the bank register's
// date, whole or as a month typed or pasted into its part: told when the box is left, kept
// there, and a save meanwhile (F5, which leaves no box) is refused in the same words with the
// focus on the box; a key that moves the focus to another box (F1) tells nothing again. Nothing
// is saved on another date; once typed over, the item is saved on the date typed.
//
// Boxes expected: the refusal of the typed text, when the box is left and at the save; nothing else.
#include "app/colours.h"
#include "app/datafiles.h"
#include "assets/gui/assetwindows.h"
#include "assets/gui/zjasanbank2.h"
#include "assets/gui/zjasanfrm.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/datebox.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/datepoints.h"
#include "support/scripted.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <memory>

using namespace gildfern;

namespace {

// The days the saved items stand on, read on a connection of their own.
QStringList days(const QString& file, const char* sql) {
    db::connection c;
    c.open(file, md().databasekey());
    QStringList l;
    for (db::statement s = c.query(QString::fromLatin1(sql)); s.next();)
        l << s.text(0);
    return l;
}

QStringList ledgerdays() {
    return days(datafiles::bookfile(md().programfolder, QStringLiteral("master")),
                "SELECT iday FROM nayegtable ORDER BY idx");
}

QStringList bankdays() {
    return days(datafiles::settingsfile(md().programfolder), "SELECT guraday FROM banktable ORDER BY idx");
}

// A window with a date box and an entry, as the test drives it.
struct entrywindow {
    QWidget* window;
    QDateEdit* picker;
    std::function<void()> fill; // types an entry that may be saved
    std::function<QStringList()> saved;
};

entrywindow openmain() {
    gildfern::main& m = forms::get<gildfern::main>();
    forms::showmodeless(m);
    return {&m, m.DTPicker1,
            [&m] {
                m.Text1->setText("Lunch");
                m.Text3->setText("50");
                m.Text4->setText("1a");
            },
            ledgerdays};
}

entrywindow openregister() {
    forms::get<gildfern::main>(); // the register reaches the main window's book
    forms::get<zjasanfrm>().bankeditnum = 1;
    zjasanbank2& r = forms::get<zjasanbank2>();
    r.show();
    r.activation();
    return {&r, r.DTPicker1,
            [&r] {
                r.Text9->setText("Lunch");
                r.Text11->setText("100");
            },
            bankdays};
}

} // namespace

class typeddates_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

  private slots:
    void init() {
        clock::settoday(QDate(2026, 11, 29));
        wire();
        data = std::make_unique<testkit::datafolder>();
        data->openall();
        colours::fillbasecolor();
        colours::loadcolorset(colours::colourset::general);
        md().vernum = "3.6";
        md().jangbuconn.exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('1', 'Living')");
        md().jangbuconn.exec("INSERT INTO codesub (code, CodeName) VALUES ('1a', 'Food')");
        md().setupconn.exec("INSERT INTO setupval (s5, s6, s7) VALUES ('Gildfern', 0, 1)");
        md().setupconn.exec("INSERT INTO bankinfo (num, isuse, bankname, tongname, Name, accountnum) VALUES "
                            "(1, 0, 'B', 'A', 'K', '1')");
        installassetwindows();
    }
    void cleanup() {
        forms::unload<zjasanbank2>();
        forms::unload<zjasanfrm>();
        forms::unload<gildfern::main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        data.reset();
        clock::reset();
    }

    void nodateisnotsaved_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QDateTimeEdit::Section>("part"); // typed into; NoSection: a whole date
        QTest::addColumn<bool>("pasted");                 // with Ctrl+V, else typed
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("kept");   // in the box for correction
        QTest::addColumn<QString>("mended"); // typed over it, a date
        const QString feb = "2027-02-29 is not a date: 2027-02 has 28 days.";
        const QString apr = "2026-04-31 is not a date: 2026-04 has 30 days.";
        // Month 2 on the 29th of a common year: no day 29, and no 28th in its place.
        const QString feb29 = "2026-02-29 is not a date: 2026-02 has 28 days.";
        const auto whole = QDateTimeEdit::NoSection;
        const auto month = QDateTimeEdit::MonthSection;
        QTest::newRow("input date, 29 February")
            << "main" << whole << false << "2027-02-29" << feb << "2027-02-29"
            << "2027-02-28";
        QTest::newRow("input date, 31 April")
            << "main" << whole << false << "2026-04-31" << apr << "2026-04-31"
            << "2026-04-30";
        QTest::newRow("register date, 29 February")
            << "register" << whole << false << "2027-02-29" << feb << "2027-02-29"
            << "2027-02-28";
        QTest::newRow("register date, 31 April")
            << "register" << whole << false << "2026-04-31" << apr << "2026-04-31"
            << "2026-04-30";
        QTest::newRow("input date, month 2 typed on the 29th")
            << "main" << month << false << "2" << feb29 << "2026-02-29"
            << "2026-02-28";
        QTest::newRow("input date, month 2 pasted on the 29th")
            << "main" << month << true << "2" << feb29 << "2026-02-29"
            << "2026-02-28";
        QTest::newRow("register date, month 02 typed on the 29th")
            << "register" << month << false << "02" << feb29 << "2026-02-29"
            << "2026-02-28";
        QTest::newRow("register date, month 2 pasted on the 29th")
            << "register" << month << true << "2" << feb29 << "2026-02-29"
            << "2026-02-28";
    }
    void nodateisnotsaved() {
        QFETCH(QString, window);
        QFETCH(QDateTimeEdit::Section, part);
        QFETCH(bool, pasted);
        QFETCH(QString, typed);
        QFETCH(QString, told);
        QFETCH(QString, kept);
        QFETCH(QString, mended);
        const entrywindow w = window == "main" ? openmain() : openregister();
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        QCOMPARE(w.picker->date(), QDate(2026, 11, 29));
        QLineEdit* text = w.picker->findChild<QLineEdit*>();
        testkit::scriptedresponder boxes;

        w.picker->setFocus();
        if (part != QDateTimeEdit::NoSection) w.picker->setCurrentSection(part);
        if (pasted) {
            QGuiApplication::clipboard()->setText(typed);
            QTest::keyClick(w.picker, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(w.picker, typed);
        }
        boxes.expect(told);
        QTest::keyClick(w.picker, Qt::Key_Tab);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(text->text(), kept); // kept for correction
        QCOMPARE(text->selectedText(), kept);
        QVERIFY(w.picker->hasFocus());
        QCOMPARE(w.picker->date(), QDate(2026, 11, 29));

        w.fill();
        boxes.expect(told);
        QTest::keyClick(w.picker, Qt::Key_F5);
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.lasttext(), told);
        QVERIFY(w.picker->hasFocus());
        QCOMPARE(w.saved(), QStringList());
        int told2 = 2;
        if (window == "main") {
            // F1 moves the focus to the item box: no leaving by the user, nothing told again.
            // The save still reads the box.
            QTest::keyClick(w.picker, Qt::Key_F1);
            QCOMPARE(boxes.count(), 2);
            QVERIFY(!w.picker->hasFocus());
            QCOMPARE(text->text(), kept);
            boxes.expect(told);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
            QCOMPARE(boxes.count(), ++told2);
            QVERIFY(w.picker->hasFocus());
            QCOMPARE(w.saved(), QStringList());
        }

        // Typed over the text told, which stands selected: the eight digits in, the date is
        // taken and saved on.
        QTest::keyClicks(w.picker, mended);
        QCOMPARE(text->text(), mended);
        QTest::keyClick(w.picker, Qt::Key_F5);
        QCOMPARE(boxes.count(), told2);
        QCOMPARE(w.saved(), QStringList{mended});
    }

    // A part typed into the input date, pointed at by a click, a double-click or the keys: the box
    // shows the whole date with the digits typed so far in their part, and F5 (which leaves no
    // box) saves the item on the date the box shows.
    void parttypedsavesasshown_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QDateTimeEdit::Section>("part");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shows"); // after each key
        QTest::addColumn<QString>("saved");
        const struct {
            QDateTimeEdit::Section part;
            const char* name;
            const char* typed;
            QStringList shows;
            const char* saved;
        } parts[] = {
            {QDateTimeEdit::YearSection,
             "year",
             "2025",
             {"2-12-31", "20-12-31", "202-12-31", "2025-12-31"},
             "2025-12-31"},
            {QDateTimeEdit::MonthSection, "month", "3", {"2026-3-31"}, "2026-03-31"},
            {QDateTimeEdit::DaySection, "day", "05", {"2026-12-0", "2026-12-05"}, "2026-12-05"},
        };
        for (const auto& p : parts)
            for (const char* way : {"click", "double-click", "keys"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(p.name, way)))
                    << QString(way) << p.part << QString(p.typed) << p.shows << QString(p.saved);
    }
    void parttypedsavesasshown() {
        QFETCH(QString, way);
        QFETCH(QDateTimeEdit::Section, part);
        QFETCH(QString, typed);
        QFETCH(QStringList, shows);
        QFETCH(QString, saved);
        const entrywindow w = openmain();
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        QLineEdit* text = w.picker->findChild<QLineEdit*>();
        testkit::scriptedresponder boxes; // none expected
        w.picker->setDate(QDate(2026, 12, 31));
        w.fill();
        if (way == "keys") {
            w.picker->setFocus();
            QTest::keyClick(w.picker, part == QDateTimeEdit::DaySection ? Qt::Key_End : Qt::Key_Home);
            for (int i = 0; part == QDateTimeEdit::MonthSection && i < 5; ++i)
                QTest::keyClick(w.picker, Qt::Key_Right);
        } else {
            const std::vector<testkit::datecolumns> columns = testkit::datecolumnsof(text);
            if (QTest::currentTestFailed()) return;
            for (const testkit::datecolumns& c : columns)
                if (c.part == part) {
                    const QPoint at((c.from + c.to) / 2, text->height() / 2);
                    if (way == "double-click")
                        testkit::doubleclick(text, at);
                    else
                        QTest::mouseClick(text, Qt::LeftButton, {}, at);
                }
        }
        QVERIFY(w.picker->hasFocus());
        QCOMPARE(w.picker->currentSection(), part);
        for (int i = 0; i < typed.size(); ++i) {
            QTest::keyClick(w.picker, typed[i].toLatin1());
            QCOMPARE(text->text(), shows[i]);
        }
        QTest::keyClick(w.picker, Qt::Key_F5);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(w.saved(), QStringList{saved});
        QCOMPARE(dates::fromtyped(shows.last()), dates::fromymd(saved));
    }

    // A part of the input date blanked (double-clicked, then Backspace, Delete or Ctrl+X) leaves a
    // text that is no whole date: F5 saves nothing, says so and puts the cursor in the box, whose
    // text stays for correction; never the date the box held before. Where the box refuses the
    // edit (the year, the whole text), it shows its date, and F5 saves on that.
    void blankedpartsavesnothing_data() {
        QTest::addColumn<QDateTimeEdit::Section>("part"); // NoSection: the whole text selected
        QTest::addColumn<QString>("first");               // typed before the key
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shows");
        const struct {
            QDateTimeEdit::Section part;
            const char* name;
            const char* shows;
        } parts[] = {{QDateTimeEdit::YearSection, "year", "2026-12-17"},
                     {QDateTimeEdit::MonthSection, "month", "2026--17"},
                     {QDateTimeEdit::DaySection, "day", "2026-12-"},
                     {QDateTimeEdit::NoSection, "whole date", "2026-12-17"}};
        const struct {
            Qt::Key key;
            const char* name;
        } keys[] = {{Qt::Key_Backspace, "Backspace"}, {Qt::Key_Delete, "Delete"}, {Qt::Key_X, "Ctrl+X"}};
        for (const auto& p : parts)
            for (const auto& k : keys)
                QTest::newRow(qPrintable(QString("%1, %2").arg(p.name, k.name)))
                    << p.part << QString() << int(k.key) << QString(p.shows);
        QTest::newRow("whole date, typed over and erased")
            << QDateTimeEdit::NoSection << "2" << int(Qt::Key_Backspace) << QString();
    }
    void blankedpartsavesnothing() {
        QFETCH(QDateTimeEdit::Section, part);
        QFETCH(QString, first);
        QFETCH(int, key);
        QFETCH(QString, shows);
        const entrywindow w = openmain();
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        QLineEdit* text = w.picker->findChild<QLineEdit*>();
        testkit::scriptedresponder boxes;
        w.picker->setDate(QDate(2026, 12, 17));
        w.fill();
        w.picker->setFocus();
        if (part == QDateTimeEdit::NoSection) {
            QTest::keyClick(w.picker, Qt::Key_A, Qt::ControlModifier);
        } else {
            const std::vector<testkit::datecolumns> columns = testkit::datecolumnsof(text);
            if (QTest::currentTestFailed()) return;
            for (const testkit::datecolumns& c : columns)
                if (c.part == part)
                    testkit::doubleclick(text, QPoint((c.from + c.to) / 2, text->height() / 2));
        }
        QTest::keyClicks(w.picker, first);
        QTest::keyClick(w.picker, Qt::Key(key), key == Qt::Key_X ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(text->text(), shows);
        QCOMPARE(boxes.count(), 0);
        if (dates::fromtyped(shows).isValid()) {
            QTest::keyClick(w.picker, Qt::Key_F5);
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(w.saved(), QStringList{shows});
            return;
        }

        const QString told = shows.isEmpty() ? QString("The date is empty. Please type it as YYYY-MM-DD.")
                                             : shows + " is not a date. Please type it as YYYY-MM-DD.";
        boxes.expect(told);
        QTest::keyClick(w.picker, Qt::Key_F5);
        QCOMPARE(boxes.texts(), QStringList{told});
        QCOMPARE(w.saved(), QStringList());
        QVERIFY(w.picker->hasFocus());
        QCOMPARE(text->text(), shows); // kept for correction, selected: typing replaces it
        QCOMPARE(text->selectedText(), shows);

        // From the item box, F5 reads the date box the same way.
        boxes.expect(told);
        QTest::keyClick(qobject_cast<gildfern::main*>(w.window)->Text1, Qt::Key_F5);
        QCOMPARE(boxes.count(), 2);
        QVERIFY(w.picker->hasFocus());
        QCOMPARE(w.saved(), QStringList());

        QTest::keyClicks(w.picker, "2026-12-05");
        QTest::keyClick(w.picker, Qt::Key_F5);
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(w.saved(), QStringList{"2026-12-05"});
    }

    // The input date and the start date put a part typed into the part the user clicked or
    // double-clicked, at every pixel column over it and the "-" after it: "02" typed into the
    // month of the 31st is told as the date it gives and kept for correction, never taken as
    // another day; a year or a day goes into its own part.
    void pointedpart_data() {
        QTest::addColumn<QString>("box"); // "input" or "start"
        QTest::addColumn<bool>("twice");  // a double-click, else a click
        QTest::addColumn<QDateTimeEdit::Section>("part");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("want"); // the date as it was when told
        QTest::addColumn<QString>("told");
        const QDate was(2026, 12, 31);
        const QString feb = "2026-02-31 is not a date: 2026-02 has 28 days.";
        for (const char* box : {"input", "start"})
            for (const bool twice : {false, true}) {
                const QString way = QString("%1 date, %2, ").arg(box, twice ? "double-click" : "click");
                QTest::newRow(qPrintable(way + "year 2025")) << box << twice << QDateTimeEdit::YearSection
                                                             << "2025" << QDate(2025, 12, 31) << QString();
                QTest::newRow(qPrintable(way + "month 02"))
                    << box << twice << QDateTimeEdit::MonthSection << "02" << was << feb;
                QTest::newRow(qPrintable(way + "day 15"))
                    << box << twice << QDateTimeEdit::DaySection << "15" << QDate(2026, 12, 15) << QString();
            }
    }
    void pointedpart() {
        QFETCH(QString, box);
        QFETCH(bool, twice);
        QFETCH(QDateTimeEdit::Section, part);
        QFETCH(QString, typed);
        QFETCH(QDate, want);
        QFETCH(QString, told);
        gildfern::main& m = forms::get<gildfern::main>();
        forms::showmodeless(m);
        QVERIFY(QTest::qWaitForWindowActive(&m));
        QDateEdit* picker = box == "input" ? m.DTPicker1 : m.DTPicker2;
        QLineEdit* text = picker->findChild<QLineEdit*>();
        testkit::scriptedresponder boxes;
        const QDate was(2026, 12, 31);
        picker->setDate(was);
        const std::vector<testkit::datecolumns> columns = testkit::datecolumnsof(text);
        if (QTest::currentTestFailed()) return;
        int tried = 0;
        for (const testkit::datecolumns& c : columns)
            for (int x = c.from; c.part == part && x <= c.to; ++x, ++tried) {
                const QString where = QString("at x %1").arg(x);
                m.Text1->setFocus();
                const QPoint at(x, text->height() / 2);
                if (twice)
                    testkit::doubleclick(text, at);
                else
                    QTest::mouseClick(text, Qt::LeftButton, {}, at);
                QTest::keyClicks(picker, typed);
                if (!told.isEmpty()) boxes.expect(told);
                QTest::mouseClick(m.Text1, Qt::LeftButton); // the user leaves the box
                QVERIFY2(picker->date() == want,
                         qPrintable(where + ": " + picker->date().toString(Qt::ISODate)));
                if (told.isEmpty()) {
                    QVERIFY2(boxes.count() == 0, qPrintable(where + ": told " + boxes.lasttext()));
                    picker->setDate(was);
                    continue;
                }
                QVERIFY2(boxes.count() == 1, qPrintable(where));
                QVERIFY2(text->text() == "2026-02-31", qPrintable(where + ": keeps " + text->text()));
                QVERIFY2(picker->hasFocus(), qPrintable(where));
                QTest::keyClick(picker, Qt::Key_Escape);
                QCOMPARE(text->text(), QStringLiteral("2026-12-31"));
                boxes.clear();
            }
        QVERIFY(tried > 0);
    }
};

QTEST_MAIN(typeddates_test)
#include "typeddates_test.moc"
