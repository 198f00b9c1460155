#include "ledger/gui/printledger.h"
#include "platform/gui/printout.h"
#include "support/scripted.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace gildfern;

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct word {
    QString text;
    double left = 0, right = 0, top = 0;
};

// The words of the PDF with their boxes, in reading order.
std::vector<word> words(const QString& pdf) {
    std::vector<word> all;
    static const QRegularExpression re(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    for (auto m = re.globalMatch(run("pdftotext", {"-bbox", pdf, "-"})); m.hasNext();) {
        const auto hit = m.next();
        all.push_back({hit.captured(4), hit.captured(1).toDouble(), hit.captured(3).toDouble(),
                       hit.captured(2).toDouble()});
    }
    return all;
}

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
        QVERIFY(ledger::printledger(tworows(), "###,###,###,##0", nullptr));
        QCOMPARE(boxes.count(), 0);

        // Two copies, each the full layout on a page of its own.
        const QString text = run("pdftotext", {"-layout", file, "-"});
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
        const auto all = words(file);
        const auto first = [&](const QString& t) {
            for (const word& w : all)
                if (w.text == t) return w;
            return word{};
        };
        const word rule = first(QString(108, '-'));
        const double column = (rule.right - rule.left) / 108;
        QVERIFY(column > 0);
        const std::vector<std::pair<QString, double>> starts{
            {"Income/Expense", 1}, {"Num", 1},      {"Date", 9},       {"Item", 24}, {"Income", 54},
            {"Expense", 69},       {"Balance", 84}, {"Sub", 99},       {"1", 1},     {"2003-06-03", 9},
            {"Lunch", 24},         {"50", 69},      {"1,234,567", 84}, {"Food", 99}, {"200", 54}};
        for (const auto& [t, offset] : starts)
            QVERIFY2(qAbs((first(t).left - rule.left) / column - offset) < 0.1, qPrintable(t));
    }

    void nothinglistedsaysso() {
        bool opened = false;
        printout::setdialoghook([&](QPrinter&) {
            opened = true;
            return false;
        });
        testkit::scriptedresponder boxes;
        QVERIFY(!ledger::printledger({}, "###,###,###,##0", nullptr));
        QVERIFY(!opened);
        QCOMPARE(boxes.texts(), QStringList{"No data available to print!"});
        QCOMPARE(boxes.lasttitle(), QString("Gildfern"));
    }
};

QTEST_MAIN(printledger_test)
#include "printledger_test.moc"
