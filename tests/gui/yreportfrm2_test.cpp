/*
 * Drives the yearly budget window the way a user does and compares what its grid shows with what
 * regtable holds. A test starts from two stored budgets, and open() shows the window and builds
 * the grid from them. An amount typed into the box over a cell is written to the table and carried
 * on into the Sub-total, total and balance rows. Leaving the cell by Enter, scrolling or closing
 * is tried with changed, untouched and refused text. The last test reads the printed PDF and the
 * exported sheet back from their files.
 */
#include "app/colours.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "platform/numbercheck.h"
#include "reports/gui/yreportfrm2.h"
#include "reportwindows.h"
#include "support/datafolder.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QtTest>
#include <memory>

using namespace gildfern;
using namespace reportwindows;

namespace {
// Stores one budget row with the code as its item text. An amount of 0 is written as NULL, so a
// row made here carries income in suip or expense in jichul and leaves the other side empty.
void budget(const char* day, const char* code, std::int64_t in, std::int64_t out) {
    book().exec("INSERT INTO regtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)", d(day),
                QString::fromLatin1(code), in ? std::optional<money>(money::fromwhole(in)) : std::nullopt,
                out ? std::optional<money>(money::fromwhole(out)) : std::nullopt, QString::fromLatin1(code));
}
// Gives the raw stored amount, -1 when there is no row for that day and code, or -2 when the row
// exists but the field is NULL. The row count is asked first to keep these cases apart. The field
// name is put into the text because a column name cannot be bound as a parameter.
std::int64_t stored(const char* field, const char* day, const char* code) {
    return book().scalar(QStringLiteral("SELECT count(*) FROM regtable WHERE iday = ? AND code = ?"), d(day),
                         QString::fromLatin1(code)) == 0
               ? -1
               : book().scalar(
                     QStringLiteral("SELECT coalesce(%1, -2) FROM regtable WHERE iday = ? AND code = ?")
                         .arg(QString::fromLatin1(field)),
                     d(day), QString::fromLatin1(code));
}
} // namespace

class yreportfrm2_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

    yreportfrm2& open() {
        yreportfrm2& w = forms::get<yreportfrm2>();
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        // Called directly so that the grid is built when open() returns, whatever the window
        // system does about activation. The lines before it make the window active, which the key
        // and focus steps of the tests need.
        w.activation();
        return w;
    }

  private slots:
    void init() {
        // Comes first: it provides the data that the codes and budgets below are written into, and
        // sets the day that makes 2025 the year shown at the start.
        data = sampledata("2025-06-10");
        samplecodes();
        budget("2024-01-01", "0a", 100, 0); // the lead amount of 2025
        budget("2025-07-01", "1a", 0, 10);
    }
    void cleanup() {
        // Unloaded before finish() takes the data away.
        forms::unload<yreportfrm2>();
        finish(data);
    }

    void buildsateveryactivation() {
        yreportfrm2& w = open();
        QCOMPARE(w.Combo1->count(), 26);
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("2025"));
        QCOMPARE(w.Label3->text(), QStringLiteral("2025  Budget report"));
        // The title row, the lead amount (1), Salary (2) and its Sub-total (3), Rent (4), Food (5)
        // and their Sub-total (6), total income (7), total expense (8) and the balance (9).
        // January to December are columns 3 to 14 and the year's total is column 15.
        QCOMPARE(w.flex->rows(), 10);
        QCOMPARE(w.flex->text(1, 3), QStringLiteral("100"));
        QCOMPARE(w.flex->text(3, 3), QStringLiteral("100"));
        QCOMPARE(w.flex->text(4, 9), QStringLiteral("10"));
        // The balance runs on through the year: the lead amount of 100 less July's 10 leaves 90 in
        // December.
        QCOMPARE(w.flex->text(9, 14), QStringLiteral("90"));
        budget("2025-02-01", "1b", 0, 5);
        // The new row was written past the window; it shows up because an activation builds the
        // grid again.
        w.activation();
        QCOMPARE(w.flex->text(5, 4), QStringLiteral("5"));
        w.Combo1->setCurrentIndex(w.Combo1->findText(QStringLiteral("2024")));
        w.Combo1_click();
        QCOMPARE(w.Label3->text(), QStringLiteral("2024  Budget report"));
        // Seen from 2024, the same 100 is January's own Salary budget and no longer an amount
        // carried in, so row 1 drops to 0.
        QCOMPARE(w.flex->text(2, 3), QStringLiteral("100"));
        QCOMPARE(w.flex->text(1, 3), QStringLiteral("0"));
    }

    void editsinplace() {
        testkit::scriptedresponder boxes;
        yreportfrm2& w = open();
        w.flex_click(4, 9); // Rent, July
        QVERIFY(w.edit->isVisible());
        QCOMPARE(w.edit->text(), QStringLiteral("10"));
        // Announced before the key is pressed, because the box comes up and is answered during the
        // key press.
        boxes.expect(QStringLiteral("The character entered is not a number"));
        QTest::keyClicks(w.edit, "x");
        QCOMPARE(boxes.lasttext(), QStringLiteral("The character entered is not a number"));
        // The refusal empties the whole box, including the 10 that stood there.
        QCOMPARE(w.edit->text(), QString());
        QTest::keyClicks(w.edit, "-."); // the start of a number passes while typing
        QCOMPARE(w.edit->text(), QStringLiteral("-."));
        QCOMPARE(boxes.count(), 1);
        w.edit->clear();
        QTest::keyClicks(w.edit, "1,000");
        QTest::keyClick(w.edit, Qt::Key_Return);
        // The comma is accepted as a thousands separator, and the amount is stored as 1000.
        QCOMPARE(stored("jichul", "2025-07-01", "1a"), money::fromwhole(1000).raw());
        QCOMPARE(w.flex->text(4, 9), QStringLiteral("1,000"));
        // One edit moves the whole July column: Sub-total and total expense become 1,000 and the
        // balance 100 - 1000 = -900, while June's balance stays at 100.
        QCOMPARE(w.flex->text(6, 9), QStringLiteral("1,000"));
        QCOMPARE(w.flex->text(8, 9), QStringLiteral("1,000"));
        QCOMPARE(w.flex->text(9, 8), QStringLiteral("100"));
        QCOMPARE(w.flex->text(9, 9), QStringLiteral("-900"));
        QCOMPARE(w.flex->text(4, 15), QStringLiteral("1,000"));
        // The box moved on to Food; Enter on the untouched empty box writes nothing and, the last
        // code row of the month passed, hides the box.
        QVERIFY(w.edit->isVisible());
        QCOMPARE(w.editrow(), 5);
        QCOMPARE(w.edit->text(), QString());
        QTest::keyClick(w.edit, Qt::Key_Return);
        // -1 means that no row was made at all, not that a zero was stored.
        QCOMPARE(stored("jichul", "2025-07-01", "1b"), -1);
        QCOMPARE(w.flex->text(5, 9), QStringLiteral("0"));
        QVERIFY(!w.edit->isVisible());
        // Still the two rows from init(): the edit changed July's row instead of adding another.
        QCOMPARE(book().scalar("SELECT count(*) FROM regtable"), 2);
        // A Sub-total opens nothing.
        w.flex_click(6, 9);
        QVERIFY(!w.edit->isVisible());
        // An income budget in January keeps the lead amount in its Sub-total.
        w.flex_click(2, 3);
        QTest::keyClicks(w.edit, "7");
        QTest::keyClick(w.edit, Qt::Key_Return);
        // The row's group decides the field: an income code is stored in suip, under the first day
        // of the month.
        QCOMPARE(stored("suip", "2025-01-01", "0a"), money::fromwhole(7).raw());
        QCOMPARE(w.flex->text(3, 3), QStringLiteral("107"));
        QCOMPARE(w.flex->text(7, 3), QStringLiteral("107"));
        // 100 carried in plus 7 income less 1000 expense.
        QCOMPARE(w.flex->text(9, 14), QStringLiteral("-893"));
        // From row 2 the box skips the Sub-total in row 3.
        QCOMPARE(w.editrow(), 4); // moved on into the next group
    }

    void scrollandcloseneverclearabudget() {
        yreportfrm2& w = open();
        w.flex_click(4, 9);
        QCOMPARE(w.edit->text(), QStringLiteral("10"));
        emit w.flex->scrolled(); // nothing typed: the budget stays
        QVERIFY(!w.edit->isVisible());
        QCOMPARE(stored("jichul", "2025-07-01", "1a"), money::fromwhole(10).raw());
        w.flex_click(4, 9);
        // setText() does not emit textEdited, so the change has to be noticed without that signal.
        w.edit->setText(QStringLiteral("25"));
        emit w.flex->scrolled(); // what was typed is kept
        QCOMPARE(stored("jichul", "2025-07-01", "1a"), money::fromwhole(25).raw());
        QCOMPARE(w.flex->text(4, 9), QStringLiteral("25"));
        // Food in August has no row yet, so closing must add one, not just update.
        w.flex_click(5, 10);
        w.edit->setText(QStringLiteral("3"));
        w.reject(); // Esc
        QCOMPARE(stored("jichul", "2025-08-01", "1b"), money::fromwhole(3).raw());
    }

    // A text refused on Enter is refused once: leaving the box or closing the window neither
    // asks again nor saves it, and the stored budget stays.
    void refusedtextisrefusedonce() {
        testkit::scriptedresponder boxes;
        yreportfrm2& w = open();
        w.flex_click(4, 9); // Rent, July
        // The text becomes "-" alone, so typing replaces the 10. A lone sign passes while typing
        // and is refused on Enter.
        QTest::keyClicks(w.edit, "-");
        boxes.expect(numbersonly);
        QTest::keyClick(w.edit, Qt::Key_Return);
        QVERIFY(w.edit->isVisible());
        QCOMPARE(w.edit->text(), QStringLiteral("-"));
        w.flex->setFocus(); // leaving the box
        // Lets events still waiting after the focus change run, so a second refusal would be
        // counted below.
        QCoreApplication::processEvents();
        w.reject(); // Esc
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(stored("jichul", "2025-07-01", "1a"), money::fromwhole(10).raw());
    }

    void printreadsback() {
        testkit::scriptedresponder boxes;
        yreportfrm2& w = open();
        const QString text = printed(w, *data, "b.pdf");
        QVERIFY(text.contains(QStringLiteral("Budget report   (Name:Sample)")));
        QVERIFY(text.contains(QStringLiteral("Total expense")));
        // Budgets in two months leave the other columns "0": they are no wider than that, and the
        // year prints at 8 pt or more.
        const std::vector<testkit::pdfrun> runs = testkit::pdfruns(QDir(data->folder()).filePath("b.pdf"));
        // Also protects front() below, which must not be called on an empty list.
        QVERIFY(!runs.empty());
        qInfo("prints at %.2f pt", runs.front().size);
        for (const testkit::pdfrun& r : runs)
            QVERIFY2(r.size >= 8, qPrintable(r.text + QStringLiteral(": %1 pt").arg(r.size)));
        // Takes the exported file's path in place of a program that would open it; it has to exist
        // before the export starts.
        testkit::recordingopener opener;
        boxes.expect(QStringLiteral("Please save your Excel file first, then press OK!"));
        w.Toolbar1_click(1);
        QCOMPARE(opener.opened.size(), 1);
        const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
        QVERIFY2(s.failure.isEmpty(), qPrintable(s.failure));
        QCOMPARE(s.cell("A1")["value"].toString(), QStringLiteral("2025  Budget report   (Name:Sample)"));
        // Rent in July: grid column 9 is sheet column I, and grid row 4 is sheet row 6, below the
        // report title in row 1 and the column titles in row 2.
        QCOMPARE(s.cell("I6")["value"].toDouble(), 10.0);
        // Landscape A4, fitted to one page width: it holds there at 50 % or more.
        QCOMPARE(s["orientation"].toString(), QStringLiteral("landscape"));
        QCOMPARE(s["paper"].toInt(), 9);
        QVERIFY(s["fit"].toBool());
        // With fit-to-page on, no fixed scale is expected beside it.
        QVERIFY(s["scale"].isNull());
        QCOMPARE(boxes.lasttext(), QStringLiteral("Please save your Excel file first, then press OK!"));
    }
};

QTEST_MAIN(yreportfrm2_test)
#include "yreportfrm2_test.moc"
