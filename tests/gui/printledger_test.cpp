#include "ledger/gui/printledger.h"
#include "platform/gui/printout.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace gildfern;

namespace {

std::vector<ledger::row> tworows() {
    std::vector<ledger::row> rows(2);
    rows[0].day = "2003-06-03";
    rows[0].item = "Lunch";
    rows[0].jichul = money::fromwhole(50);
    rows[0].balance = money::fromwhole(1234567);
    rows[0].codename = "Food";
    rows[1].day = "2003-06-02";
    rows[1].item = "Salary";
    rows[1].suip = money::fromwhole(200);
    rows[1].balance = money::fromwhole(1234617);
    rows[1].codename = "Wage";
    return rows;
}

} // namespace

class printledger_test : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

  private slots:
    void cleanup() { printout::setdialoghook(nullptr); }

    void printsthelistedrowsatthestops() {
        const QString file = dir.filePath("ledger.pdf");
        printout::setdialoghook([&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            p.setCopyCount(2);
            return true;
        });
        testkit::scriptedresponder boxes;
        QVERIFY(ledger::printledger(
            2, [] { return std::optional(tworows()); }, "###,###,###,##0", nullptr));
        QCOMPARE(boxes.count(), 0);

        // Two copies, each the full layout on a page of its own.
        const QString text = testkit::output("pdftotext", {"-layout", file, "-"});
        QCOMPARE(text.count("Income/Expense from :"), 2);
        QCOMPARE(text.count(QString(108, '-')), 4);
        const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
        QVERIFY(pages.size() >= 2);
        const QStringList lines = pages[0].split('\n');
        int head = -1;
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains("Balance")) head = i;
        QVERIFY(head > 0);
        QVERIFY(lines[head - 2].contains("Income/Expense from :")); // an empty line between
        QCOMPARE(lines[head + 1].trimmed(), QString(108, '-'));
        QVERIFY(lines[head + 2].contains("Lunch") && lines[head + 3].contains("Salary"));
        QCOMPARE(lines[head + 4].trimmed(), QString(108, '-'));

        // Each name starts at its stop and each figure ends where the next column begins, a
        // blank before it: counted in character widths from the rule's start (column 1), the
        // stops 2, 10, 25 and 100 lie 1, 9, 24 and 99 on, the figure columns end at 68, 83, 98.
        const auto all = testkit::pdfwords(file);
        const auto first = [&](const QString& t) { return testkit::firstword(all, t); };
        const testkit::pdfword rule = first(QString(108, '-'));
        const double column = (rule.right - rule.left) / 108;
        QVERIFY(column > 0);
        const std::vector<std::pair<QString, double>> starts{
            {"Income/Expense", 1}, {"Num", 1},    {"Date", 9}, {"Item", 24}, {"Sub", 99}, {"1", 1},
            {"2003-06-03", 9},     {"Lunch", 24}, {"Food", 99}};
        for (const auto& [t, offset] : starts)
            QVERIFY2(qAbs((first(t).left - rule.left) / column - offset) < 0.1, qPrintable(t));
        const std::vector<std::pair<QString, double>> ends{
            {"Income", 68}, {"200", 68}, {"Expense", 83}, {"50", 83}, {"Balance", 98}, {"1,234,567", 98}};
        for (const auto& [t, offset] : ends)
            QVERIFY2(qAbs((first(t).right - rule.left) / column - offset) < 0.1, qPrintable(t));
    }

    // Billion sums and names of 22 characters: each row stays on one line, every figure a
    // blank apart from what precedes it and right-aligned in its column.
    void billionsandlongnamesstayapart() {
        const QString file = dir.filePath("billions.pdf");
        bool landscape = false;
        printout::setdialoghook([&](QPrinter& p) {
            landscape = p.pageLayout().orientation() == QPageLayout::Landscape;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            p.setPageSize(QPageSize(QPageSize::A4));
            return true;
        });
        std::vector<ledger::row> rows(4);
        const char* names[] = {"Quarterly dividends ab", "Rent", "Annual insurance premi", "x"};
        const std::int64_t amounts[] = {1234567890, 5, 9876543210, 123456789};
        money balance = money::fromwhole(-1987654321);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i].day = QStringLiteral("2003-06-0%1").arg(i + 1);
            rows[i].item = QString::fromLatin1(names[i]);
            (i % 2 ? rows[i].jichul : rows[i].suip) = money::fromwhole(amounts[i]);
            balance = balance + money::fromwhole(amounts[i]);
            rows[i].balance = balance;
            rows[i].codename = i == 2 ? QStringLiteral("Insurance and pension") : QStringLiteral("Wage");
        }
        const QString pattern = QStringLiteral("###,###,###,##0.00");
        testkit::scriptedresponder boxes;
        QVERIFY(ledger::printledger(
            rows.size(), [&] { return std::optional(rows); }, pattern, nullptr));
        std::vector<QStringList> want{{"Num", "Date", "Item", "Income", "Expense", "Balance", "Sub List"}};
        int num = 0;
        for (const auto& r : rows)
            want.push_back(ledger::celltexts(r, ++num, pattern));
        QVERIFY(want[3][3] == "9,876,543,210.00");
        const QString wrong = testkit::checkprintedrows(file, want, {3, 4, 5});
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(wrong + "\n" + testkit::output("pdftotext", {"-layout", file, "-"})));
        // Readable on A4: the dialog opens on landscape, where the type stays at 8 pt or more.
        QVERIFY(landscape);
        const auto runs = testkit::pdfruns(file);
        QVERIFY(!runs.empty());
        for (const auto& run : runs)
            QVERIFY2(run.size >= 8, qPrintable(run.text));
    }

    // The print dialog accepted on a machine with no printer: the user hears that there is none,
    // not that a printer refused.
    void noprinterinstalledsaysso() {
        printout::setdialoghook([](QPrinter& p) {
            p.setPrinterName(QString()); // what the dialog leaves when the system has no printer
            return true;
        });
        testkit::scriptedresponder boxes;
        boxes.expect(printout::noprinter);
        QVERIFY(!ledger::printledger(
            2, [] { return std::optional(tworows()); }, "###,###,###,##0", nullptr));
        QCOMPARE(boxes.texts(), QStringList{printout::noprinter});
    }

    void nothinglistedsaysso() {
        bool opened = false;
        printout::setdialoghook([&](QPrinter&) {
            opened = true;
            return false;
        });
        testkit::scriptedresponder boxes;
        boxes.expect("No data available to print!");
        bool read = false;
        QVERIFY(!ledger::printledger(
            0,
            [&] {
                read = true;
                return std::optional(std::vector<ledger::row>());
            },
            "###,###,###,##0", nullptr));
        QVERIFY(!opened);
        QVERIFY(!read);
        QCOMPARE(boxes.texts(), QStringList{"No data available to print!"});
        QCOMPARE(boxes.lasttitle(), QString("Gildfern"));
    }

    // The print dialog comes before the rows are read: on Cancel they are not read at all, on OK
    // they are read after it; rows not read (the user stopped the reading) print nothing and say
    // nothing more.
    void thedialogcomesfirst() {
        QStringList order;
        const QString file = dir.filePath("first.pdf");
        for (const bool ok : {false, true})
            for (const bool rowsread : {true, false}) {
                order.clear();
                QFile::remove(file);
                printout::setdialoghook([&](QPrinter& p) {
                    order << "dialog";
                    p.setOutputFormat(QPrinter::PdfFormat);
                    p.setOutputFileName(file);
                    return ok;
                });
                testkit::scriptedresponder boxes;
                const bool printed = ledger::printledger(
                    2,
                    [&]() -> std::optional<std::vector<ledger::row>> {
                        order << "rows";
                        if (!rowsread) return std::nullopt;
                        return tworows();
                    },
                    "###,###,###,##0", nullptr);
                QCOMPARE(printed, ok && rowsread);
                QCOMPARE(order, ok ? QStringList({"dialog", "rows"}) : QStringList{"dialog"});
                QCOMPARE(QFile::exists(file), ok && rowsread);
                QCOMPARE(boxes.count(), 0);
            }
    }
};

QTEST_MAIN(printledger_test)
#include "printledger_test.moc"
