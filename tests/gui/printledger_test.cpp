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

        // Each text starts at its stop: counted in character widths from the rule's start
        // (column 1), the stops 2, 10, 25, 55, 70, 85 and 100 lie 1, 9, 24, 54, 69, 84 and 99 on.
        const auto all = testkit::pdfwords(file);
        const auto first = [&](const QString& t) { return testkit::firstword(all, t); };
        const testkit::pdfword rule = first(QString(108, '-'));
        const double column = (rule.right - rule.left) / 108;
        QVERIFY(column > 0);
        const std::vector<std::pair<QString, double>> starts{
            {"Income/Expense", 1}, {"Num", 1},      {"Date", 9},       {"Item", 24}, {"Income", 54},
            {"Expense", 69},       {"Balance", 84}, {"Sub", 99},       {"1", 1},     {"2003-06-03", 9},
            {"Lunch", 24},         {"50", 69},      {"1,234,567", 84}, {"Food", 99}, {"200", 54}};
        for (const auto& [t, offset] : starts)
            QVERIFY2(qAbs((first(t).left - rule.left) / column - offset) < 0.1, qPrintable(t));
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
        QVERIFY(!ledger::printledger(tworows(), "###,###,###,##0", nullptr));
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
