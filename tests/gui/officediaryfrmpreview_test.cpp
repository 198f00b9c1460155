/*
 * Drives the reminder list, the day page it opens and the calendar against a fresh data folder,
 * with today fixed at 2024-05-07. A shown window blocks its caller, so the first test queues its
 * checks with whenshown and then makes the blocking call. The windows share md().daypagemode: in
 * mode 1 the day page takes its date from the list's current row, in mode 0 from the calendar. The
 * second test activates the list and the page directly and sets that mode by hand.
 */
#include "app/colours.h"
#include "calendar/daymemo.h"
#include "calendar/gui/officediaryfrm.h"
#include "calendar/gui/officediaryfrmpreview.h"
#include "calendar/gui/officediaryfrmsub.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "support/datafolder.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

using namespace gildfern;

namespace {

QDate d(const char* ymd) {
    return QDate::fromString(QString::fromLatin1(ymd), Qt::ISODate);
}

// Queues fn for the event loop that runs while the window is shown, so it must be called before
// the call that blocks. If the window is not up when the timer fires, fn is skipped silently; a
// flag set inside fn reveals that.
template <class T> void whenshown(std::function<void(T&)> fn) {
    QTimer::singleShot(0, [fn] {
        if (forms::loaded<T>() && forms::get<T>().isVisible()) fn(forms::get<T>());
        // Asked again because fn may have closed the window itself. A failed QCOMPARE only leaves
        // fn, so this still ends the blocking call.
        if (forms::loaded<T>() && forms::get<T>().isVisible()) forms::get<T>().done(0);
    });
}

} // namespace

class officediaryfrmpreview_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

  private slots:
    void init() {
        data = std::make_unique<testkit::datafolder>();
        data->openmaster();
        colours::fillbasecolor();
        // Neighbouring entries differ, so the header check can tell entry 4, made from 4, 8, 12,
        // from entry 3 or 5.
        for (int i = 0; i <= 100; ++i)
            md().usercolor[i] = colours::rgb(i, 2 * i, 3 * i);
        clock::settoday(d("2024-05-07"));
        md().daypagemode = 0;
        // Only two of these are due on 7 May: 05-10 is exactly its num2 of 3 days ahead, and the
        // past 05-01 still counts. 05-09 has num1 0, and 05-20 is thirteen days ahead.
        md().setupconn.exec("INSERT INTO dan1 (ilsi, num1, num2) VALUES ('2024-05-10', 1, 3), "
                            "('2024-05-01', 1, 1), ('2024-05-09', 0, 5), ('2024-05-20', 1, 3)");
        md().masterconn.exec("INSERT INTO diary (inputday, Memo) VALUES ('2024-05-10', 'first\nsecond')");
        md().masterconn.exec("INSERT INTO memday (subname, iday, yundo, yangum, phyung) VALUES "
                             "('Party', '0510', 'rep', 'plus', 'pday')");
    }
    void cleanup() {
        forms::unload<officediaryfrmsub>();
        forms::unload<officediaryfrmpreview>();
        forms::unload<officediaryfrm>();
        clock::reset();
        data.reset();
    }

    void liststhedueremindersandopensthedaypage() {
        bool shown = false;
        whenshown<officediaryfrmpreview>([&](officediaryfrmpreview& w) {
            shown = true;
            QCOMPARE(w.windowTitle(), QString("Popup Schedule"));
            QCOMPARE(w.flex->rows(), 3);
            QCOMPARE(w.flex->text(0, 1), QString("Date"));
            // Rows are in date order although 05-10 was inserted first. Column 1 ends in three
            // spaces and the day's memday names, so 1 May, which has none, ends in the spaces.
            QCOMPARE(w.flex->text(1, 0), QString("2024-05-01"));
            QCOMPARE(w.flex->text(2, 0), QString("2024-05-10"));
            QVERIFY(w.flex->text(2, 1).endsWith("   Party"));
            QVERIFY(w.flex->text(1, 1).endsWith("   "));
            QCOMPARE(w.flex->text(2, 2), QString("first second"));
            QCOMPARE(w.flex->backcolorfixed(), md().usercolor[4]);

            // A click on the second row opens its day page in mode 1; unticking drops the row.
            bool paged = false;
            whenshown<officediaryfrmsub>([&](officediaryfrmsub& p) {
                paged = true;
                QCOMPARE(md().daypagemode, 1);
                QCOMPARE(p.DTPicker1->taken(), d("2024-05-10"));
                QVERIFY(p.Check1->isChecked());
                QTest::mouseClick(p.Check1, Qt::LeftButton);
                p.Image35_click(); // save: no calendar refresh in this mode
            });
            w.flex->setcurrent(2, 1);
            w.flex_click();
            QVERIFY(paged);
            QCOMPARE(md().daypagemode, 0);
            QVERIFY(!forms::loaded<officediaryfrm>());
            QCOMPARE(w.flex->rows(), 2);
            QTest::mouseClick(w.inputsave, Qt::LeftButton);
        });
        officediaryfrmpreview::showfrom(nullptr);
        QVERIFY(shown);
        QVERIFY(!forms::loaded<officediaryfrmpreview>());

        // Afterwards the calendar's cell click opens its own date.
        officediaryfrm& cal = forms::get<officediaryfrm>();
        // The page must now follow the calendar's cell, which it would not do if mode 1 had
        // outlived the list.
        QDate opened;
        whenshown<officediaryfrmsub>([&](officediaryfrmsub& p) { opened = p.DTPicker1->taken(); });
        cal.flex->setcurrent(3, 4);
        cal.flex_click();
        QCOMPARE(opened, cal.celldate[3][4]);
    }

    void acolourchangefromthelistthenf8showscurrentdata() {
        officediaryfrmpreview& w = forms::get<officediaryfrmpreview>();
        w.activation();
        w.flex->setcurrent(1, 1);
        md().daypagemode = 1;
        officediaryfrmsub& p = forms::get<officediaryfrmsub>();
        p.activation();
        QCOMPARE(p.DTPicker1->taken(), d("2024-05-01"));
        p.cmmcolor_click(2);
        // The button leaves a dan2 row for the day; the UPDATE further down needs that row to set
        // its text colour.
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM dan2 WHERE ilsi = '2024-05-01'"), 1);
        QVERIFY(!forms::loaded<officediaryfrm>()); // not made out of sight
        p.done(0);
        w.done(0);
        md().daypagemode = 0;

        // Meanwhile the main window's calendar box stores a memo and the day gets a text colour.
        calendar::savedaymemo(md().masterconn, d("2024-05-01"), "from the box");
        md().setupconn.exec("UPDATE dan2 SET gul2 = 5");
        QString memo;
        colour fore = 0;
        whenshown<officediaryfrm>([&](officediaryfrm& c) {
            // 1 May 2024 is a Wednesday: week row 1, column 4, counting Sunday as column 1. The
            // memo starts at index 2 of the cell's lines.
            memo = c.flex->text(1, 4).split('\n').value(2).trimmed();
            fore = c.flex->cellforecolor(1, 4);
        });
        officediaryfrm::showfrom(nullptr); // F8
        QCOMPARE(memo, QString("from the box"));
        QCOMPARE(fore, colour(5));
    }
};

QTEST_MAIN(officediaryfrmpreview_test)
#include "officediaryfrmpreview_test.moc"
