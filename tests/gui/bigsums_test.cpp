// Figures at the edge of the money range through the real windows: a book whose stored amounts
// sum past the range opens in the main window and every report window, lists its items and
// shows "Out of range" in place of the totals, without any message; and the due list posted at
// start-up or on a reopened book shows in the main window at once, in the book's money format.
#include "ledger/mainoptions.h"
#include "organizer/gui/zmemofrm.h"
#include "platform/gui/datebox.h"
#include "platform/moneysum.h"
#include "recurring/gui/autofrmsave.h"
#include "reports/gui/mreportfrm.h"
#include "reports/gui/mreportfrm2.h"
#include "reports/gui/yreportfrm.h"
#include "reports/gui/yreportfrm2.h"
#include "reports/gui/yreportfrm3.h"
#include "reportwindows.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/nowindows.h"
#include "support/scripted.h"
#include "whenmodal.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QtTest>
#include <functional>
#include <numeric>

using namespace gildfern;
using namespace reportwindows;
using gildfern::main;

namespace {

// 500,000,000,000,000: two of them pass the largest amount.
const std::int64_t half = 500'000'000'000'000;

QStringList cells(const flexgrid* g) {
    QStringList l;
    for (int r = 1; r < g->rows(); ++r)
        for (int c = 0; c < g->cols(); ++c)
            l << g->text(r, c);
    return l;
}

void addrule(const char* item, const char* amount) {
    book().exec("INSERT INTO myautoin (autoday, Item, suip, jichul, code, InputType, stday, endday) "
                "VALUES (5, ?, NULL, ?, '1a', 0, '2024-02-01', '2024-02-01')",
                QString::fromLatin1(item), money::parse(QString::fromLatin1(amount)));
}

} // namespace

class bigsums_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

  private slots:
    void init() {
        data = sampledata("2024-03-10");
        samplecodes();
        md().vernum = "3.6";
        md().setupconn.exec("INSERT INTO setupval (s5, s6, s7) VALUES ('Gildfern', 0, 1)");
    }
    void cleanup() {
        forms::unload<mreportfrm>();
        forms::unload<mreportfrm2>();
        forms::unload<yreportfrm>();
        forms::unload<yreportfrm2>();
        forms::unload<yreportfrm3>();
        forms::unload<autofrmsave>();
        forms::unload<zmemofrm>();
        forms::unload<gildfern::main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setlinks(&testkit::defaultlinks()); // the next test runs without the program's wiring
        finish(data);
    }

    void sumspastrangeopenandshowsoinplace() {
        for (int i = 0; i < 2; ++i) {
            item("2024-03-02", "0a", half, 0);
            item("2024-03-03", "1a", 0, half);
        }
        book().exec("INSERT INTO regtable (iday, Item, suip, code) VALUES ('2024-03-01', 'b', ?, '0a'), "
                    "('2024-03-01', 'b', ?, '0a')",
                    money::fromwhole(half), money::fromwhole(half));
        testkit::scriptedresponder boxes;

        main& m = forms::get<gildfern::main>();
        forms::showmodeless(m);
        QCOMPARE(m.flex->rows(), 5); // every item listed
        QCOMPARE(m.flex->text(1, 4), QStringLiteral("500,000,000,000,000"));
        QCOMPARE(m.yeartext1->text(), outofrange);
        QCOMPARE(m.yeartext2->text(), outofrange);
        QCOMPARE(m.yeartext3->text(), QStringLiteral("0")); // the balance itself is in range
        // The running balance passes the range on the way and back.
        QVERIFY(cells(m.flex).contains(outofrange));

        const std::function<const flexgrid*()> reports[] = {
            [] { return showwindow<mreportfrm>().flex; },
            [] {
                mreportfrm2& w = showwindow<mreportfrm2>();
                w.DTPicker1->setDate(d("2024-03-01"));
                w.DTPicker2->setDate(d("2024-03-31"));
                w.inputsave_click();
                return w.flex;
            },
            [] { return showwindow<yreportfrm>().flex; },
            [] { return showwindow<yreportfrm2>().flex; },
            [] { return showwindow<yreportfrm3>().flex; },
        };
        for (const auto& open : reports) {
            QVERIFY(cells(open()).contains(outofrange));
        }
        QCOMPARE(boxes.texts(), QStringList());
    }

    // Sums of billions and of a hundred trillion beside long items and sub lists: the figures
    // and the dates whole, and the item and the sub list whole too while the grid has room for
    // every column's texts (run at 1024x768 as well); with less room they keep at least what
    // names their rows, and give way to that before the list scrolls sideways; with billions the
    // whole list is in one view on either screen.
    void largesumsleaveitemswhole_data() {
        QTest::addColumn<qint64>("income");
        QTest::addColumn<qint64>("expense");
        QTest::newRow("billions") << qint64(987'654'321'987) << qint64(876'543'219'876);
        QTest::newRow("a hundred trillion") << qint64(98'765'432'109'876) << qint64(87'654'321'098'765);
    }
    void largesumsleaveitemswhole() {
        QFETCH(qint64, income);
        QFETCH(qint64, expense);
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('1c', 'Household goods and groceries'), "
                    "('1d', 'Property tax')");
        book().exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES "
                    "('2024-03-06', 'Council', NULL, ?, '1d')",
                    money::fromwhole(expense));
        for (int i = 0; i < 4; ++i)
            book().exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)",
                        QDate(2024, 3, 2 + i),
                        QStringLiteral("Yearly bonus from Whitfield Engineering %1").arg(i),
                        i % 2 ? std::optional<money>() : std::optional<money>(money::fromwhole(income)),
                        i % 2 ? std::optional<money>(money::fromwhole(expense)) : std::optional<money>(),
                        QStringLiteral("1c"));
        testkit::scriptedresponder boxes;
        main& m = forms::get<gildfern::main>();
        forms::showmodeless(m);
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.finishpending();
        const flexgrid* g = m.flex;
        QCOMPARE(g->rows(), 6);
        const int margin =
            2 *
            (static_cast<const QWidget*>(g)->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) +
             1);
        const QFontMetrics fm(g->font());
        // What each column needs to show its texts whole.
        std::vector<int> need(size_t(g->cols()), 0);
        for (int c = 0; c < g->cols(); ++c)
            for (int r = 0; r < g->rows(); ++r)
                need[size_t(c)] =
                    std::max(need[size_t(c)], r == 0 ? g->horizontalHeader()->sectionSizeHint(c)
                                                     : fm.horizontalAdvance(g->text(r, c)) + margin);
        const bool room = std::accumulate(need.begin(), need.end(), 0) <= g->viewport()->width();
        QCoreApplication::processEvents(); // the scroll range follows the widths
        const bool scrolls = g->horizontalScrollBar()->maximum() > 0;
        for (int c = 1; c < g->cols(); ++c) {
            const bool text = c == 2 || c == 6; // the item and the sub list
            if (!text || room)
                QVERIFY2(need[size_t(c)] <= g->columnWidth(c),
                         qPrintable(QStringLiteral("%1 needs %2 px, shows %3")
                                        .arg(g->text(0, c))
                                        .arg(need[size_t(c)])
                                        .arg(g->columnWidth(c))));
            else if (scrolls)
                QCOMPARE(g->columnWidth(c), g->leastwidth(c));
            else
                QVERIFY(g->columnWidth(c) >= g->leastwidth(c));
        }
        // The sub list keeps twelve characters whatever the room: "Property tax" whole.
        for (int r = 1; r < g->rows(); ++r) {
            const QString t = g->text(r, 6);
            const QString kept = t.size() > 12 ? t.left(12) + QChar(0x2026) : t;
            QVERIFY2(fm.horizontalAdvance(kept) + margin <= g->columnWidth(6),
                     qPrintable(QStringLiteral("\"%1\" in %2 px").arg(kept).arg(g->columnWidth(6))));
        }
        const bool billions = income < 1'000'000'000'000;
        QVERIFY2(!scrolls || !billions, qPrintable(QStringLiteral("%1 px of columns in a %2 px view")
                                                       .arg(g->horizontalHeader()->length())
                                                       .arg(g->viewport()->width())));
        // A scroll only where the columns cannot fit at their least.
        int least = 0;
        for (int c = 0; c < g->cols(); ++c)
            if (!g->isColumnHidden(c)) least += g->leastwidth(c);
        QCOMPARE(scrolls, least > g->viewport()->width());
        QCOMPARE(boxes.texts(), QStringList());
    }

    // The list maximised with two months of items (a vertical scroll bar), a billion sum and an
    // item holding a phone number among words: Num, Date, Item, Income, Expense, Balance and Sub
    // List all in view, every figure whole, no sideways scroll (run at 1024x768 as well).
    void maximisedlistkeepseverycolumninview() {
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('1c', 'Household goods and groceries')");
        for (int d = 0; d < 61; ++d)
            book().exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, '1c')",
                        QDate(2024, 3, 1).addDays(d),
                        d == 3 ? QStringLiteral("Doctor visit, Dr Kim 02-555-0134 ext 12")
                               : QStringLiteral("Groceries at the market %1").arg(d),
                        d == 0 ? std::optional<money>(money::fromwhole(1'987'654'321))
                               : std::optional<money>(),
                        d == 0 ? std::optional<money>() : std::optional<money>(money::fromwhole(12'345)));
        testkit::scriptedresponder boxes;
        main& m = forms::get<gildfern::main>();
        forms::showmodeless(m);
        m.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.finishpending();
        QCoreApplication::processEvents();
        flexgrid* g = m.flex;
        g->settlewidths();
        QCoreApplication::processEvents();
        QCOMPARE(g->rows(), 62);
        QVERIFY(g->verticalScrollBar()->isVisible());
        const int margin =
            2 *
            (static_cast<const QWidget*>(g)->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) +
             1);
        const QFontMetrics fm(g->font());
        for (int c = 1; c < g->cols(); ++c) {
            QVERIFY(!g->isColumnHidden(c));
            const int x = g->columnViewportPosition(c), w = g->columnWidth(c);
            QVERIFY2(x >= 0 && x + w <= g->viewport()->width(),
                     qPrintable(QStringLiteral("%1 at %2..%3 in a %4 px view")
                                    .arg(g->text(0, c))
                                    .arg(x)
                                    .arg(x + w)
                                    .arg(g->viewport()->width())));
            if (g->givesway(c)) continue;
            for (int r = 1; r < g->rows(); ++r)
                QVERIFY2(fm.horizontalAdvance(g->text(r, c)) + margin <= w,
                         qPrintable(QStringLiteral("\"%1\" in %2 px").arg(g->text(r, c)).arg(w)));
        }
        QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(boxes.texts(), QStringList());
    }

    void startupduelistshowspostedinbookformat() {
        ledger::storemainorder(md().masterconn, {true, true}, clock::today()); // two decimals
        addrule("Monthly rent", "49.5");
        wire();
        testkit::scriptedresponder boxes;
        QString shown;
        whenmodal<autofrmsave>([&](autofrmsave& w) {
            shown = w.flex->text(1, 4);
            QTest::mouseClick(w.inputsave, Qt::LeftButton);
        });
        main& m = forms::get<gildfern::main>(); // opens the first book: the due list shows
        QCOMPARE(shown, QStringLiteral("49.50"));
        forms::showmodeless(m);
        QCOMPARE(m.flex->rows(), 2); // March's rent (February's lies before the listed month)
        QCOMPARE(m.flex->text(1, 2), QStringLiteral("Monthly rent"));
        QCOMPARE(m.yeartext2->text(), QStringLiteral("49.50"));

        // Posted on a reopened book while another window is active: the main window follows.
        addrule("Water", "10");
        zmemofrm::showmodeless();
        whenmodal<autofrmsave>([](autofrmsave& w) { QTest::mouseClick(w.inputsave, Qt::LeftButton); });
        md().reopenjangbu();
        QTRY_COMPARE(m.flex->rows(), 3); // at the next turn of the event loop
        QCOMPARE(m.yeartext2->text(), QStringLiteral("59.50"));
        QCOMPARE(boxes.texts(), QStringList());
    }
};

QTEST_MAIN(bigsums_test)
#include "bigsums_test.moc"
