#include "app/colours.h"
#include "calendar/gui/officediaryfrm.h"
#include "calendar/gui/officediaryfrmsub.h"
#include "calendar/gui/officediaryfrmsub2.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "support/datafolder.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <functional>
#include <memory>

using namespace gildfern;

namespace {

QDate d(const char* ymd) {
    return QDate::fromString(QString::fromLatin1(ymd), Qt::ISODate);
}

// Runs fn on window T once its modal loop runs, then closes it in any case.
template <class T> void whenshown(std::function<void(T&)> fn) {
    // The zero timer waits for the next event loop, which is the modal one the caller is about to
    // start. loaded is asked before get because get would create a missing window. The second
    // check closes the window if fn left it open; otherwise the modal call would not return.
    QTimer::singleShot(0, [fn] {
        if (forms::loaded<T>() && forms::get<T>().isVisible()) fn(forms::get<T>());
        if (forms::loaded<T>() && forms::get<T>().isVisible()) forms::get<T>().done(0);
    });
}

// value gives an empty string past the last line, so a missing line shows up as a failed
// comparison, not an out-of-range access.
QString line(const QString& cell, int n) {
    return cell.split('\n').value(n);
}

} // namespace

class officediaryfrm_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

  private slots:
    void init() {
        data = std::make_unique<testkit::datafolder>();
        data->openmaster();
        colours::fillbasecolor();
        // Gives each index a colour of its own, so a check can tell which entry was used: 23 is
        // (23, 46, 69) and 26 is (26, 52, 78).
        for (int i = 0; i <= 100; ++i)
            md().usercolor[i] = colours::rgb(i, 2 * i, 3 * i);
        clock::settoday(d("2015-02-10"));
    }
    // The windows go before the data folder, so none outlives the databases it reads.
    void cleanup() {
        forms::unload<officediaryfrmsub>();
        forms::unload<officediaryfrmsub2>();
        forms::unload<officediaryfrm>();
        clock::reset();
        data.reset();
    }

    void drawsthemonthoftoday() {
        // iday is month and day without a year. 0231 does not exist, so it falls on the last day
        // of February and shares the cell of the 28th with 0228.
        md().masterconn.exec(
            "INSERT INTO memday (subname, iday, yundo, yangum, phyung) VALUES "
            "('Old', '0228', 'rep', 'plus', 'gong'), ('New', '0231', 'rep', 'plus', 'pday')");
        md().masterconn.exec("INSERT INTO diary (inputday, Memo) VALUES ('2015-02-12', 'two\nlines')");
        md().setupconn.exec("INSERT INTO dan2 (ilsi, gul, gul2) VALUES ('2015-02-13', 4242, 99)");
        officediaryfrm& w = forms::get<officediaryfrm>();
        w.activation();
        QCOMPARE(w.windowTitle(), QString("Calendar"));
        QCOMPARE(w.DTPicker3->taken(), d("2015-02-10"));
        // One heading row and six weeks, 42 days in all. February 1 is at (1, 1), so the 12th, 11
        // days later, is at (2, 5), and rows 5 and 6 run from March 1 to 14.
        QCOMPARE(w.flex->rows(), 7);
        QCOMPARE(w.flex->text(0, 1), QString("SUN"));
        // February 2015 begins on a Sunday and fills rows 1-4 exactly.
        QCOMPARE(line(w.flex->text(1, 1), 0), QString("1"));
        QCOMPARE(line(w.flex->text(4, 7), 0), QString("28"));
        QCOMPARE(line(w.flex->text(4, 7), 1), QString("New,Old"));
        QCOMPARE(line(w.flex->text(6, 7), 0), QString("14"));
        QCOMPARE(w.celldate[5][1], d("2015-03-01"));
        QCOMPARE(line(w.flex->text(2, 5), 2), QString("two"));
        QCOMPARE(line(w.flex->text(2, 5), 3).trimmed(), QString("lines"));

        const auto& u = md().usercolor;
        QCOMPARE(w.flex->cellbackcolor(4, 7), u[23]);        // holiday by the older row
        QCOMPARE(w.flex->cellbackcolor(2, 3), u[26]);        // today
        QCOMPARE(w.flex->cellbackcolor(1, 1), u[23]);        // Sunday
        QCOMPARE(w.flex->cellbackcolor(5, 1), u[22]);        // Sunday of March
        QCOMPARE(w.flex->cellbackcolor(5, 2), u[25]);        // March
        QCOMPARE(w.flex->cellbackcolor(2, 4), u[27]);        // plain day
        QCOMPARE(w.flex->cellbackcolor(2, 6), colour(4242)); // the day's own colours
        QCOMPARE(w.flex->cellforecolor(2, 6), colour(99));
        // cellcolor keeps the colour the day has without its own row in dan2, although the grid
        // shows 4242.
        QCOMPARE(w.cellcolor[2][6], u[27]);
        QCOMPARE(w.flex->backcolorfixed(), u[31]);
    }

    void movesbymonthandyear() {
        officediaryfrm& w = forms::get<officediaryfrm>();
        w.DTPicker3->setDate(d("2015-01-31"));
        // January 2015 begins on a Thursday, so the first cell is the Sunday before it.
        QCOMPARE(w.celldate[1][1], d("2014-12-28")); // another month: redrawn
        // A month forward from January 31 is clipped to February 28.
        w.Toolbar1_click(4);
        QCOMPARE(w.DTPicker3->taken(), d("2015-02-28"));
        QCOMPARE(w.usernowseldate, d("2015-02-28"));
        QCOMPARE(w.celldate[1][1], d("2015-02-01"));
        w.Toolbar1_click(5);
        QCOMPARE(w.DTPicker3->taken(), d("2016-02-28"));
        // Together these go back one year and one month. The day stays 28: the 31 lost by clipping
        // does not come back.
        w.Toolbar1_click(1);
        w.Toolbar1_click(2);
        QCOMPARE(w.DTPicker3->taken(), d("2015-01-28"));
        w.Toolbar1_click(3);
        QCOMPARE(w.DTPicker3->taken(), d("2015-02-10"));

        // Another day of the month drawn redraws nothing.
        w.flex->settext(1, 1, "marker");
        w.DTPicker3->setDate(d("2015-02-20"));
        QCOMPARE(w.flex->text(1, 1), QString("marker"));
        QCOMPARE(w.usernowseldate, d("2015-02-20"));
    }

    void aclickopensthedaypageofthecell() {
        officediaryfrm& w = forms::get<officediaryfrm>();
        w.activation();
        QDate opened;
        // The page closes again through whenshown, which lets flex_click return; the date is read
        // while the page is still open.
        whenshown<officediaryfrmsub>([&](officediaryfrmsub& p) { opened = p.DTPicker1->taken(); });
        w.flex->setcurrent(5, 3); // a March day outside the shown month
        w.flex_click();
        QCOMPARE(w.flexseld, d("2015-03-03"));
        QCOMPARE(opened, d("2015-03-03"));
        QVERIFY(!forms::loaded<officediaryfrmsub>());

        // The header row opens nothing.
        opened = QDate();
        whenshown<officediaryfrmsub>([&](officediaryfrmsub& p) { opened = p.DTPicker1->taken(); });
        w.flex->setcurrent(0, 3);
        w.flex_click();
        // No modal loop ran this time, so the queued timer is still waiting. It has to fire here,
        // while opened, which it refers to, is alive.
        QCoreApplication::processEvents();
        QVERIFY(!opened.isValid());
    }

    void redrawgridrefreshesonecell() {
        officediaryfrm& w = forms::get<officediaryfrm>();
        md().setupconn.exec("INSERT INTO dan2 (ilsi, gul, gul2) VALUES ('2015-02-11', 7, 8)");
        md().masterconn.exec("INSERT INTO diary (inputday, Memo) VALUES ('2015-02-11', 'later')");
        // usersubdate picks the cell to refresh; February 11 is at (2, 4).
        w.usersubdate = d("2015-02-11");
        w.redrawgrid();
        QCOMPARE(line(w.flex->text(2, 4), 2).trimmed(), QString("later"));
        QCOMPARE(w.flex->cellbackcolor(2, 4), colour(7));
        // The row stays but holds NULL, which must count as no colour of its own and not as colour
        // 0.
        md().setupconn.exec("UPDATE dan2 SET gul = NULL, gul2 = NULL");
        w.redrawgrid();
        QCOMPARE(w.flex->cellbackcolor(2, 4), md().usercolor[27]); // the drawn colour again
        QCOMPARE(w.flex->cellforecolor(2, 4), md().usercolor[32]); // the calendar's text colour
        w.usersubdate = d("2019-01-01");                           // not shown: nothing
        w.redrawgrid();
    }

    void exportsthemonth() {
        testkit::recordingopener opener;
        testkit::scriptedresponder boxes;
        officediaryfrm& w = forms::get<officediaryfrm>();
        // The expected box is queued before the trigger, since the export asks while the trigger
        // is still running.
        boxes.expect("Please save your Excel file first, then press OK!");
        w.excelmenu->trigger();
        QCOMPARE(boxes.texts(), QStringList{"Please save your Excel file first, then press OK!"});
        QCOMPARE(opener.opened.size(), 1);
    }

    void closingunloadsandthenextopeningshowstoday() {
        officediaryfrm& w = forms::get<officediaryfrm>();
        w.DTPicker3->setDate(d("2020-06-01"));
        // Proves that the action ran; without it, a window that was never shown would skip the
        // checks inside unnoticed.
        bool shown = false;
        whenshown<officediaryfrm>([&](officediaryfrm& c) {
            shown = true;
            QCOMPARE(c.DTPicker3->taken(), d("2020-06-01")); // drawn before, not loaded again
            QTest::keyClick(&c, Qt::Key_Escape);
        });
        officediaryfrm::showfrom(nullptr);
        QVERIFY(shown);
        QVERIFY(!forms::loaded<officediaryfrm>());
        // get builds a new window here, so the date comes from the clock and not from the June
        // 2020 the closed one showed.
        QCOMPARE(forms::get<officediaryfrm>().DTPicker3->taken(), d("2015-02-10"));
    }
};

QTEST_MAIN(officediaryfrm_test)
#include "officediaryfrm_test.moc"
