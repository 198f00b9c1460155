#include "app/colours.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "reports/custom.h"
#include "reports/gui/mreportfrm.h"
#include "reports/gui/mreportfrm2.h"
#include "reports/gui/yreportfrm3.h"
#include "reportwindows.h"
#include "search/gui/searchfrm.h"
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

class reportfrms_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

    template <class T> T& open() { return showwindow<T>(); }

  private slots:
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
        QLineEdit* e = editor(w.flex);
        QVERIFY(e);
        QTest::keyClicks(e, "-");
        QCOMPARE(boxes.lasttext(), QStringLiteral("It is not a number."));
        QCOMPARE(e->text(), QString());
        QTest::keyClicks(e, "1,000");
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(book().scalar("SELECT jichul FROM regtable WHERE iday = '2024-03-01' AND code = '1a'"),
                 money::fromwhole(1000).raw());
        QCOMPARE(w.flex->text(4, 6), QStringLiteral("1,000"));
        QCOMPARE(w.flex->text(6, 6), QStringLiteral("1,000")); // the group's sub-total
        QCOMPARE(w.flex->text(9, 6), QStringLiteral("1,000")); // Total Expense
        QCOMPARE(w.flex->text(10, 6), QStringLiteral("-1,000"));
        QTRY_COMPARE(w.flex->row(), 5); // moved on to Food
        QVERIFY(editor(w.flex) && editor(w.flex)->isVisible());
        // Leaving Food's editor without typing stores a row without an amount.
        w.flex->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(book().scalar("SELECT count(*) FROM regtable WHERE code = '1b' AND jichul IS NULL"), 1);
        QCOMPARE(w.flex->text(6, 6), QStringLiteral("1,000"));
        // A sub-total's budget cell opens no editor.
        w.flex_click(6, 7);
        QVERIFY(!editor(w.flex) || !editor(w.flex)->isVisible());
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
        const QString pdf = QDir(data->folder()).filePath(QStringLiteral("m.pdf"));
        printout::setdialoghook([&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        });
        w.printmenu_click();
        const QString text = testkit::output(QStringLiteral("pdftotext"),
                                             {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("Monthly report (2024 Mar)   (Name:Sample)")));
        QVERIFY(text.contains(QStringLiteral("Next Mon budget")));
        QVERIFY(text.contains(QStringLiteral("Total Expense")));
    }

    void customizedbuildsonf5only() {
        testkit::scriptedresponder boxes;
        mreportfrm2& w = open<mreportfrm2>();
        QCOMPARE(w.flex->rows(), 1);
        w.printmenu_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("There is no data to print!"));
        w.DTPicker1->setDate(d("2024-03-05"));
        w.DTPicker2->setDate(d("2024-03-04"));
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(boxes.lasttext(), reports::startafterend);
        QCOMPARE(w.flex->rows(), 1);
        w.DTPicker2->setDate(d("2024-03-05"));
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(w.flex->rows(), 9);
        QCOMPARE(w.flex->text(1, 3), QStringLiteral("1,000"));
        QCOMPARE(w.flex->text(1, 4), QStringLiteral("1,900"));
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
