// The ledger, search and report prints read back from PDF on A4: with billion sums and names of
// 22 characters the type stays readable in the orientation the print presets, one long text is
// cut without changing the type of the other rows, every rule reaches the table's right end and a
// line break inside a text prints as a blank; names that share their start read apart once cut.
#include "ledger/ledgerprint.h"
#include "platform/gui/printout.h"
#include "reports/reportprint.h"
#include "search/searchout.h"
#include "support/readback.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <map>
#include <optional>
#include <utility>

using namespace gildfern;

using maker = std::function<printdoc(const QString&)>; // a print, given the text of one name
Q_DECLARE_METATYPE(maker)
Q_DECLARE_METATYPE(gildfern::printdoc)

namespace {

const QString longtext = QStringLiteral("Three hundred characters ") + QString(275, u'x');
const QString billion = QStringLiteral("12,345,678,901.00");
const QString negative = QStringLiteral("-1,987,654,321.00");

// The ledger's rows: billion amounts and balances, 22-character items and sub lists, an item
// holding a line break, and `item` as the first row's item.
printdoc ledgerdoc(const QString& item) {
    std::vector<ledger::row> rows(3);
    const QString items[] = {item, QStringLiteral("Annual insurance premi"),
                             QStringLiteral("Line one\nLine two")};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].day = QStringLiteral("2003-06-0%1").arg(i + 1);
        rows[i].item = items[i];
        (i % 2 ? rows[i].jichul : rows[i].suip) = money::fromwhole(9876543210);
        rows[i].balance = money::fromwhole(-1987654321);
        rows[i].codename = QStringLiteral("Insurance and pensions");
    }
    return ledger::printdocument(rows, QStringLiteral("###,###,###,##0.00"));
}

printdoc searchdoc(const QString& item) {
    return search::printdocument(
        QStringLiteral("Search result  (found :3)"),
        {{"1", "2024-03-01", item, billion, "", "Investment and savings"},
         {"2", "2024-03-02", "Annual insurance premi", "", billion, "Insurance and pensions"},
         {"3", "2024-03-03", "Line one\r\nLine two", "", "5.00", "Insurance and pensions"},
         {"", "", "Total amount", billion, billion, ""}});
}

// A report's grid: the header, two sub lists of one group, its sub-total and a total row, its
// figures in turn the first and the second of `sums` (a billion and a negative one unless given);
// `sub` names the first sub list.
printdoc reportdoc(const reports::printlayout& l, const QString& sub,
                   const QString& book = QStringLiteral("Sample"),
                   const std::pair<QString, QString>& sums = {billion, negative}) {
    const int figures = int(l.stops.size()) - 2;
    const auto row = [&](const QString& code, const QString& group, const QString& name) {
        QStringList cells{code, group, name};
        for (int k = 0; k < figures; ++k)
            cells << (k % 2 ? sums.second : sums.first);
        return cells;
    };
    QStringList header{QString()};
    header << l.headers;
    const QString group = QStringLiteral("Investment and savings");
    return reports::reportdoc(l, QStringLiteral("Report (2024 Mar)   (Name:") + book + u')',
                              {header, row("2a", group, sub), row("2b", group, "Household repairs abcd"),
                               row("", group, "Sub-total"), row("", "", "Total expense")});
}

// The yearly budget's grid with budgets only in some months: most month columns hold "0", the
// others budgets of up to seven digits, the balance running on from March; `sub` names the
// second expense sub list.
printdoc budgetdoc(const QString& sub) {
    const reports::printlayout l = reports::yearlyprint();
    const auto row = [](const QString& code, const QString& group, const QString& name,
                        std::map<int, QString> months, const QString& total) {
        QStringList cells{code, group, name};
        for (int m = 1; m <= 12; ++m)
            cells << (months.count(m) ? months[m] : QStringLiteral("0"));
        return cells << total;
    };
    QStringList header{QString()};
    header << l.headers;
    const QString income = QStringLiteral("Income"), expense = QStringLiteral("Insurance and pensions");
    const QString q = QStringLiteral("250,000"), y = QStringLiteral("1,200,000"),
                  both = QStringLiteral("1,450,000");
    const QString salary = QStringLiteral("3,000,000");
    return reports::reportdoc(
        l, QStringLiteral("2024  Budget report   (Name:Sample)"),
        {header, row("0a", income, "Salary", {{3, salary}}, salary),
         row("", income, "Sub-total", {{3, salary}}, salary),
         row("2a", expense, "Annual insurance premi", {{3, q}, {6, q}, {9, q}, {12, q}}, "1,000,000"),
         row("2b", expense, sub, {{6, y}, {12, y}}, "2,400,000"),
         row("", expense, "Sub-total", {{3, q}, {6, both}, {9, q}, {12, both}}, "3,400,000"),
         row("", "", "Total income", {{3, salary}}, salary),
         row("", "", "Total expense", {{3, q}, {6, both}, {9, q}, {12, both}}, "3,400,000"),
         row("", "", "Balance",
             {{3, "2,750,000"},
              {4, "2,750,000"},
              {5, "2,750,000"},
              {6, "1,300,000"},
              {7, "1,300,000"},
              {8, "1,300,000"},
              {9, "1,050,000"},
              {10, "1,050,000"},
              {11, "1,050,000"},
              {12, "-400,000"}},
             QString())});
}

// A report of `groups` groups of `subs` sub lists each (a code row per sub list, then the
// group's sub-total), then the totals; every figure `sum`.
printdoc longreport(const reports::printlayout& l, int groups, int subs, const QString& sum, bool onepage) {
    const int figures = int(l.stops.size()) - 2;
    const auto row = [&](const QString& group, const QString& name) {
        QStringList cells{QString(), group, name};
        for (int k = 0; k < figures; ++k)
            cells << sum;
        return cells;
    };
    QStringList header{QString()};
    header << l.headers;
    std::vector<QStringList> rows{header};
    for (int g = 0; g < groups; ++g) {
        const QString group = QStringLiteral("Group %1").arg(g);
        for (int k = 0; k < subs; ++k)
            rows.push_back(row(group, QStringLiteral("Sub list %1-%2").arg(g).arg(k)));
        rows.push_back(row(group, QStringLiteral("Sub-total")));
    }
    for (const char* total : {"Total income", "Total expense", "Balance"})
        rows.push_back(row(QString(), QString::fromLatin1(total)));
    reports::printlayout one = l;
    one.onepage = onepage;
    return reports::reportdoc(one, QStringLiteral("Report   (Name:Sample)"), rows);
}

// The ledger's print of `count` rows of small sums.
printdoc longledger(int count) {
    std::vector<ledger::row> rows(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].day = QStringLiteral("2003-06-%1").arg(i % 28 + 1, 2, 10, QChar(u'0'));
        rows[i].item = QStringLiteral("Groceries %1").arg(i);
        rows[i].jichul = money::fromwhole(12);
        rows[i].balance = money::fromwhole(1000);
        rows[i].codename = QStringLiteral("Food");
    }
    return ledger::printdocument(rows, QStringLiteral("###,###,###,##0.00"));
}

// A report of `subs` sub lists, six to a group, each group closed by its sub-total, then the
// summary rows: names in Hangul (nine to twelve syllables) or in Latin letters, every figure `sum`
// or, for a budget, `sum` in every third month and "0" in the others.
printdoc yearreport(const reports::printlayout& l, int subs, bool hangul, const QString& sum, bool budget) {
    const char* const korean[] = {"국민건강보험공단 납부금", "아파트 관리비와 수도요금",
                                  "자동차 보험료와 유지비",  "아이들 학원비와 교재비",
                                  "통신비와 인터넷 사용료",  "경조사비와 각종 선물"};
    const char* const latin[] = {"Health insurance premium", "Apartment fees and water",
                                 "Car insurance and upkeep", "Tuition and books for kids",
                                 "Phone and internet bills", "Gifts and family events"};
    const int figures = int(l.stops.size()) - 2;
    const auto row = [&](const QString& group, const QString& name) {
        QStringList cells{QString(), group, name};
        for (int k = 0; k < figures; ++k)
            cells << (!budget || k % 3 == 2 || k == figures - 1 ? sum : QStringLiteral("0"));
        return cells;
    };
    QStringList header{QString()};
    header << l.headers;
    std::vector<QStringList> rows{header};
    for (int k = 0; k < subs; ++k) {
        const QString group =
            (hangul ? QStringLiteral("고정 지출과 생활비 %1") : QStringLiteral("Fixed costs and living %1"))
                .arg(k / 6 + 1);
        rows.push_back(row(group, QString::fromUtf8(hangul ? korean[k % 6] : latin[k % 6])));
        if (k % 6 == 5 || k + 1 == subs) rows.push_back(row(group, QStringLiteral("Sub-total")));
    }
    for (const char* total : {"Total income", "Total expense", "Balance"})
        rows.push_back(row(QString(), QString::fromLatin1(total)));
    return reports::reportdoc(l, QStringLiteral("2024 report   (Name:Sample)"), rows);
}

struct printed {
    bool landscape = false;
    std::vector<double> sizes; // the type sizes of the texts
    QString text;              // pdftotext -layout
    std::vector<testkit::pdfword> words;
    QStringList pages() const { // the text of each page
        QStringList p = text.split(u'\f');
        if (!p.isEmpty() && p.back().trimmed().isEmpty()) p.removeLast();
        return p;
    }
};

// The print to a PDF file on A4, in the orientation the print presets or in the one chosen.
printed print(const printdoc& doc, const QString& file,
              std::optional<QPageLayout::Orientation> chosen = std::nullopt) {
    printed p;
    QFile::remove(file);
    printout::setdialoghook([&](QPrinter& printer) {
        if (chosen) printer.setPageOrientation(*chosen);
        p.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    if (!printout::print(doc, nullptr)) return p;
    for (const auto& run : testkit::pdfruns(file))
        p.sizes.push_back(run.size);
    p.text = testkit::output("pdftotext", {"-layout", file, "-"});
    p.words = testkit::pdfwords(file);
    return p;
}

bool isrule(const QString& word) {
    return !word.isEmpty() && word.count(u'-') == word.size();
}

} // namespace

class printreadable_test : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

  private slots:
    void cleanup() { printout::setdialoghook(nullptr); }

    void readableonafour_data() {
        QTest::addColumn<maker>("make");        // the print with a long text
        QTest::addColumn<QString>("name");      // the text the long one stands in for
        QTest::addColumn<bool>("landscape");    // the preset orientation
        QTest::addColumn<double>("least");      // the smallest type it may have, points
        QTest::addColumn<bool>("whole");        // names of 22 characters print whole
        QTest::addColumn<QString>("linebreak"); // a text with a line break, as printed
        const QString item = QStringLiteral("Quarterly dividends ab");
        const QString lines = QStringLiteral("Line one Line two");
        QTest::newRow("ledger") << maker(ledgerdoc) << item << true << 8.0 << true << lines;
        // Portrait holds the search at 8 pt; a name is cut (to no less than twelve characters)
        // before the type gets smaller.
        QTest::newRow("search") << maker(searchdoc) << item << false << 8.0 << false << lines;
        QTest::newRow("monthly") << maker([](const QString& s) {
            return reportdoc(reports::monthlyprint(), s);
        }) << item << true << 8.0 << true
                                 << QString();
        QTest::newRow("customized") << maker([](const QString& s) {
            return reportdoc(reports::customprint(2024), s);
        }) << item << true << 8.0 << true
                                    << QString();
        // Budgets in some months: the columns of "0" are no wider than their texts, so the year
        // (whose widest texts take 168 columns: 8 pt with every name whole) holds at 8 pt or more,
        // the group names cut to no less than twelve characters before the type gets smaller.
        QTest::newRow("yearly budget") << maker(budgetdoc) << item << true << 8.0 << false << QString();
        // Sums of seven digits: with the names cut to their first twelve characters the year
        // holds at 8 pt or more (with the names cut only to the room to the next stop it would
        // print at 7.9 pt).
        QTest::newRow("yearly of small sums") << maker([](const QString& s) {
            return reportdoc(reports::yearlyprint(), s, QStringLiteral("Sample"),
                             {QStringLiteral("1,234,567"), QStringLiteral("-1,234,567")});
        }) << item << true << 8.0 << false << QString();
        // Thirteen columns of billions do not hold at 8 pt even in landscape: the months print in
        // two parts, each with the names again, at 8 pt or more, the same with a long name.
        QTest::newRow("yearly") << maker(
                                       [](const QString& s) { return reportdoc(reports::yearlyprint(), s); })
                                << item << true << 8.0 << false << QString();
    }
    void readableonafour() {
        QFETCH(maker, make);
        QFETCH(QString, name);
        QFETCH(bool, landscape);
        QFETCH(double, least);
        QFETCH(bool, whole);
        QFETCH(QString, linebreak);
        const printed plain = print(make(name), dir.filePath("plain.pdf"));
        const printed cut = print(make(longtext), dir.filePath("cut.pdf"));
        QVERIFY(!plain.sizes.empty() && !cut.sizes.empty());
        QCOMPARE(plain.landscape, landscape);

        // One type for every text, the same with the long text as without it.
        const double size = plain.sizes.front();
        double leftmost = 1e9, rightmost = 0;
        for (const auto& w : plain.words) {
            leftmost = std::min(leftmost, w.left);
            rightmost = std::max(rightmost, w.right);
        }
        qInfo("%s prints at %.2f pt, %.1f to %.1f", QTest::currentDataTag(), size, leftmost, rightmost);
        for (const printed* p : {&plain, &cut})
            for (const double s : p->sizes)
                QCOMPARE(s, size);
        QVERIFY2(size >= least, qPrintable(QString::number(size)));
        // Type made smaller is the largest that fits: the widest line reaches the right margin
        // (as wide as the left one) but for a hundredth of the width between them.
        if (size < printdoc().fontsize) {
            const double pagewidth = (landscape ? 297 : 210) / 25.4 * 72;
            QVERIFY2(rightmost >= leftmost + (pagewidth - 2 * leftmost) * 0.99,
                     qPrintable(QStringLiteral("%1 of %2").arg(rightmost).arg(pagewidth - leftmost)));
        }

        // Names whole, or cut after at least their first twelve characters; the long text cut.
        const QRegularExpression cutname(QRegularExpression::escape(name.left(12)) + "[^ ]*\u2026");
        QVERIFY(whole ? plain.text.contains(name) && !plain.text.contains(QStringLiteral("\u2026"))
                      : plain.text.contains(cutname) || plain.text.contains(name));
        QVERIFY(!cut.text.contains(longtext));
        QVERIFY(cut.text.contains(
            QRegularExpression(QRegularExpression::escape(longtext.left(12)) + "[a-z ]*\u2026")));
        if (!linebreak.isEmpty()) QVERIFY2(plain.text.contains(linebreak), qPrintable(plain.text));

        // Every rule reaches the table's right end on its page: the right edge of its widest row.
        for (const printed* p : {&plain, &cut}) {
            std::map<int, double> right, ruleleft; // by page
            int rules = 0;
            for (const auto& w : p->words)
                if (isrule(w.text))
                    ruleleft[w.page] = ruleleft.count(w.page) ? std::min(ruleleft[w.page], w.left) : w.left;
            for (const auto& w : p->words)
                if (!isrule(w.text) && ruleleft.count(w.page) && w.left >= ruleleft[w.page])
                    right[w.page] = std::max(right[w.page], w.right);
            for (const auto& w : p->words)
                if (isrule(w.text)) {
                    ++rules;
                    QVERIFY2(w.right >= right[w.page] - 0.5,
                             qPrintable(QStringLiteral("%1 < %2").arg(w.right).arg(right[w.page])));
                }
            QVERIFY(rules >= 2);
        }
    }

    // The yearly print with small sums holds on one page: a year that would run one line past the
    // page at 9 pt takes the largest type that holds it there, no smaller than 8 pt.
    void yearlyononepage() {
        const reports::printlayout l = reports::yearlyprint();
        const QString sum = QStringLiteral("1,234");
        const printed at9 = print(longreport(l, 5, 7, sum, false), dir.filePath("at9.pdf"));
        QVERIFY2(at9.pages().size() == 2, "the fixture no longer runs past one page at 9 pt");
        const printed one = print(longreport(l, 5, 7, sum, true), dir.filePath("one.pdf"));
        QCOMPARE(one.pages().size(), 1);
        QVERIFY(one.pages()[0].contains(QStringLiteral("Balance")));
        QVERIFY(!one.sizes.empty());
        qInfo("the yearly of 56 lines prints at %.2f pt", one.sizes.front());
        QVERIFY2(one.sizes.front() >= 8, qPrintable(QString::number(one.sizes.front())));
    }

    // A print that runs past a page repeats its headings on every page, each page holding rows of
    // figures: the ledger, the search, the monthly, customized and yearly reports (a year too long
    // for one page at 8 pt).
    void everypagereadsonitsown_data() {
        QTest::addColumn<printdoc>("doc");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<double>("least");
        const QStringList ledger{"Num", "Date", "Item", "Income", "Expense", "Balance", "Sub List"};
        QTest::newRow("ledger") << longledger(150) << ledger << QStringLiteral("12.00") << 9.0;
        std::vector<QStringList> found;
        for (int i = 1; i <= 150; ++i)
            found.push_back({QString::number(i), "2024-03-01", QStringLiteral("Groceries %1").arg(i), "",
                             "12.00", "Food"});
        const printdoc searched = search::printdocument(QStringLiteral("Search result  (found :150)"), found);
        QStringList searchheadings;
        for (const auto& it : searched.items())
            if (it.heading && !it.rule)
                for (const auto& p : it.pieces)
                    if (!p.text.isEmpty()) searchheadings << p.text;
        QTest::newRow("search") << searched << searchheadings << QStringLiteral("12.00") << 8.0;
        QTest::newRow("monthly") << longreport(reports::monthlyprint(), 12, 8, "1,234", false)
                                 << reports::monthlyprint().headers << QStringLiteral("1,234") << 9.0;
        QTest::newRow("customized") << longreport(reports::customprint(2024), 12, 8, "1,234", false)
                                    << reports::customprint(2024).headers << QStringLiteral("1,234") << 9.0;
        QTest::newRow("yearly") << longreport(reports::yearlyprint(), 12, 8, "1,234", true)
                                << reports::yearlyprint().headers << QStringLiteral("1,234") << 8.0;
    }
    void everypagereadsonitsown() {
        QFETCH(printdoc, doc);
        QFETCH(QStringList, headings);
        QFETCH(QString, figure);
        QFETCH(double, least);
        const printed p = print(doc, dir.filePath("pages.pdf"));
        QVERIFY(!p.sizes.empty());
        QVERIFY2(p.sizes.front() >= least, qPrintable(QString::number(p.sizes.front())));
        const QStringList pages = p.pages();
        QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
        for (int k = 0; k < pages.size(); ++k) {
            for (const QString& h : headings)
                QVERIFY2(pages[k].contains(h),
                         qPrintable(QStringLiteral("page %1 lacks %2").arg(k + 1).arg(h)));
            // Rows of figures below the headings.
            const QString below = pages[k].mid(pages[k].indexOf(headings.back()));
            QVERIFY2(below.count(figure) >= 2,
                     qPrintable(QStringLiteral("page %1: %2").arg(k + 1).arg(below)));
        }
    }

    // The yearly, the yearly budget and the monthly printed portrait, with Hangul or Latin names,
    // sums of seven digits or billions, 12 to 48 sub lists: every page at 8 to 9 pt, the headings
    // and the names on every page, two rows or more below them, the first naming its group (never
    // a total); a year held on one page where 8 pt holds it (rows run on only at 8 pt).
    void everypageatleasteightpoints_data() {
        QTest::addColumn<printdoc>("doc");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<bool>("onepage"); // it is known to hold on one page
        const QString seven = QStringLiteral("1,234,567"), billions = QStringLiteral("12,345,678,901.00");
        const struct {
            const char* what;
            reports::printlayout layout;
            bool budget, portrait;
        } prints[] = {{"yearly", reports::yearlyprint(), false, false},
                      {"yearly budget", reports::yearlyprint(), true, false},
                      {"monthly portrait", reports::monthlyprint(), false, true}};
        for (const auto& p : prints)
            for (const bool hangul : {true, false})
                for (const QString& sum : {seven, billions})
                    for (const int subs : {12, 30, 48}) {
                        const bool year = p.layout.onepage;
                        const QString tag =
                            QStringLiteral("%1, %2 names, %3, %4 sub lists")
                                .arg(QString::fromLatin1(p.what), hangul ? "Hangul" : "Latin", sum)
                                .arg(subs);
                        QTest::newRow(qPrintable(tag)) << yearreport(p.layout, subs, hangul, sum, p.budget)
                                                       << p.portrait << (year && sum == seven && subs <= 30);
                    }
    }
    void everypageatleasteightpoints() {
        QFETCH(printdoc, doc);
        QFETCH(bool, portrait);
        QFETCH(bool, onepage);
        const printed p = print(doc, dir.filePath("year.pdf"),
                                portrait ? std::optional(QPageLayout::Portrait) : std::nullopt);
        QVERIFY(!p.sizes.empty());
        const double size = p.sizes.front();
        for (const double s : p.sizes)
            QCOMPARE(s, size);
        QVERIFY2(size >= 8 && size <= 9, qPrintable(QString::number(size)));
        const QStringList pages = p.pages();
        int byrows = 0; // the pages holding the first month: as many as the rows run on to
        for (int k = 0; k < pages.size(); ++k) {
            const QString where =
                QStringLiteral("page %1 of %2 at %3 pt").arg(k + 1).arg(pages.size()).arg(size);
            const QStringList lines = pages[k].split(u'\n');
            qsizetype head = -1;
            for (qsizetype i = 0; i < lines.size() && head < 0; ++i)
                if (lines[i].contains(QStringLiteral("Group list")) &&
                    lines[i].contains(QStringLiteral("Sub list")))
                    head = i;
            QVERIFY2(head >= 0, qPrintable(where + ": no headings"));
            byrows += lines[head].contains(QStringLiteral(" Jan ")) ||
                      lines[head].contains(QStringLiteral("Prev Mon"));
            QStringList rows;
            for (qsizetype i = head + 2; i < lines.size(); ++i) {
                const QString t = lines[i].trimmed();
                if (!t.isEmpty() && !isrule(t)) rows << t;
            }
            QVERIFY2(rows.size() >= 2, qPrintable(where + ": " + rows.join(u'|')));
            // The first row names its group, also where the group began on the page before: never
            // a total.
            QVERIFY2(rows.front().startsWith(QStringLiteral("Fixed costs")) ||
                         rows.front().startsWith(QStringLiteral("고정")),
                     qPrintable(where + ": " + rows.front()));
        }
        qInfo("%s: %d pages at %.2f pt", QTest::currentDataTag(), int(pages.size()), size);
        if (onepage) QCOMPARE(pages.size(), 1);
        // A year that runs on by rows does so at the least type only.
        if (doc.onepage && byrows > 1) QVERIFY2(size < 8.2, qPrintable(QString::number(size)));
    }

    // The yearly print of groups and sub lists whose names share their first twelve characters
    // or more: once cut to the page, no two read the same. A name keeps its characters up to
    // where it differs from another, or its first twelve and the word where it differs.
    void cutnamesreadapart() {
        const reports::printlayout l = reports::yearlyprint();
        QStringList header{QString()};
        header << l.headers;
        std::vector<QStringList> rows{header};
        const char* const names[][2] = {
            {"Household expenses", "Household goods - kitchen"},
            {"Household expenses", "Household goods - bathroom"},
            {"Household extras", "Insurance premiums for the car"},
            {"Household extras", "Insurance premiums for the house"},
            {"Taxes and duties", "Property tax and municipal charges 2025"},
            {"Taxes and duties", "Property tax and municipal charges 2026"},
        };
        for (const auto& n : names) {
            QStringList cells{QString(), QString::fromLatin1(n[0]), QString::fromLatin1(n[1])};
            for (int m = 0; m <= 12; ++m)
                cells << QStringLiteral("1,234,567");
            rows.push_back(cells);
        }
        const printed p =
            print(reports::reportdoc(l, QStringLiteral("2024  Yearly report   (Name:Sample)"), rows),
                  dir.filePath("apart.pdf"));
        QVERIFY(!p.sizes.empty());
        // Each name whole or as it reads cut; never cut where the others share its start.
        const struct {
            const char* whole;
            const char* cut;
        } shown[] = {
            {"Household expenses", "Household exp"},
            {"Household extras", "Household ext"},
            {"Household goods - kitchen", "Household goods - k"},
            {"Household goods - bathroom", "Household goods - b"},
            {"Insurance premiums for the car", "Insurance pr…car"},
            {"Insurance premiums for the house", "Insurance pr…house"},
            {"Property tax and municipal charges 2025", "Property tax…2025"},
            {"Property tax and municipal charges 2026", "Property tax…2026"},
        };
        for (const auto& k : shown)
            QVERIFY2(p.text.contains(QString::fromUtf8(k.whole)) || p.text.contains(QString::fromUtf8(k.cut)),
                     k.whole);
        for (const char* same : {"Household goo…", "Household ex…", "Insurance premi…", "municipal ch…"})
            QVERIFY2(!p.text.contains(QString::fromUtf8(same)), same);
    }

    // A title longer than the page (a book of a long name) is cut at the page's edge; the type
    // stays what the table holds.
    void longtitlekeepsthetype() {
        const QString name = QStringLiteral("Quarterly dividends ab");
        const QString book = QStringLiteral("Household book ") + QString(200, u'b');
        const printed plain = print(reportdoc(reports::monthlyprint(), name), dir.filePath("short.pdf"));
        const printed titled =
            print(reportdoc(reports::monthlyprint(), name, book), dir.filePath("title.pdf"));
        QVERIFY(!plain.sizes.empty() && !titled.sizes.empty());
        for (const double s : titled.sizes)
            QCOMPARE(s, plain.sizes.front());
        QVERIFY(titled.text.contains(QStringLiteral("(Name:Household book bbb")));
        QVERIFY(titled.text.contains(QStringLiteral("b\u2026")));
        QVERIFY(!titled.text.contains(book));
    }
};

QTEST_MAIN(printreadable_test)
#include "printreadable_test.moc"
