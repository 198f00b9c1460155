/*
 * Drives a calbox widget against a test master file and checks the day it shows, its colours and
 * the moments at which a memo reaches the diary table. Before each test init() builds the data,
 * the fixed date and a window holding the box, and cleanup() takes them down again. A test types
 * with key events, moves by a step button or step(), then compares what the box shows with what
 * stored() reads back from the table. Messages go to the scripted responder, whose count and texts
 * tell whether a save was refused.
 */
#include "app/colours.h"
#include "ledger/gui/calbox.h"
#include "platform/clock.h"
#include "support/datafolder.h"
#include "support/lockholder.h"
#include "support/richtext.h"
#include "support/scripted.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

using namespace gildfern;
using ledger::calstep;

namespace {

// Reads the colour from the widget's palette, not from drawn pixels, so the comparisons are exact
// and need no repaint.
QColor base(QWidget* w) {
    return w->palette().color(QPalette::Base);
}
QColor text(QWidget* w) {
    return w->palette().color(QPalette::Text);
}
QColor qc(colour c) {
    return QColor(colours::red(c), colours::green(c), colours::blue(c));
}

} // namespace

class calboxwidget_test : public QObject {
    Q_OBJECT

    std::unique_ptr<testkit::datafolder> folder;
    std::unique_ptr<testkit::scriptedresponder> boxes;
    std::unique_ptr<QWidget> window;
    calbox* box = nullptr;
    QLineEdit* other = nullptr; // somewhere else for the focus to go

    db::connection& master() { return md().masterconn; }
    QString stored(const QDate& d) {
        auto s = master().query("SELECT Memo FROM diary WHERE inputday = ?", d);
        return s.next() ? (s.isnull("Memo") ? QString("<null>") : s.text("Memo")) : QString("<none>");
    }
    // Replaces the whole memo through key events. With an empty string the Delete still clears the
    // box. Leaving the focus in the memo box matters: the callers decide what takes it away, or
    // that nothing does.
    void type(const QString& t) {
        box->caltext2->setFocus();
        QTRY_VERIFY(box->caltext2->hasFocus());
        box->caltext2->selectAll();
        QTest::keyClick(box->caltext2, Qt::Key_Delete);
        QTest::keyClicks(box->caltext2, t);
    }

  private slots:
    void init() {
        folder = std::make_unique<testkit::datafolder>();
        folder->openmaster();
        boxes = std::make_unique<testkit::scriptedresponder>();
        // The five colours all differ, so a widget painted from the wrong entry fails its
        // comparison.
        auto& c = md().usercolor;
        c[2] = colours::rgb(1, 2, 3);
        c[3] = colours::rgb(4, 5, 6);
        c[4] = colours::rgb(200, 220, 240);
        c[11] = colours::rgb(255, 180, 180);
        c[12] = colours::rgb(250, 250, 210);
        clock::settoday(QDate(2024, 2, 28)); // a Wednesday
        // FebEnd, dated 0231, shows on the last day of February, which in 2024 is the 29th and not
        // the 28th. Leap falls on the same day, so one day line has to carry two titles, and only
        // FebEnd is "gong", the kind that turns the day to colour 11.
        master().exec("INSERT INTO memday (subname, iday, yundo, yangum, phyung) VALUES "
                      "('FebEnd', '0231', 'rep', 'plus', 'gong'), ('Leap', '0229', '2024', 'plus', 'pday')");
        master().exec("INSERT INTO diary (inputday, Memo) VALUES ('2024-02-29', 'dentist')");

        window = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(window.get());
        other = new QLineEdit(window.get());
        box = new calbox(window.get());
        l->addWidget(other);
        l->addWidget(box);
        window->show();
        // Key focus needs an active window; without this wait the focus checks in type() and in
        // the tests could time out.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        box->paintcolours(); // what the main window's activation does
        box->daycalview();
    }
    // The window goes first, while the responder and the data behind md() still exist. It owns box
    // and other, so both pointers are stale from here until init() sets them again.
    void cleanup() {
        window.reset();
        boxes.reset();
        folder.reset();
        clock::reset();
    }

    void controlsarenamed() {
        for (const char* name : {"Toolbar1", "Image3", "caltext", "caltext2"})
            QVERIFY2(window->findChild<QWidget*>(name), name);
        const QStringList texts{"Previous Month", "Previous Day", "Today", "Next Day", "Next Month"};
        // The calstep values run from 1 to 5 in the order of the texts, hence the i - 1:
        // calstep(3) is "Today", texts[2].
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(box->stepbutton(calstep(i))->text(), texts[i - 1]);
        QVERIFY(box->caltext->isReadOnly());
    }

    void showsthechosenday() {
        QCOMPARE(box->calseldate, QDate(2024, 2, 28));
        QCOMPARE(box->caltext->text(), QString("  2/28 Wed  ")); // leap year: not the last day
        QCOMPARE(testkit::asqtshows(box->caltext->toolTip()).shown, box->caltext->text());
        QCOMPARE(base(box->caltext), qc(md().usercolor[4]));
        QCOMPARE(text(box->caltext), qc(md().usercolor[2]));
        QCOMPARE(base(box->caltext2), qc(md().usercolor[12]));
        QCOMPARE(text(box->caltext2), qc(md().usercolor[3]));
    }

    void memokeptwhenmovingtothenextday() {
        type("buy milk");
        box->stepbutton(calstep::nextday)->trigger(); // the focus stays in the memo box
        QCOMPARE(stored(QDate(2024, 2, 28)), QString("buy milk"));
        QCOMPARE(box->calseldate, QDate(2024, 2, 29));
        QCOMPARE(box->caltext->text(), QString("  2/29 Thu  Leap,FebEnd"));
        QCOMPARE(base(box->caltext), qc(md().usercolor[11])); // the older row, read last, is "gong"
        QCOMPARE(box->caltext2->toPlainText(), QString("dentist"));

        // Stepping back shows that each memo stayed with its own date: "dentist" was displayed but
        // not edited, and must not have been written over "buy milk" or lost.
        box->stepbutton(calstep::previousday)->trigger();
        QCOMPARE(box->caltext2->toPlainText(), QString("buy milk"));
        QCOMPARE(stored(QDate(2024, 2, 29)), QString("dentist"));
        QCOMPARE(base(box->caltext), qc(md().usercolor[4]));
    }

    void focuslosssavesandemptiedmemoisnull() {
        type("note");
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(stored(QDate(2024, 2, 28)), QString("note"));
        // Typing nothing leaves an emptied box, and the next loss of focus has to store that as
        // NULL in the existing row.
        type("");
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(stored(QDate(2024, 2, 28)), QString("<null>"));
        // Both saves must land in one row; a second insert for the same day would give 2 here.
        QCOMPARE(master().scalar("SELECT count(*) FROM diary WHERE inputday = '2024-02-28'"), 1);
    }

    // A celebration title that looks like markup shows as written, in the day line and its tool
    // tip, and no picture it names is loaded.
    void markuptitleshowsaswritten() {
        const QString title = "<img src=\"/tmp/none.png\"><b>Bold</b> &amp;";
        master().exec("INSERT INTO memday (subname, iday, yundo, yangum, phyung) VALUES (?, '0301', '2024', "
                      "'plus', 'pday')",
                      title);
        // Two steps, since 2024 has a 29 February: from the 28th to the 29th, then to 1 March, the
        // day of the new title.
        box->step(calstep::nextday);
        box->step(calstep::nextday);
        QCOMPARE(box->caltext->text(), "  3/1 Fri  " + title);
        const testkit::rendered tip = testkit::asqtshows(box->caltext->toolTip());
        QCOMPARE(tip.shown, box->caltext->text());
        QCOMPARE(tip.loads, 0);
        QCOMPARE(boxes->count(), 0);
    }
    void stepsandsundays() {
        // The steps form a chain, each starting from the day the one before it reached, so their
        // order matters. The month step back from 31 March has no 31 February to go to and stops
        // at the 29th, which is a holiday through FebEnd and not through its weekday.
        const struct {
            calstep s;
            QDate to;
            bool holiday;
        } steps[] = {
            {calstep::nextmonth, QDate(2024, 3, 28), false},    {calstep::nextday, QDate(2024, 3, 29), false},
            {calstep::nextday, QDate(2024, 3, 30), false}, // Saturday
            {calstep::nextday, QDate(2024, 3, 31), true},  // Sunday
            {calstep::previousmonth, QDate(2024, 2, 29), true}, {calstep::today, QDate(2024, 2, 28), false},
        };
        for (const auto& st : steps) {
            box->step(st.s);
            QCOMPARE(box->calseldate, st.to);
            QCOMPARE(base(box->caltext), qc(md().usercolor[st.holiday ? 11 : 4]));
        }
        QCOMPARE(boxes->count(), 0);
    }

    void calendarisaskedforafterthememosave() {
        QStringList atsignal;
        connect(box, &calbox::opencalendar, this, [&] { atsignal << stored(QDate(2024, 2, 28)); });
        type("first");
        QTest::mouseClick(box->Image3, Qt::LeftButton);
        type("second");
        QTest::mouseDClick(box->caltext, Qt::LeftButton);
        QCOMPARE(atsignal, QStringList({"first", "second"}));
    }

    // A memo that cannot be stored (the master file locked by another process) stays in the box:
    // no step, no calendar and no redraw replaces it; once the file is free the step stores it.
    void memothatcannotbestoredstays() {
        testkit::shortbusy quick;
        int calendars = 0;
        connect(box, &calbox::opencalendar, this, [&] { ++calendars; });
        type("call the bank");
        // The step and the calendar button each try to store the memo; the activation does not.
        const QString refused = "The memo of this day could not be stored; it stays in the box.";
        // Only the opening sentence is scripted here; the full texts, with the database's own busy
        // message after it, are compared below.
        boxes->expect(refused).expect(refused);
        {
            // The lock lasts until the closing brace, so the file is free again for the second
            // attempt further down.
            testkit::lockholder held(master().path(), folder->key(), testkit::lockholder::kind::writers);
            box->stepbutton(calstep::nextday)->trigger();
            QTest::mouseClick(box->Image3, Qt::LeftButton);
            // A redraw normally loads the day's memo from the table. Here it must leave the box
            // alone, because the typed text exists nowhere else.
            box->daycalview(); // the main window's activation
        }
        const QString words = "The memo of this day could not be stored; it stays in the box.\n\n" +
                              QString::fromStdString(md().masterconn.words().busy);
        QCOMPARE(boxes->texts(), QStringList({words, words}));
        QCOMPARE(calendars, 0);
        QCOMPARE(box->calseldate, QDate(2024, 2, 28));
        QCOMPARE(box->caltext2->toPlainText(), QString("call the bank"));
        // No row at all, so the refused save left nothing half written.
        QCOMPARE(stored(QDate(2024, 2, 28)), QString("<none>"));
        boxes->clear();
        // The same step as before, now with the file free: it stores the waiting memo under the
        // 28th first and only then moves to the 29th.
        box->stepbutton(calstep::nextday)->trigger();
        QCOMPARE(boxes->count(), 0);
        QCOMPARE(stored(QDate(2024, 2, 28)), QString("call the bank"));
        QCOMPARE(box->calseldate, QDate(2024, 2, 29));
        QCOMPARE(box->caltext2->toPlainText(), QString("dentist"));
    }
};

// Supplies main() for this test program. The moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(calboxwidget_test)
#include "calboxwidget_test.moc"
