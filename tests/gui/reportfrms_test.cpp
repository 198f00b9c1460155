#include "app/colours.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "platform/numbercheck.h"
#include "reports/custom.h"
#include "reports/gui/mreportfrm.h"
#include "reports/gui/mreportfrm2.h"
#include "reports/gui/yreportfrm3.h"
#include "reportwindows.h"
#include "search/gui/searchfrm.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace gildfern;
using namespace reportwindows;

namespace {
// The stored budget of a code for a month, in ten-thousandths; -1 without a row.
std::int64_t budget(const char* month, const char* code) {
    return book().scalar(QStringLiteral("SELECT coalesce(max(jichul), -1) FROM regtable WHERE iday = ? AND "
                                        "code = ?"),
                         d(month), QString::fromLatin1(code));
}
// A mouse click on a cell, as the user makes it.
void clickcell(flexgrid* g, int row, int col) {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellpoint(row, col));
}
} // namespace

class reportfrms_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

    template <class T> T& open() { return showwindow<T>(); }

  private slots:
    void initTestCase() { wire(); } // a click on a report cell opens the search window
    void init() {
        data = sampledata("2024-03-10");
        ensuresetupval();
        samplecodes();
        item("2024-02-10", "0a", 900, 0);
        item("2024-03-02", "1a", 0, 120);
        item("2024-03-05", "0a", 1000, 0);
    }
    void cleanup() {
        forms::unload<mreportfrm>();
        forms::unload<mreportfrm2>();
        forms::unload<yreportfrm3>();
        forms::unload<searchfrm>();
        finish(data);
    }

    void monthlybuildsandstoresthesettlingday() {
        mreportfrm& w = open<mreportfrm>();
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("2024"));
        QCOMPARE(w.Combo1->count(), 25); // 2001 .. next year
        QCOMPARE(w.Label3->text(), QStringLiteral("Monthly report (2024 Mar)"));
        QCOMPARE(w.flex->rows(), 11);
        QCOMPARE(w.flex->text(2, 4), QStringLiteral("1,000"));
        QCOMPARE(w.flex->text(4, 4), QStringLiteral("120"));
        QCOMPARE(md().setupconn.scalar("SELECT s8 FROM setupval"), 1);
        // The settling day 10: February 10 moves into the previous period of March.
        w.Combo3->setCurrentIndex(9);
        w.Combo3_click();
        QCOMPARE(md().setupconn.scalar("SELECT color1 FROM usercolor1 WHERE \"Desc\" = '40'"), 10);
        QCOMPARE(w.flex->text(2, 3), QStringLiteral("1,900")); // Feb 10 .. Mar 9
        QVERIFY(w.info2->text().contains(QStringLiteral("24-03-10 ~ 24-04-09")));
    }

    void budgeteditinplace() {
        testkit::scriptedresponder boxes;
        mreportfrm& w = open<mreportfrm>();
        w.flex_click(4, 6); // Rent, this month's budget
        QVERIFY(w.edit->isVisible());
        boxes.expect(QStringLiteral("It is not a number."));
        QTest::keyClicks(w.edit, "x");
        QCOMPARE(boxes.lasttext(), QStringLiteral("It is not a number."));
        QCOMPARE(w.edit->text(), QString());
        QTest::keyClicks(w.edit, "1,000");
        QTest::keyClick(w.edit, Qt::Key_Return);
        QCOMPARE(budget("2024-03-01", "1a"), money::fromwhole(1000).raw());
        QCOMPARE(w.flex->text(4, 6), QStringLiteral("1,000"));
        QCOMPARE(w.flex->text(6, 6), QStringLiteral("1,000")); // the group's sub-total
        QCOMPARE(w.flex->text(9, 6), QStringLiteral("1,000")); // Total Expense
        QCOMPARE(w.flex->text(10, 6), QStringLiteral("-1,000"));
        QCOMPARE(w.editrow(), 5); // moved on to Food
        QVERIFY(w.edit->isVisible());
        // Leaving Food's box untouched writes nothing.
        w.flex->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(book().scalar("SELECT count(*) FROM regtable WHERE code = '1b'"), 0);
        // Enter on the last code row closes the box; the next click on that cell opens it again.
        clickcell(w.flex, 5, 6);
        QVERIFY(w.edit->isVisible());
        QTest::keyClicks(w.edit, "4");
        QTest::keyClick(w.edit, Qt::Key_Return);
        QVERIFY(!w.edit->isVisible());
        QCOMPARE(budget("2024-03-01", "1b"), money::fromwhole(4).raw());
        clickcell(w.flex, 5, 6);
        QVERIFY(w.edit->isVisible());
        QCOMPARE(w.editrow(), 5);
        QCOMPARE(w.edit->text(), QStringLiteral("4"));
        // A sub-total's budget cell opens nothing.
        w.flex_click(6, 7);
        QVERIFY(!w.edit->isVisible());
    }

    // The box holds the stored amount, not the shown text: opening and leaving changes nothing,
    // and a fraction typed key by key is stored exactly.
    void budgetfractionsstayexact() {
        testkit::scriptedresponder boxes;
        book().exec("INSERT INTO regtable (iday, Item, jichul, code) VALUES ('2024-03-01', '1a', ?, '1a')",
                    money::fromraw(125000));
        mreportfrm& w = open<mreportfrm>();
        QCOMPARE(w.flex->text(4, 6), QStringLiteral("13"));
        w.flex_click(4, 6);
        QCOMPARE(w.edit->text(), QStringLiteral("12.5"));
        w.flex->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(budget("2024-03-01", "1a"), 125000);
        QCOMPARE(book().scalar("SELECT count(*) FROM regtable"), 1);
        // A lone point passes while typing and is refused at save; ".5" goes in key by key.
        w.flex_click(4, 6);
        QTest::keyClicks(w.edit, ".");
        QCOMPARE(boxes.count(), 0);
        boxes.expect(numbersonly);
        QTest::keyClick(w.edit, Qt::Key_Return);
        QCOMPARE(boxes.lasttext(), numbersonly);
        QVERIFY(w.edit->isVisible());
        QCOMPARE(budget("2024-03-01", "1a"), 125000);
        QTest::keyClicks(w.edit, "5");
        QTest::keyClick(w.edit, Qt::Key_Return);
        QCOMPARE(budget("2024-03-01", "1a"), 5000);
        QCOMPARE(boxes.count(), 1);
    }

    // A rebuild with the box open saves the typed amount into the month its cell was built for
    // and writes no row for the cell that then lies under the box.
    void rebuildwithboxopen() {
        mreportfrm& w = open<mreportfrm>();
        w.flex_click(4, 6); // Rent, March
        QTest::keyClicks(w.edit, "77");
        w.Combo2->setCurrentIndex(3); // April
        w.Combo2_click();
        QVERIFY(!w.edit->isVisible());
        QCOMPARE(budget("2024-03-01", "1a"), money::fromwhole(77).raw());
        QCOMPARE(book().scalar("SELECT count(*) FROM regtable"), 1);
        QCOMPARE(w.flex->text(4, 6), QString());
        QCOMPARE(w.Label3->text(), QStringLiteral("Monthly report (2024 Apr)"));
    }

    // A clock before the first year of the list still leaves a year to choose.
    void monthlyyearlistwithanearlyclock() {
        clock::settoday(d("1999-05-10"));
        mreportfrm& w = open<mreportfrm>();
        QCOMPARE(w.Combo1->count(), 1);
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("2001"));
        QCOMPARE(w.year(), 2001);
        QCOMPARE(w.Label3->text(), QStringLiteral("Monthly report (2001 May)"));
    }

    void monthlydrilldown() {
        mreportfrm& w = open<mreportfrm>();
        searchwatch s;
        s.arm();
        w.flex_click(2, 4); // Salary this month
        QCOMPARE(s.opened, 1);
        QCOMPARE(s.mode, 1);
        QCOMPARE(w.selectrow, 2);
        QCOMPARE(w.selectcol, 4);
        s.arm();
        w.flex_click(8, 4); // Total income
        QCOMPARE(s.opened, 2);
        QCOMPARE(s.mode, 3);
        s.arm();
        w.flex_click(5, 4);  // Food: "0"
        w.flex_click(10, 4); // Balance
        w.Check1->click();
        QCOMPARE(md().setupconn.scalar("SELECT s8 FROM setupval"), 0);
        w.flex_click(2, 4);
        QCoreApplication::processEvents();
        QCOMPARE(s.opened, 2);
        QCOMPARE(md().searchfrmmode, 1);
        QCOMPARE(md().reportrefresh, 0);
    }

    void monthlyprintreadsback() {
        mreportfrm& w = open<mreportfrm>();
        const QString text = printed(w, *data, "m.pdf");
        QVERIFY(text.contains(QStringLiteral("Monthly report (2024 Mar)   (Name:Sample)")));
        QVERIFY(text.contains(QStringLiteral("Next Mon budget")));
        QVERIFY(text.contains(QStringLiteral("Total Expense")));
    }

    // Billion sums and names of 22 characters: every row of the print on one line, every figure a
    // blank apart from what precedes it and right-aligned in its column.
    void monthlyprintkeepsfiguresapart() {
        md().moneyformat = QStringLiteral("###,###,###,##0.00");
        book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('2', 'Investment and savings')");
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('2a', 'Quarterly dividends ab'), "
                    "('1c', 'Household repairs abcd')");
        item("2024-02-05", "0a", 2345678901, 0);
        item("2024-03-05", "2a", 1234567890, 0);
        item("2024-03-06", "1c", 0, 1987654321);
        item("2024-02-06", "1c", 0, 5);
        mreportfrm& w = open<mreportfrm>();
        const QString text = printed(w, *data, "billions.pdf");
        const QString pdf = QDir(data->folder()).filePath("billions.pdf");
        // The rows as printed: a group's name on its first row only.
        std::vector<QStringList> want{{"Group list", "Sub list", "Prev Mon", "This Mon", "Difference",
                                       "This Mon budget", "Next Mon budget"}};
        bool billion = false;
        for (int r = 1; r < w.flex->rows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 7; ++c)
                cells << w.flex->text(r, c);
            if (cells[0] == w.flex->text(r - 1, 1)) cells[0].clear();
            billion = billion || cells.join(' ').contains("1,987,654,321.00");
            want.push_back(cells);
        }
        QVERIFY(billion);
        const QString wrong = testkit::checkprintedrows(pdf, want, {2, 3, 4, 5, 6});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong + "\n" + text));
        // Readable: preset to landscape, the type stays at 8 pt or more.
        const auto runs = testkit::pdfruns(pdf);
        QVERIFY(!runs.empty());
        for (const auto& run : runs)
            QVERIFY2(run.size >= 8, qPrintable(run.text));
    }

    void customizedbuildsonf5only() {
        testkit::scriptedresponder boxes;
        mreportfrm2& w = open<mreportfrm2>();
        QCOMPARE(w.flex->rows(), 1);
        boxes.expect(QStringLiteral("There is no data to print!"));
        w.printmenu_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("There is no data to print!"));
        w.DTPicker1->setDate(d("2024-03-05"));
        w.DTPicker2->setDate(d("2024-03-04"));
        boxes.expect(reports::startafterend);
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(boxes.lasttext(), reports::startafterend);
        QCOMPARE(w.flex->rows(), 1);
        w.DTPicker2->setDate(d("2024-03-05"));
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(w.flex->rows(), 9);
        QCOMPARE(w.flex->text(1, 3), QStringLiteral("1,000"));
        QCOMPARE(w.flex->text(1, 4), QStringLiteral("1,900"));
        // Moved pickers change nothing until the next build: the print header keeps the year.
        w.DTPicker1->setDate(d("2003-05-01"));
        const QString text = printed(w, *data, "c.pdf");
        QVERIFY(text.contains(QStringLiteral("2024's report")));
        QVERIFY(!text.contains(QStringLiteral("2003")));
        testkit::recordingopener opener;
        boxes.expect(QStringLiteral("Please save your Excel file first, then press OK!"));
        w.Toolbar1_click(1);
        QCOMPARE(opener.opened.size(), 1);
        const testkit::xlsxsheet x = testkit::readxlsx(opener.opened.front());
        QVERIFY2(x.failure.isEmpty(), qPrintable(x.failure));
        QCOMPARE(x.cell("D2")["value"].toString(), QStringLiteral("2024's sum"));
        searchwatch s;
        s.arm();
        w.flex_click(7, 5); // Total expense, all time
        QCOMPARE(s.mode, 8);
    }

    void dailyclickhandsthedayover() {
        testkit::scriptedresponder boxes;
        yreportfrm3& w = open<yreportfrm3>();
        QCOMPARE(w.daycount, 31);
        QCOMPARE(w.flex->cols(), 35);
        searchwatch s;
        s.arm();
        w.flex_click(3, 4); // Rent on March 2
        QCOMPARE(s.mode, 9);
        QCOMPARE(md().detailfromdate, d("2024-03-02"));
        QCOMPARE(md().detailtodate, d("2024-03-02"));
        const int rows = w.flex->rows();
        s.arm();
        w.flex_click(rows - 6, 34); // Total income of the month
        QCOMPARE(s.mode, 10);
        QCOMPARE(md().detailfromdate, d("2024-03-01"));
        QCOMPARE(md().detailtodate, d("2024-03-31"));
    }
};

QTEST_MAIN(reportfrms_test)
#include "reportfrms_test.moc"
