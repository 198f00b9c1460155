#include "app/colours.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "reports/gui/reportview.h"
#include "reports/gui/yreportfrm.h"
#include "reportwindows.h"
#include "search/gui/searchfrm.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QtTest>
#include <memory>

using namespace gildfern;
using namespace reportwindows;

class yreportfrm_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

    yreportfrm& open() { return showwindow<yreportfrm>(); }

  private slots:
    void initTestCase() { wire(); } // a click on a report cell opens the search window
    void init() {
        data = sampledata("2025-06-10");
        ensuresetupval();
        md().setupconn.exec("UPDATE setupval SET s10 = NULL");
        md().setupconn.exec("DELETE FROM usercolor1 WHERE \"Desc\" = '40'");
        samplecodes();
        item("2024-12-31", "0a", 50, 0);
        item("2025-01-05", "0a", 900, 0);
        item("2025-03-02", "1a", 0, 120);
    }
    void cleanup() {
        forms::unload<yreportfrm>();
        forms::unload<searchfrm>();
        finish(data);
    }

    void loadsandbuildsonce() {
        yreportfrm& w = open();
        QVERIFY(w.Check1->isChecked());
        QCOMPARE(md().setupconn.scalar("SELECT s10 FROM setupval"), 1);
        QCOMPARE(md().setupconn.scalar("SELECT color1 FROM usercolor1 WHERE \"Desc\" = '40'"), 1);
        QCOMPARE(w.Combo3->currentText(), QStringLiteral("1 day"));
        QCOMPARE(w.Combo1->count(), 26); // 2001 .. 2026
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("2025"));
        QCOMPARE(w.Label3->text(), QStringLiteral("2025 report"));
        QCOMPARE(w.flex->rows(), 10);
        QCOMPARE(w.flex->cols(), 16);
        QCOMPARE(w.flex->text(1, 3), QStringLiteral("50"));
        QCOMPARE(w.flex->text(3, 3), QStringLiteral("950"));
        QCOMPARE(w.flex->text(4, 5), QStringLiteral("120"));
        QCOMPARE(w.flex->text(9, 14), QStringLiteral("830"));
        QVERIFY(w.info2->text().startsWith(
            QStringLiteral("Jan (25-01-01 ~ 25-01-31),   Feb (25-02-01 ~ 25-02-28)")));
        QCOMPARE(md().reportrefresh, 0);
        // An activation without the refresh flag keeps the grid; with it the report rebuilds.
        item("2025-03-03", "1a", 0, 1);
        w.activation();
        QCOMPARE(w.flex->text(4, 5), QStringLiteral("120"));
        md().reportrefresh = 1;
        w.activation();
        QCOMPARE(w.flex->text(4, 5), QStringLiteral("121"));
    }

    void settlingdayandyearrebuild() {
        yreportfrm& w = open();
        w.Combo3->setCurrentIndex(24);
        w.Combo3_click();
        QCOMPARE(md().setupconn.scalar("SELECT color1 FROM usercolor1 WHERE \"Desc\" = '40'"), 25);
        QVERIFY(w.info2->text().startsWith(QStringLiteral("Jan (25-01-25 ~ 25-02-24)")));
        QCOMPARE(w.flex->text(1, 3), QStringLiteral("950")); // January 5 is now carried
        w.Check1->click();                                   // unticked: the year still rebuilds
        w.Combo1->setCurrentIndex(w.Combo1->findText(QStringLiteral("2024")));
        w.Combo1_click();
        QCOMPARE(w.Label3->text(), QStringLiteral("2024 report"));
        QCOMPARE(w.flex->text(1, 3), QStringLiteral("0"));
    }

    void drilldowncodes() {
        yreportfrm& w = open();
        searchwatch s;
        struct c {
            int row, col, mode;
        } opens[] = {
            {2, 3, 2},  // Salary, January
            {6, 5, 2},  // Living's Sub-total, March
            {6, 15, 5}, // its year total
            {2, 15, 5}, // Salary's year total
            {7, 3, 4},  // Total income, January
            {8, 15, 6}, // Total expense, the year
        };
        int n = 0;
        for (const c& x : opens) {
            s.arm();
            w.flex_click(x.row, x.col);
            QCOMPARE(s.opened, ++n);
            QCOMPARE(s.mode, x.mode);
            QCOMPARE(w.selectrow, x.row);
            QCOMPARE(w.selectcol, x.col);
        }
        // Nothing opens on "0", on an empty cell, a name, "Prev. year balance" or "Balance".
        const std::pair<int, int> none[] = {{5, 3}, {1, 4}, {2, 2}, {1, 3}, {9, 3}};
        for (const auto& [row, col] : none) {
            md().reportrefresh = 1;
            s.arm();
            w.flex_click(row, col);
            QCoreApplication::processEvents();
            QCOMPARE(s.opened, n);
            QCOMPARE(w.selectrow, row);
            QCOMPARE(md().searchfrmmode, 2);
            QCOMPARE(md().reportrefresh, 0);
        }
        w.Check1->click();
        QCOMPARE(md().setupconn.scalar("SELECT s10 FROM setupval"), 0);
        s.arm();
        w.flex_click(2, 3);
        QCoreApplication::processEvents();
        QCOMPARE(s.opened, n);
        QCOMPARE(w.selectrow, 9);
    }

    // Twelve expense groups with long English and Korean names and sums of billions in every
    // month: a report too wide for either screen.
    static void twelvelonggroups() {
        const char16_t* const groups[] = {
            u"Groceries and household supplies",   u"식료품 및 생활용품 구입비",
            u"Housing, utilities and maintenance", u"주거비 및 관리비와 공과금",
            u"Transport and car running costs",    u"교통비 및 자동차 유지비",
            u"Health, pharmacy and insurance",     u"의료비 및 건강보험료 납부",
            u"Education and children's lessons",   u"교육비 및 자녀 활동비",
            u"Holidays, travel and celebrations",  u"경조사비 및 여행 휴가비",
        };
        const char* const kinds = "23456789abcd";
        for (int i = 0; i < 12; ++i) {
            const QString kind(QChar::fromLatin1(kinds[i]));
            book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES (?, ?)", kind,
                        QString::fromUtf16(groups[i]));
            book().exec("INSERT INTO codesub (code, CodeName) VALUES (?, ?)", kind + QStringLiteral("x"),
                        i % 2 ? QStringLiteral("재산세 및 지방세 납부")
                              : QStringLiteral("Property tax and council charges"));
            for (int m = 1; m <= 12; ++m)
                book().exec(
                    "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, 'x', NULL, ?, ?)",
                    QDate(2025, m, 3), money::fromwhole(1'234'567'890), kind + QStringLiteral("x"));
        }
        for (size_t i = 0; i < md().usercolor.size(); ++i) // cells drawn apart from their texts
            md().usercolor[i] = colours::defaultcolor(int(i));
    }

    // Twelve expense groups with long English and Korean names and sums of billions: the figures
    // show whole on either screen, and the report's captions give way to their first twelve
    // columns before the grid scrolls sideways for the figures; a narrower window never
    // shows a caption wider.
    void longcaptionsstaywhole() {
        twelvelonggroups();
        yreportfrm& w = open();
        forms::fit(w, nullptr); // as the program opens it
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        flexgrid* g = w.flex;
        g->settlewidths();
        QCoreApplication::processEvents();
        const int margin =
            2 *
            (static_cast<QWidget*>(g)->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        // What each cell needs to show whole, in the face it is drawn in.
        const auto need = [&](int r, int c) {
            QFont f = g->font();
            f.setBold(g->cellbold(r, c));
            return QFontMetrics(f).horizontalAdvance(g->text(r, c)) + margin;
        };
        QStringList captions;
        for (int r = 1; r < g->rows(); ++r)
            captions << g->text(r, 1);
        QVERIFY(captions.contains(QStringLiteral("Groceries and household supplies")));
        // What a caption keeps when it gives way: its first twelve columns (six Hangul syllables)
        // and "…".
        const auto kept = [&](int r, int c) {
            const QString t = g->text(r, c);
            if (textcut::columns(t) <= flexgrid::keepchars) return need(r, c);
            QFont f = g->font();
            f.setBold(g->cellbold(r, c));
            return QFontMetrics(f).horizontalAdvance(t.left(textcut::charsin(t, flexgrid::keepchars)) +
                                                     QChar(0x2026)) +
                   margin;
        };
        for (int c = 1; c < g->cols(); ++c)
            for (int r = 1; r < g->rows(); ++r)
                QVERIFY2((c <= 2 ? kept(r, c) : need(r, c)) <= g->columnWidth(c),
                         qPrintable(QStringLiteral("\"%1\" needs %2 px, shows %3")
                                        .arg(g->text(r, c))
                                        .arg(need(r, c))
                                        .arg(g->columnWidth(c))));
        // Scrolled to the right end (the total), the captions are still in view, over the left
        // edge: what a user sees there is each row's group and sub list, whole.
        QScrollBar* h = g->horizontalScrollBar();
        QVERIFY2(h->maximum() > 0, "the figures fit: nothing to scroll");
        h->setValue(h->maximum());
        QCoreApplication::processEvents();
        const int last = g->cols() - 1; // whole in view, beside the captions
        QVERIFY(g->columnViewportPosition(last) + g->columnWidth(last) <= g->viewport()->width());
        auto* frozen = g->findChild<QTableView*>(QStringLiteral("frozen"));
        QVERIFY(frozen && frozen->isVisible());
        QCOMPARE(g->frozenwidth(), g->columnWidth(1) + g->columnWidth(2));
        // A whole column meets the captions' edge and none lies half under them.
        const auto atstop = [&] {
            bool meets = false;
            for (int c = 3; c <= last; ++c) {
                const int x = g->columnViewportPosition(c), edge = g->frozenwidth();
                if (x < edge && x + g->columnWidth(c) > edge) return false;
                meets = meets || x == edge;
            }
            return meets;
        };
        QVERIFY(atstop());
        for (int r = 1; r < g->rows(); ++r) {
            for (const int c : {1, 2}) {
                if (g->text(r, c).isEmpty()) continue;
                const QRect cell = frozen->visualRect(frozen->model()->index(r - 1, c));
                if (cell.bottom() > frozen->viewport()->height()) continue; // below the view
                const QPoint at = frozen->viewport()->mapTo(g, cell.center());
                QCOMPARE(g->childAt(at), frozen->viewport()); // nothing covers the caption
                QCOMPARE(frozen->indexAt(cell.center()).data().toString(), g->text(r, c));
                QVERIFY(cell.width() >= kept(r, c) || frozen->rowSpan(r - 1, c) > 1);
            }
        }
        // Moved by the pixel, the view goes on to the stop where a whole column meets the
        // captions: none lies half under them.
        const int stop = h->value();
        h->setValue(stop - 10);
        QCoreApplication::processEvents();
        QVERIFY(h->value() < stop - 10);
        QVERIFY(atstop());
        h->setValue(h->maximum());
        // A click on a caption picks its row there, without sliding the figures back.
        const QRect third = frozen->visualRect(frozen->model()->index(2, 2));
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(g->row(), 3);
        QCOMPARE(h->value(), h->maximum());
        // Scrolled down, the captions move with their rows; a click on a figure beside them
        // opens that row's detail.
        QScrollBar* v = g->verticalScrollBar();
        v->setValue(v->maximum());
        QCoreApplication::processEvents();
        QVERIFY(v->value() > 0);
        for (int r = 0; r < g->rows() - 1; ++r)
            QCOMPARE(frozen->rowViewportPosition(r), g->rowViewportPosition(r));
        const int dec = last - 1;
        int shown = g->rowAt(g->viewport()->height() - 1) + 1;
        while (shown > g->toprow() && reportview::drillrowat(g, shown, dec) == reports::drillrow::none)
            --shown;
        QVERIFY(shown > g->toprow());
        searchwatch s;
        s.arm();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellpoint(shown, dec));
        QCOMPARE(w.selectrow, shown);
        QCOMPARE(w.selectcol, dec);
        QCOMPARE(s.opened, 1);
        // The user's way back left brings each figure out from under the captions.
        g->setFocus();
        g->setcurrent(3, last);
        for (int c = last - 1; c >= 3; --c) {
            QTest::keyClick(g, Qt::Key_Left);
            QCOMPARE(g->col(), c);
            QVERIFY2(g->columnViewportPosition(c) >= g->frozenwidth(), qPrintable(g->text(0, c)));
        }
        h->setValue(0);
        // Narrower and narrower: no caption shows wider than it did in a wider window.
        std::vector<int> before = {g->columnWidth(1), g->columnWidth(2)};
        for (int width = w.width() - 50; width >= 500; width -= 50) {
            w.resize(width, w.height());
            QCoreApplication::processEvents();
            for (const int c : {1, 2}) {
                QVERIFY2(g->columnWidth(c) <= before[size_t(c - 1)], qPrintable(QString::number(width)));
                before[size_t(c - 1)] = g->columnWidth(c);
            }
        }
    }

    // Scrolled sideways step by step to its right end, on either screen: at every step each
    // month beside the captions lies whole beside them, never half under them, and shows its
    // figures under its title.
    void scrollsbywholemonths() {
        twelvelonggroups();
        yreportfrm& w = open();
        forms::fit(w, nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        flexgrid* g = w.flex;
        g->settlewidths();
        QCoreApplication::processEvents();
        QScrollBar* h = g->horizontalScrollBar();
        QVERIFY2(h->maximum() > 0, "the figures fit: nothing to scroll");
        const int last = g->cols() - 1, figurerow = 4;
        int steps = 0;
        for (;;) {
            const int edge = g->frozenwidth(), width = g->viewport()->width();
            QVERIFY(edge > 0);
            const QImage shot = g->viewport()->grab().toImage();
            for (int c = 3; c <= last; ++c) {
                const int x = g->columnViewportPosition(c), right = x + g->columnWidth(c);
                if (right <= edge || right > width) continue; // under the captions or not all in view
                QVERIFY2(
                    x >= edge,
                    qPrintable(
                        QStringLiteral("%1 at %2 under captions to %3").arg(g->text(0, c)).arg(x).arg(edge)));
                // The figure is drawn: more than the cell's own colour in its whole visible part.
                QVERIFY(!g->text(figurerow, c).isEmpty());
                QSet<QRgb> seen;
                const int y = g->rowViewportPosition(figurerow - 1);
                for (int px = x + 2; px < std::min(right, width) - 3; ++px)
                    for (int py = y + 2; py < y + g->rowHeight(figurerow - 1) - 3; ++py)
                        seen.insert(shot.pixel(px, py));
                QVERIFY2(seen.size() > 1, qPrintable(g->text(0, c)));
            }
            if (h->value() == h->maximum()) break;
            const int was = h->value();
            h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            QCoreApplication::processEvents();
            QVERIFY(h->value() > was);
            QVERIFY(++steps < g->cols());
        }
        // At the right end the last month and the total are in view, whole.
        QVERIFY(g->columnViewportPosition(last) >= g->frozenwidth());
        QVERIFY(g->columnViewportPosition(last) + g->columnWidth(last) <= g->viewport()->width());
        // Back by a step, and by a wheel's turn, the view lands on whole columns too.
        const int end = h->value();
        h->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QVERIFY(h->value() < end);
        bool meets = false;
        for (int c = 3; c <= last; ++c)
            meets = meets || g->columnViewportPosition(c) == g->frozenwidth();
        QVERIFY(meets);
        const int beforewheel = h->value();
        QWheelEvent wheel(QPointF(10, 10), g->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(h, &wheel);
        QCoreApplication::processEvents();
        QVERIFY(h->value() < beforewheel);
        bool atstop = false;
        for (int c = 3; c <= last; ++c)
            atstop = atstop || g->columnViewportPosition(c) == g->frozenwidth();
        QVERIFY(atstop);
    }

    void printandexport() {
        testkit::scriptedresponder boxes;
        yreportfrm& w = open();
        const QString pdf = QDir(data->folder()).filePath(QStringLiteral("y.pdf"));
        bool landscape = false;
        printout::setdialoghook([&](QPrinter& p) {
            landscape = p.pageLayout().orientation() == QPageLayout::Landscape;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        });
        w.printmenu_click();
        QVERIFY(landscape);
        const QString text = testkit::output(QStringLiteral("pdftotext"),
                                             {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("2025 report   (Name:Sample)")));
        QVERIFY(text.contains(QStringLiteral("Total amount")));
        QVERIFY(text.contains(QStringLiteral("Prev. year balance")));

        testkit::recordingopener opener;
        boxes.expect(QStringLiteral("Please save your Excel file first, then press OK!"));
        w.Toolbar1_click(1);
        QCOMPARE(opener.opened.size(), 1);
        QCOMPARE(boxes.lasttext(), QStringLiteral("Please save your Excel file first, then press OK!"));
    }
};

QTEST_MAIN(yreportfrm_test)
#include "yreportfrm_test.moc"
