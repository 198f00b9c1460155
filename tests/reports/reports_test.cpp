#include "platform/dates.h"
#include "platform/sheetlayout.h"
#include "reports/custom.h"
#include "reports/daily.h"
#include "reports/drillrow.h"
#include "reports/monthly.h"
#include "reports/reportprint.h"
#include "reports/reportsheet.h"
#include "support/datafolder.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace gildfern;
using namespace gildfern::reports;

namespace {

const QString wholes = QStringLiteral("###,###,###,##0");
const QString cents = QStringLiteral("###,###,###,##0.00");
QDate d(const char* s) {
    return dates::fromymd(QString::fromLatin1(s));
}

TEST(settlingperiod, startsandends) {
    struct c {
        int y, m, day;
        const char *from, *last;
    } cases[] = {
        {2024, 3, 25, "2024-03-25", "2024-04-24"},  {2024, 2, 25, "2024-02-25", "2024-03-24"},
        {2023, 2, 31, "2023-02-28", "2023-03-30"},  {2023, 1, 31, "2023-01-31", "2023-02-27"},
        {2024, 1, 31, "2024-01-31", "2024-02-28"},  {2023, 12, 31, "2023-12-31", "2024-01-30"},
        {2023, 12, 10, "2023-12-10", "2024-01-09"}, {2024, 2, 1, "2024-02-01", "2024-02-29"},
        {2024, 0, 10, "2023-12-10", "2024-01-09"},
    };
    for (const c& x : cases) {
        const period p = settlingperiod(x.y, x.m, x.day);
        EXPECT_EQ(dates::ymd(p.from), QString::fromLatin1(x.from)) << x.y << "-" << x.m << " d" << x.day;
        EXPECT_EQ(dates::ymd(p.last()), QString::fromLatin1(x.last)) << x.y << "-" << x.m << " d" << x.day;
    }
}

struct reportbook : ::testing::Test {
    testkit::datafolder data;
    db::connection& book() { return md().jangbuconn; }
    void SetUp() override {
        data.openall();
        book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('0', 'Income'), ('1', 'Living'), "
                    "('2', 'Car')");
        // 1c has no name; 2 has no named sub list; 3a belongs to a group without a name row.
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('1a', 'Rent'), "
                    "('1b', 'Food'), ('1c', NULL), ('2a', NULL), ('3a', 'Misc')");
    }
    void item(const char* day, const char* code, std::int64_t in, std::int64_t out) {
        book().exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, 'x', ?, ?, ?)",
                    d(day), in ? std::optional<money>(money::fromwhole(in)) : std::nullopt,
                    out ? std::optional<money>(money::fromwhole(out)) : std::nullopt,
                    QString::fromLatin1(code));
    }
};

TEST_F(reportbook, monthlygridrowsandsums) {
    item("2024-01-05", "0a", 1000, 0); // before both periods: carried
    item("2024-02-24", "1a", 0, 100);  // previous period (d = 25: Feb 25 .. Mar 24)? no: before it
    item("2024-02-25", "1a", 0, 200);  // previous period starts on Feb 25
    item("2024-03-25", "0A", 3000, 0); // this period starts on Mar 25; code in other case
    item("2024-03-30", "1b", 0, 50);
    item("2024-03-30", "1c", 0, 7);   // unnamed code: only in the carried balances
    item("2024-04-25", "1b", 0, 999); // next period: in neither column
    const monthlyreport m = reportmm(book(), 2024, 3, 25, wholes);
    const reportgrid& g = m.grid;
    EXPECT_EQ(g.title, QStringLiteral("Monthly report (2024 Mar)"));
    EXPECT_EQ(m.info2, QStringLiteral("Previous month report period (24-02-25 ~ 24-03-24)         "
                                      "This month report period (24-03-25 ~ 24-04-24)"));
    // lead, 0a, sub-total, 1a, 1b, sub-total, 3a, sub-total, four summary rows
    ASSERT_EQ(g.rowcount(), 13);
    const char* labels[] = {"Prev. month balance",
                            "Salary",
                            "Sub-total",
                            "Rent",
                            "Food",
                            "Sub-total",
                            "Misc",
                            "Sub-total",
                            "Prev. month balance",
                            "Total income",
                            "Total Expense",
                            "Balance"};
    const char* prev[] = {"900", "0", "900", "200", "0", "200", "0", "0", "900", "0", "200", "700"};
    const char* now[] = {"700", "3,000", "3,700", "0", "50", "50", "0", "0", "700", "3,000", "50", "3,650"};
    for (int r = 1; r < 13; ++r) {
        EXPECT_EQ(g.at(r, 2), QString::fromLatin1(labels[r - 1])) << r;
        EXPECT_EQ(g.at(r, 3), QString::fromLatin1(prev[r - 1])) << r;
        EXPECT_EQ(g.at(r, 4), QString::fromLatin1(now[r - 1])) << r;
    }
    EXPECT_EQ(g.at(2, 0), QStringLiteral("0a"));
    EXPECT_EQ(g.at(3, 0), QString());
    EXPECT_EQ(g.at(2, 1), QStringLiteral("Income"));
    EXPECT_EQ(g.at(7, 1), QString()); // group "3" has no name row
    EXPECT_EQ(g.at(1, 1), QStringLiteral("Income"));
    EXPECT_EQ(g.at(4, 5), QStringLiteral("-200"));
    EXPECT_EQ(g.at(12, 5), QStringLiteral("2,950"));
    EXPECT_EQ(g.rows[2].shade, subtotalcolour);
    EXPECT_EQ(g.rows[11].shade, summarycolour);
    EXPECT_EQ(g.rows[1].shade, 0u);
}

TEST_F(reportbook, monthlywithoutnamedsublists) {
    book().exec("UPDATE codesub SET CodeName = NULL");
    item("2023-12-31", "1a", 0, 40);
    const reportgrid g = reportmm(book(), 2024, 1, 1, cents).grid;
    ASSERT_EQ(g.rowcount(), 6);
    EXPECT_EQ(g.at(5, 2), QStringLiteral("Balance"));
    EXPECT_EQ(g.at(5, 3), QStringLiteral("0.00"));
    EXPECT_EQ(g.at(5, 4), QStringLiteral("-40.00"));
    EXPECT_EQ(g.at(5, 6), QString()); // no code row: no budget, balance included
}

TEST_F(reportbook, budgetsaveandcolumns) {
    const QDate jan(2025, 1, 1), dec(2024, 12, 1);
    savebudget(book(), dec, QStringLiteral("1a"), money::fromwhole(300));
    savebudget(book(), dec, QStringLiteral("1A"), money::fromwhole(1000)); // same row, other case
    savebudget(book(), dec, QStringLiteral("0a"), money::fromwhole(5000));
    savebudget(book(), jan, QStringLiteral("1b"), std::nullopt);        // a row with no amount
    savebudget(book(), dec, QStringLiteral("9z"), money::fromwhole(1)); // no grid row, still counted
    EXPECT_EQ(book().scalar("SELECT count(*) FROM regtable"), 4);
    EXPECT_EQ(book().scalar("SELECT count(*) FROM regtable WHERE code = '1a' AND suip IS NULL AND jichul = ?",
                            money::fromwhole(1000)),
              1);
    EXPECT_EQ(book().scalar("SELECT count(*) FROM regtable WHERE code = '0a' AND jichul IS NULL"), 1);

    const reportgrid g = reportmm(book(), 2024, 12, 1, wholes).grid;
    // rows: 1 lead, 2 0a, 3 sub, 4 1a, 5 1b, 6 sub, 7 3a, 8 sub, 9..12 summary
    EXPECT_EQ(g.at(2, 6), QStringLiteral("5,000"));
    EXPECT_EQ(g.at(3, 6), QStringLiteral("5,000"));
    EXPECT_EQ(g.at(4, 6), QStringLiteral("1,000"));
    EXPECT_EQ(g.at(5, 6), QString());
    EXPECT_EQ(g.at(6, 6), QStringLiteral("1,000"));
    EXPECT_EQ(g.at(8, 6), QString()); // a group without budgets: empty, not zero
    EXPECT_EQ(g.at(9, 6), QString()); // "Prev. month balance"
    EXPECT_EQ(g.at(10, 6), QStringLiteral("5,000"));
    EXPECT_EQ(g.at(11, 6), QStringLiteral("1,001"));
    EXPECT_EQ(g.at(12, 6), QStringLiteral("3,999"));
    EXPECT_EQ(g.at(1, 6), QString());
    // December's next month is January of the next year: only a Null row there.
    EXPECT_EQ(g.at(5, 7), QString());
    EXPECT_EQ(g.at(10, 7), QString());
    EXPECT_EQ(g.at(12, 7), QStringLiteral("0"));

    // After a save only the row, its sub-total, its side's total and the balance change.
    savebudget(book(), dec, QStringLiteral("1b"), money::fromwhole(20));
    std::vector<QString> codes{QString()};
    for (const reportrow& r : g.rows)
        codes.push_back(r.cells[0]);
    const std::vector<budgetcell> cells = budgetaftersave(codes, 5, readbudget(book(), dec), wholes);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].row, 5);
    EXPECT_EQ(cells[0].text, QStringLiteral("20"));
    EXPECT_EQ(cells[1].row, 6);
    EXPECT_EQ(cells[1].text, QStringLiteral("1,020"));
    EXPECT_EQ(cells[2].row, 11);
    EXPECT_EQ(cells[2].text, QStringLiteral("1,021"));
    EXPECT_EQ(cells[3].row, 12);
    EXPECT_EQ(cells[3].text, QStringLiteral("3,979"));
}

// What a budget box lets through while typing, and what it stands for at save.
TEST(budgettext, partialinputandsave) {
    struct row {
        const char* text;
        bool typing;      // passes while typing
        bool saves;       // a value (or a cleared budget) at save
        std::int64_t raw; // the saved amount in ten-thousandths
    };
    const row rows[] = {
        {"", true, true, 0},        {"5", true, true, 50000},        {".5", true, true, 5000},
        {"-5", true, true, -50000}, {"1,000", true, true, 10000000}, {"12.", true, true, 120000},
        {".", true, false, 0},      {"-", true, false, 0},           {"+", true, false, 0},
        {"-.", true, false, 0},     {"x", false, false, 0},          {"5-", false, false, 0},
        {"..", false, false, 0},    {"-.-", false, false, 0},
    };
    for (const row& r : rows) {
        const QString t = QString::fromLatin1(r.text);
        EXPECT_EQ(budgettyping(t), r.typing) << r.text;
        const std::optional<std::optional<money>> e = budgetentry(t);
        EXPECT_EQ(e.has_value(), r.saves) << r.text;
        if (!e) continue;
        if (t.isEmpty()) {
            EXPECT_FALSE(e->has_value()); // an empty box clears the budget
        } else {
            EXPECT_EQ(e->value_or(money()).raw(), r.raw) << r.text;
        }
    }
}

// The drill-down row rule every report window shares.
TEST(drillrow, rowsofareportgrid) {
    struct row {
        const char *text, *code, *above;
        int row, rows, incomefromend, expensefromend;
        drillrow kind;
    };
    const row rows[] = {
        {"10", "1a", "0a", 4, 11, 3, 2, drillrow::codes}, // a code row
        {"10", "", "1b", 6, 11, 3, 2, drillrow::codes},   // a "Sub-total" row
        {"10", "", "", 8, 11, 3, 2, drillrow::total},     // "Total income"
        {"10", "", "", 9, 11, 3, 2, drillrow::total},     // "Total expense"
        {"10", "", "", 10, 11, 3, 2, drillrow::none},     // "Balance"
        {"10", "", "", 7, 11, 3, 2, drillrow::none},      // "Prev. month balance"
        {"10", "", "", 1, 11, 3, 2, drillrow::none},      // the lead row
        {"10", "", "", 5, 11, 6, 4, drillrow::total},     // the daily report's "Total income"
        {"10", "", "", 6, 11, 6, 4, drillrow::none},      // its "Cumulative income"
        {"0", "1a", "", 4, 11, 3, 2, drillrow::none},     // a zero figure
        {"0.00", "1a", "", 4, 11, 3, 2, drillrow::none},
        {"", "1a", "", 4, 11, 3, 2, drillrow::none},    // an empty cell
        {"10", "1a", "", 11, 11, 3, 2, drillrow::none}, // past the grid
    };
    for (const row& r : rows) {
        drillcell c;
        c.text = QString::fromLatin1(r.text);
        c.code = QString::fromLatin1(r.code);
        c.codeabove = QString::fromLatin1(r.above);
        c.row = r.row;
        c.rows = r.rows;
        c.incomefromend = r.incomefromend;
        c.expensefromend = r.expensefromend;
        EXPECT_EQ(drillrowof(c), r.kind) << r.text << " row " << r.row;
    }
}

TEST_F(reportbook, customizedperiods) {
    item("2002-12-31", "1a", 0, 1);
    item("2003-01-01", "1a", 0, 10);
    item("2003-05-01", "1a", 0, 100);
    item("2003-05-20", "0a", 7000, 0);
    item("2003-05-21", "1b", 0, 1000);
    const reportgrid g = reportcustom(book(), d("2003-05-01"), d("2003-05-20"), wholes);
    EXPECT_EQ(g.format, customformat(d("2003-05-01"), d("2003-05-20")));
    EXPECT_TRUE(g.format.contains(QStringLiteral("|>03-05-01 ~ 03-05-20 Report       |>2003's report")));
    ASSERT_EQ(g.rowcount(), 11); // 0a, st, 1a, 1b, st, 3a, st, three summary rows
    EXPECT_EQ(g.at(3, 3), QStringLiteral("100"));
    EXPECT_EQ(g.at(3, 4), QStringLiteral("110"));
    EXPECT_EQ(g.at(3, 5), QStringLiteral("111"));
    EXPECT_EQ(g.at(4, 3), QStringLiteral("0"));
    EXPECT_EQ(g.at(8, 2), QStringLiteral("Total income"));
    EXPECT_EQ(g.at(8, 3), QStringLiteral("7,000"));
    EXPECT_EQ(g.at(9, 5), QStringLiteral("1,111"));
    EXPECT_EQ(g.at(10, 2), QStringLiteral("Income - Expense"));
    EXPECT_EQ(g.at(10, 3), QStringLiteral("6,900"));
    EXPECT_EQ(g.at(10, 5), QStringLiteral("5,889"));
}

TEST_F(reportbook, dailyrunningsums) {
    item("2024-01-31", "0a", 500, 0);
    item("2024-02-01", "0a", 100, 0);
    item("2024-02-03", "1a", 0, 30);
    item("2024-02-03", "1a", 0, 5);
    item("2024-02-29", "1b", 0, 1);
    item("2024-03-01", "1b", 0, 1000);
    const dailyreport r = reportMMDD(book(), d("2024-02-17"), wholes);
    EXPECT_EQ(r.daycount, 29);
    const reportgrid& g = r.grid;
    EXPECT_EQ(g.cols, 33);
    EXPECT_EQ(g.title, QStringLiteral("2024 Feb- daily report"));
    ASSERT_EQ(g.rowcount(), 14);                 // 7 group rows + 6 summary rows + header
    EXPECT_EQ(g.at(3, 5), QStringLiteral("35")); // 1a on day 3
    EXPECT_EQ(g.at(3, 4), QStringLiteral("0"));
    EXPECT_EQ(g.at(3, 32), QStringLiteral("35"));
    const int R = 7;
    EXPECT_EQ(g.at(R + 1, 3), QStringLiteral("100"));
    EXPECT_EQ(g.at(R + 2, 31), QStringLiteral("100")); // cumulative income on day 29
    EXPECT_EQ(g.at(R + 4, 31), QStringLiteral("36"));
    EXPECT_EQ(g.at(R + 5, 3), QStringLiteral("500"));
    EXPECT_EQ(g.at(R + 5, 4), QString());
    EXPECT_EQ(g.at(R + 6, 5), QStringLiteral("565"));
    EXPECT_EQ(g.at(R + 6, 32), QStringLiteral("564"));
    EXPECT_EQ(g.at(R + 2, 32), QString());
    EXPECT_EQ(g.rows[R + 1].shade, 0u); // "Cumulative income" keeps the grid colour
    EXPECT_EQ(g.rows[R + 5].shade, summarycolour);
}

TEST_F(reportbook, optionsandsettlingday) {
    db::connection& s = md().setupconn;
    EXPECT_EQ(readsettlingday(s), 1); // the row is made
    EXPECT_EQ(s.scalar("SELECT count(*) FROM usercolor1 WHERE \"Desc\" = '40'"), 1);
    storesettlingday(s, 25);
    EXPECT_EQ(readsettlingday(s), 25);
    if (s.scalar("SELECT count(*) FROM setupval") == 0) s.exec("INSERT INTO setupval (s1) VALUES (0)");
    s.exec("UPDATE setupval SET s8 = NULL, s11 = 0");
    EXPECT_TRUE(readdetailoption(s, detailoption::monthly));
    EXPECT_EQ(s.scalar("SELECT s8 FROM setupval"), 1);
    EXPECT_FALSE(readdetailoption(s, detailoption::daily));
    storedetailoption(s, detailoption::daily, true);
    EXPECT_TRUE(readdetailoption(s, detailoption::daily));
}

std::vector<QStringList> rowsof(const reportgrid& g) {
    std::vector<QStringList> out;
    QStringList header;
    for (const QString& part : g.format.split(u'|'))
        header.append(part.mid(1));
    out.push_back(header);
    for (const reportrow& r : g.rows)
        out.push_back(r.cells);
    return out;
}

TEST_F(reportbook, monthlyprintlines) {
    item("2024-03-02", "1a", 0, 12);
    const reportgrid g = reportmm(book(), 2024, 3, 1, wholes).grid;
    const printdoc doc =
        reportdoc(monthlyprint(), titlewithbook(g.title, QStringLiteral("Sample")), rowsof(g));
    EXPECT_EQ(doc.orientation, QPageLayout::Landscape);
    const auto& items = doc.items();
    ASSERT_GE(items.size(), 6u);
    EXPECT_TRUE(items[0].pieces.empty());
    EXPECT_EQ(items[2].pieces.at(0).text, QStringLiteral("Monthly report (2024 Mar)   (Name:Sample)"));
    EXPECT_EQ(items[4].pieces.at(6).column, 110);
    EXPECT_EQ(items[5].pieces.at(0).text, QString(108, u'-'));
    // row 4 (1a, the first row of "Living") names its group; row 5 (1b) does not; after the
    // sub-total the short rule at column 18.
    EXPECT_EQ(items[10].pieces.at(0).text, QStringLiteral("Living"));
    EXPECT_EQ(items[10].pieces.at(3).text, QStringLiteral("12"));
    EXPECT_EQ(items[11].pieces.at(0).text, QString());
    EXPECT_EQ(items[13].pieces.at(0).column, 18);
    EXPECT_EQ(items[13].pieces.at(0).text, QString(97, u'-'));
    EXPECT_EQ(items.back().pieces.at(0).text, QString(108, u'-'));
}

// Billion sums with cents, negative differences too: every figure's column is wide enough for
// it, and the layout's widths stay where they suffice.
TEST_F(reportbook, monthlyworkbookfitsbillions) {
    item("2024-02-02", "0a", 2100000000, 0);
    item("2024-02-03", "1a", 0, 1234567890);
    item("2024-03-02", "1a", 0, 987654321);
    item("2024-03-03", "1b", 0, 1999999999);
    const reportgrid g = reportmm(book(), 2024, 3, 1, cents).grid;
    testkit::recordingopener opener;
    testkit::scriptedresponder boxes;
    boxes.expect(sheet::excelsaved);
    ASSERT_TRUE(exportreport(monthlysheet(), titlewithbook(g.title, QStringLiteral("Sample")), rowsof(g),
                             readgroups(book())));
    ASSERT_EQ(opener.opened.size(), 1);
    const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    EXPECT_GE(testkit::figuresatleast(s, 1e9), 4); // the fixture's figures reach the sheet
    EXPECT_TRUE(testkit::narrowfigures(s).isEmpty()) << testkit::narrowfigures(s).join(' ').toStdString();
    const QJsonObject widths = s["widths"].toObject();
    EXPECT_LT(widths["A"].toDouble(), 15); // 14: names, no figures
    EXPECT_LT(widths["B"].toDouble(), 21); // 20
}

// The daily workbook on landscape A4: a month of small sums is fitted to one page width (53 %);
// one whose running sums reach millions with cents would fit only at about a third, so it prints
// at 50 %, over the pages across that takes.
TEST_F(reportbook, dailyworkbookprintsatfiftypercentormore) {
    const struct {
        const char* name;
        const char* day; // the salary's day; the report shows its month
        std::int64_t salary;
        const QString& fmt;
        bool fitted;
    } cases[] = {
        {"small sums", "2024-02-01", 1200, wholes, true},
        {"millions with cents", "2024-05-01", 2500000, cents, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        item(c.day, "0a", c.salary, 0);
        const dailyreport r = reportMMDD(book(), d(c.day), c.fmt);
        testkit::recordingopener opener;
        testkit::scriptedresponder boxes;
        boxes.expect(sheet::excelsaved);
        ASSERT_TRUE(exportreport(dailysheet(r.daycount),
                                 titlewithbook(r.grid.title, QStringLiteral("Sample")), rowsof(r.grid),
                                 readgroups(book())));
        ASSERT_EQ(opener.opened.size(), 1);
        const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
        ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
        EXPECT_EQ(s["orientation"].toString(), QStringLiteral("landscape"));
        EXPECT_EQ(s["paper"].toInt(), sheet::papera4);
        EXPECT_EQ(s["fit"].toBool(), c.fitted);
        if (c.fitted)
            EXPECT_TRUE(s["scale"].isNull());
        else
            EXPECT_EQ(s["scale"].toInt(), 50);
    }
}

TEST_F(reportbook, monthlyexportreadsback) {
    item("2024-03-02", "1a", 0, 1234);
    const reportgrid g = reportmm(book(), 2024, 3, 1, wholes).grid;
    testkit::recordingopener opener;
    testkit::scriptedresponder boxes;
    boxes.expect(sheet::excelsaved);
    ASSERT_TRUE(exportreport(monthlysheet(), titlewithbook(g.title, QStringLiteral("Sample")), rowsof(g),
                             readgroups(book())));
    EXPECT_EQ(boxes.texts(), QStringList{sheet::excelsaved});
    ASSERT_EQ(opener.opened.size(), 1);
    const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    EXPECT_EQ(s.cell("A1")["value"].toString(), QStringLiteral("Monthly report (2024 Mar)   (Name:Sample)"));
    EXPECT_EQ(s.cell("A1")["size"].toDouble(), 16);
    EXPECT_EQ(s.cell("G2")["value"].toString(), QStringLiteral("Next Mon budget"));
    const QJsonArray merged = s["merged"].toArray();
    EXPECT_TRUE(merged.contains(QStringLiteral("A1:G1")));
    EXPECT_TRUE(merged.contains(QStringLiteral("A3:A5"))); // lead row joins the income group
    EXPECT_TRUE(merged.contains(QStringLiteral("A6:A8")));
    EXPECT_EQ(s.cell("A3")["value"].toString(), QStringLiteral("Income"));
    EXPECT_EQ(s.cell("D6")["value"].toDouble(), 1234);
    EXPECT_EQ(s.cell("D6")["type"].toString(), QStringLiteral("n"));
    EXPECT_EQ(s.cell("B14")["value"].toString(), QStringLiteral("Balance"));
    EXPECT_FALSE(s.cell("C14")["fill"].isNull());
    EXPECT_FALSE(s.cell("C8")["fill"].isNull());
    EXPECT_TRUE(s.cell("C6")["fill"].isNull());
    EXPECT_TRUE(s.cell("A8")["fill"].isNull());
    EXPECT_EQ(s.cell("A14")["left"].toString(), QStringLiteral("hair"));
}

} // namespace
