/*
 * Checks the yearly money report and the yearly budget grid against a small book whose sums can be
 * worked out by hand. Each test inserts rows through the fixture, builds a grid with reportYY or
 * reportbudgetYY and compares cells as formatted text. The print and workbook tests first flatten
 * that grid with rowsof, then hand it to reportdoc or exportreport and inspect the result.
 * savebudgetcell changes both the table and the grid in memory, so its test compares the edited
 * grid with a freshly built one after the saves.
 */
#include "platform/dates.h"
#include "platform/sheetlayout.h"
#include "reports/budget.h"
#include "reports/reportprint.h"
#include "reports/reportsheet.h"
#include "reports/yearlybudget.h"
#include "reports/yearlyreport.h"
#include "support/datafolder.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace gildfern;
using namespace gildfern::reports;

namespace {

// With this pattern a computed zero and the plain "0" of an empty month look the same, and
// fractions are rounded away. Tests that must tell the two zeros apart use cents, where a computed
// zero reads "0.00".
const QString wholes = QStringLiteral("###,###,###,##0");
const QString cents = QStringLiteral("###,###,###,##0.00");
// Takes year-month-day text with two-digit months and days, as in "2024-01-05".
QDate d(const char* s) {
    return dates::fromymd(QString::fromLatin1(s));
}
QString q(const char* s) {
    return QString::fromUtf8(s);
}

// Sets up two named groups and five codes. The first character of a code is its group, so '0a'
// falls under 'Salaries' and '3a' under a group '3' that has no row in codekindtable. Group '0' is
// the income side, where the balance carried from earlier years is shown.
struct yearbook : ::testing::Test {
    testkit::datafolder data;
    db::connection& book() { return md().jangbuconn; }
    void SetUp() override {
        // Has to come first: book() hands out the connection held by md(), and the inserts below
        // run on it.
        data.openall();
        book().exec(
            "INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('0', 'Salaries'), ('1', 'Living')");
        // 1c has no name; 3a belongs to a group without a name row.
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('1a', 'Rent'), "
                    "('1b', 'Food'), ('1c', NULL), ('3a', 'Misc')");
    }
    // Adds one booked entry. A zero amount is stored as Null, so an entry normally fills one of
    // the two amount columns and passes 0 for the other; an explicit zero can't be stored this
    // way.
    void item(const char* day, const char* code, std::int64_t in, std::int64_t out) {
        book().exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, 'x', ?, ?, ?)",
                    d(day), in ? std::optional<money>(money::fromwhole(in)) : std::nullopt,
                    out ? std::optional<money>(money::fromwhole(out)) : std::nullopt, q(code));
    }
    // Adds one budget row. Amounts are optional here, unlike in item, so a test can store a row
    // with both amounts Null. Item repeats the code, which is also what savebudgetcell writes.
    void budget(const char* day, const char* code, std::optional<money> in, std::optional<money> out) {
        book().exec("INSERT INTO regtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)", d(day),
                    q(code), in, out, q(code));
    }
};

// Grid rows of the fixture: 1 lead, 2 0a, 3 sub-total, 4 1a, 5 1b, 6 sub-total, 7 3a,
// 8 sub-total, 9 Total income, 10 Total expense, 11 Balance.
TEST_F(yearbook, yearlyreportrowsmonthsandtotals) {
    // The three carried entries give 1000 - 50 - 100 = 850, the "Prev. year balance". The unnamed
    // code 1c has no row of its own, yet its 50 is part of that sum.
    item("2023-12-24", "0a", 1000, 0); // before the year (d = 25): carried
    item("2023-12-26", "1c", 0, 50);   // unnamed code: only in the carried balance
    item("2024-01-24", "1a", 0, 100);  // still before January 25: carried
    item("2024-01-25", "0A", 500, 0);  // January's first day, code in other case
    item("2024-02-24", "1a", 0, 30);   // January's last day
    item("2024-02-25", "1a", 0, 7);    // February's first day
    item("2024-03-01", "1b", 0, 3);    // February
    item("2024-12-25", "3a", 0, 9);    // December
    item("2025-01-25", "3a", 0, 999);  // next year: nowhere
    const yearlyreport r = reportYY(book(), 2024, 25, wholes);
    const reportgrid& g = r.grid.grid;
    EXPECT_EQ(g.title, q("2024 report"));
    EXPECT_EQ(g.format, yearlyformat);
    EXPECT_EQ(g.cols, 16);
    // The text shows each month's last day inclusively: January ends on 24-02-24, the day before
    // February starts.
    EXPECT_TRUE(r.info2.startsWith(q("Jan (24-01-25 ~ 24-02-24),   Feb (24-02-25 ~ 24-03-24),   Mar (")));
    EXPECT_TRUE(r.info2.endsWith(q("Dec (24-12-25 ~ 25-01-24)")));
    // An ASSERT, because the cell lookups below need these rows to exist. The count of 12 includes
    // header row 0, so data rows run from 1 to 11.
    ASSERT_EQ(g.rowcount(), 12);
    const char* labels[] = {
        "Prev. year balance", "Salary",       "Sub-total",     "Rent",   "Food", "Sub-total", "Misc",
        "Sub-total",          "Total income", "Total expense", "Balance"};
    // January's Sub-total holds the carried balance: 850 + 500 = 1,350. The Balance row then runs
    // on from month to month: 1,350 - 30 = 1,320, less February's 10 is 1,310, less December's 9
    // is 1,301.
    const char* jan[] = {"850", "500", "1,350", "30", "0", "30", "0", "0", "1,350", "30", "1,320"};
    const char* feb[] = {"", "0", "0", "7", "3", "10", "0", "0", "0", "10", "1,310"};
    const char* dec[] = {"", "0", "0", "0", "0", "0", "9", "9", "0", "9", "1,301"};
    // The lead amount appears again in the year column, and income totals 1,350 with it. Expense
    // is 30 + 7 + 3 + 9 = 49. The Balance row stays blank here, as it is already a running figure.
    const char* year[] = {"850", "500", "1,350", "37", "3", "40", "9", "9", "1,350", "49", ""};
    // Columns 3 to 14 are January to December and 15 is the year; the arrays have no header entry,
    // hence row - 1.
    for (int row = 1; row < 12; ++row) {
        EXPECT_EQ(g.at(row, 2), q(labels[row - 1])) << row;
        EXPECT_EQ(g.at(row, 3), q(jan[row - 1])) << row;
        EXPECT_EQ(g.at(row, 4), q(feb[row - 1])) << row;
        EXPECT_EQ(g.at(row, 14), q(dec[row - 1])) << row;
        EXPECT_EQ(g.at(row, 15), q(year[row - 1])) << row;
    }
    EXPECT_EQ(g.at(1, 1), q("Income"));
    EXPECT_EQ(g.at(2, 1), q("Salaries"));
    EXPECT_EQ(g.at(2, 0), q("0a"));
    EXPECT_EQ(g.at(3, 0), QString());
    EXPECT_EQ(g.at(7, 1), QString()); // group "3" has no name row
    EXPECT_EQ(g.at(9, 1), QString());
    // The rows list has no header entry, so rows[2] is grid row 3, the income Sub-total, and
    // rows[10] is grid row 11, the Balance.
    EXPECT_EQ(g.rows[2].shade, subtotalcolour);
    EXPECT_EQ(g.rows[2].shadefrom, 2);
    EXPECT_EQ(g.rows[2].shadeto, 15);
    EXPECT_EQ(g.rows[10].shade, summarycolour);
    EXPECT_EQ(g.rows[1].shade, 0u);
}

TEST_F(yearbook, settlingdaysandbalancesfromexactamounts) {
    // A settling day beyond the month's end falls back to its last day: 31 and 30 both start
    // February 2023 on the 28th. The fallback does not stick, since with day 31 December still
    // runs to 30 January, the day before the next period starts on the 31st.
    struct c {
        int day;
        const char* first;
        const char* febfrom;
        const char* declast;
    } cases[] = {
        {1, "2023-01-01", "2023-02-01", "2023-12-31"},
        {31, "2023-01-31", "2023-02-28", "2024-01-30"},
        {30, "2023-01-30", "2023-02-28", "2024-01-29"},
    };
    for (const c& x : cases) {
        const auto p = yearperiods(2023, x.day);
        EXPECT_EQ(dates::ymd(p[0].from), q(x.first)) << x.day;
        EXPECT_EQ(dates::ymd(p[1].from), q(x.febfrom)) << x.day;
        EXPECT_EQ(dates::ymd(p[11].last()), q(x.declast)) << x.day;
        // The until date is exclusive and equals the next period's start, so no day is lost or
        // counted twice between the two.
        EXPECT_EQ(p[0].until, p[1].from);
    }
    // Fractions add up exactly even where the pattern shows whole numbers.
    book().exec("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2023-01-05', 'x', ?, '1a'), "
                "('2023-02-05', 'x', ?, '1a')",
                money::fromraw(4000), money::fromraw(4000));
    // Adding up the displayed cells would give 0 + 0 = 0 for the year; the exact 0.40 + 0.40 =
    // 0.80 gives "1". The February balance of -0.80 likewise shows as "-1".
    const reportgrid g = reportYY(book(), 2023, 1, wholes).grid.grid;
    EXPECT_EQ(g.at(4, 3), q("0"));  // 0.40 shows as 0
    EXPECT_EQ(g.at(4, 15), q("1")); // 0.80 rounds to 1
    EXPECT_EQ(g.at(11, 4), q("-1"));
}

TEST_F(yearbook, withoutnamedsublistsorincomegroup) {
    item("2020-06-01", "0a", 70, 0);
    // With no named code left, the code rows and Sub-totals vanish. The lead row, the two totals
    // and the Balance remain, which with the header makes 5 rows.
    book().exec("UPDATE codesub SET CodeName = NULL");
    reportgrid g = reportYY(book(), 2024, 1, cents).grid.grid;
    ASSERT_EQ(g.rowcount(), 5);
    EXPECT_EQ(g.at(1, 3), q("70.00"));
    EXPECT_EQ(g.at(1, 15), q("70.00"));
    EXPECT_EQ(g.at(2, 2), q("Total income"));
    EXPECT_EQ(g.at(4, 2), q("Balance"));
    // "Balance" starts from the carried balance, though no "Total income" holds it.
    EXPECT_EQ(g.at(4, 3), q("70.00"));
    EXPECT_EQ(g.at(4, 14), q("70.00"));
    EXPECT_EQ(g.at(4, 15), QString());

    // Income group without named sub lists: the carried balance reaches no total, only the
    // running "Balance".
    book().exec("UPDATE codesub SET CodeName = 'Rent' WHERE code = '1a'");
    // Rent and its Sub-total now add two rows, making 7 and moving the Balance to row 6. March is
    // column 5, so its balance is 70 - 5 = 65, which then holds through December.
    item("2024-03-01", "1a", 0, 5);
    g = reportYY(book(), 2024, 1, cents).grid.grid;
    ASSERT_EQ(g.rowcount(), 7);
    EXPECT_EQ(g.at(2, 3), q("0")); // a month without items: the plain "0"
    EXPECT_EQ(g.at(3, 3), q("0.00"));
    EXPECT_EQ(g.at(4, 3), q("0.00"));
    EXPECT_EQ(g.at(6, 3), q("70.00"));
    EXPECT_EQ(g.at(6, 5), q("65.00"));
    EXPECT_EQ(g.at(6, 14), q("65.00"));
}

TEST_F(yearbook, budgetreportcarriesearlieryears) {
    // Budgets before 2024 are netted into the lead amount: 100 - 30 = 70. The report uses calendar
    // months, with no settling day.
    budget("2023-05-01", "0a", money::fromwhole(100), std::nullopt);
    budget("2022-01-01", "1a", std::nullopt, money::fromwhole(30));
    budget("2024-01-01", "0a", money::fromwhole(10), std::nullopt);
    budget("2024-03-15", "1b", std::nullopt, money::fromwhole(4)); // another day: still March
    budget("2024-12-01", "1a", std::nullopt, money::fromwhole(1));
    budget("2024-07-01", "1a", std::nullopt, std::nullopt); // a row without amount
    budget("2025-01-01", "1a", std::nullopt, money::fromwhole(500));
    const yearlygrid y = reportbudgetYY(book(), 2024, cents);
    const reportgrid& g = y.grid;
    EXPECT_EQ(g.title, q("2024  Budget report"));
    EXPECT_EQ(g.format, yearlybudgetformat);
    ASSERT_EQ(g.rowcount(), 12);
    EXPECT_EQ(g.at(1, 3), q("70.00"));
    EXPECT_EQ(g.at(2, 3), q("10.00"));
    EXPECT_EQ(g.at(3, 3), q("80.00")); // the income Sub-total carries the lead amount
    EXPECT_EQ(g.at(9, 3), q("80.00"));
    EXPECT_EQ(g.at(11, 3), q("80.00"));
    EXPECT_EQ(g.at(5, 5), q("4.00"));
    EXPECT_EQ(g.at(4, 9), q("0")); // July: a Null amount shows the plain "0"
    EXPECT_EQ(g.at(6, 9), q("0.00"));
    // The lead 70 plus January's 10, less March's 4 and December's 1, leaves 75; the 500 budgeted
    // for 2025 stays out.
    EXPECT_EQ(g.at(11, 14), q("75.00"));
    EXPECT_EQ(g.at(1, 15), q("70.00"));
    EXPECT_EQ(g.at(9, 15), q("80.00"));
    EXPECT_EQ(g.at(10, 15), q("5.00"));
}

TEST_F(yearbook, budgetsavesrecomputethecolumnandthebalances) {
    budget("2023-01-01", "0a", money::fromwhole(100), std::nullopt); // lead 100
    budget("2024-07-01", "9z", std::nullopt, money::fromwhole(2));   // no grid row
    budget("2024-07-01", "1c", std::nullopt, money::fromwhole(30));  // unnamed code of a shown group
    budget("2024-07-01", "1a", std::nullopt, money::fromwhole(10));
    yearlygrid y = reportbudgetYY(book(), 2024, wholes);
    // July's total expense counts only codes that have a grid row: the 2 on 9z and the 30 on the
    // unnamed 1c are left out, leaving 1a's 10.
    EXPECT_EQ(y.grid.at(10, 9), q("10"));
    // After every save the grid shows exactly what a fresh build shows.
    auto expectfresh = [&] {
        const yearlygrid f = reportbudgetYY(book(), 2024, wholes);
        ASSERT_EQ(f.rows(), y.rows());
        for (int r = 1; r < f.rows(); ++r)
            for (int c = 0; c < yearlycols; ++c)
                EXPECT_EQ(y.grid.at(r, c), f.grid.at(r, c)) << r << "," << c;
    };

    // An expense in July: its cell, the group's Sub-total, the month's expense of the shown
    // codes and the balances from July on.
    std::vector<cellchange> ch = savebudgetcell(book(), y, 2024, 5, 9, q("1,000"), wholes);
    EXPECT_EQ(book().scalar("SELECT jichul FROM regtable WHERE code = '1b'"), money::fromwhole(1000).raw());
    EXPECT_EQ(
        book().scalar("SELECT count(*) FROM regtable WHERE code = '1b' AND suip IS NULL AND Item = '1b' "
                      "AND iday = '2024-07-01'"),
        1);
    EXPECT_EQ(y.grid.at(5, 9), q("1,000"));
    EXPECT_EQ(y.grid.at(6, 9), q("1,010"));
    EXPECT_EQ(y.grid.at(10, 9), q("1,010"));
    EXPECT_EQ(y.grid.at(11, 8), q("100"));
    EXPECT_EQ(y.grid.at(11, 9), q("-910"));
    EXPECT_EQ(y.grid.at(11, 14), q("-910"));
    EXPECT_EQ(y.grid.at(5, 15), q("1,000"));
    expectfresh();
    // The returned changes must stay within the edited month, the year column and the Balance row
    // from July on; a June balance in the list would fail here.
    for (const cellchange& c : ch)
        EXPECT_TRUE(c.col == 9 || c.col == 15 || (c.row == 11 && c.col >= 9)) << c.row << "," << c.col;

    // An income save in January keeps the lead amount in the Sub-total and "Total income".
    savebudgetcell(book(), y, 2024, 2, 3, q("12.5"), wholes);
    EXPECT_EQ(book().scalar("SELECT suip FROM regtable WHERE code = '0a' AND iday = '2024-01-01'"),
              money::fromraw(125000).raw());
    EXPECT_EQ(y.grid.at(2, 3), q("13"));
    EXPECT_EQ(y.grid.at(3, 3), q("113"));
    EXPECT_EQ(y.grid.at(9, 3), q("113"));
    EXPECT_EQ(y.grid.at(11, 3), q("113"));
    expectfresh();

    // An empty box: the cell "0", the row kept with a Null amount, a group without budgets "0".
    savebudgetcell(book(), y, 2024, 4, 9, QString(), wholes);
    EXPECT_EQ(y.grid.at(4, 9), q("0"));
    EXPECT_EQ(book().scalar("SELECT count(*) FROM regtable WHERE code = '1a' AND jichul IS NULL"), 1);
    EXPECT_EQ(y.grid.at(6, 9), q("1,000"));
    // Code 3a had no budget, so an empty save inserts a row with no amount. That makes 7 rows: the
    // four from the start, plus 1b for July, 0a for January and this one. The emptied 1a row was
    // updated in place.
    savebudgetcell(book(), y, 2024, 7, 4, QString(), wholes);
    EXPECT_EQ(y.grid.at(8, 4), q("0"));
    EXPECT_EQ(book().scalar("SELECT count(*) FROM regtable"), 7);
    expectfresh();

    // Saving the same value twice leaves one row.
    savebudgetcell(book(), y, 2024, 5, 9, q("1000"), wholes);
    EXPECT_EQ(book().scalar("SELECT count(*) FROM regtable WHERE code = '1b'"), 1);

    // A lone minus sign is not an amount, and rows without a code can't be saved to; both end in
    // std::invalid_argument.
    EXPECT_THROW(savebudgetcell(book(), y, 2024, 5, 9, q("-"), wholes), std::invalid_argument);
    EXPECT_THROW(savebudgetcell(book(), y, 2024, 6, 9, q("1"), wholes), std::invalid_argument); // Sub-total
    EXPECT_THROW(savebudgetcell(book(), y, 2024, 1, 3, q("1"), wholes), std::invalid_argument); // lead row
    // Column 15 is the year sum, so the last editable column is December, 14.
    EXPECT_FALSE(editablecell(y, 5, 15));
    EXPECT_TRUE(editablecell(y, 5, 14));
}

// Turns a grid into the plain rows that printing and export take: the header first, then the data
// rows, so indexes match the grid's own row numbers.
std::vector<QStringList> rowsof(const reportgrid& g) {
    std::vector<QStringList> out;
    QStringList header;
    // Column texts are separated by '|' in the format, and the first character of each part is
    // dropped because it isn't part of the header text.
    for (const QString& part : g.format.split(u'|'))
        header.append(part.mid(1));
    out.push_back(header);
    for (const reportrow& r : g.rows)
        out.push_back(r.cells);
    return out;
}

TEST_F(yearbook, yearlyprintlines) {
    item("2024-02-02", "1a", 0, 12);
    const reportgrid g = reportYY(book(), 2024, 1, wholes).grid.grid;
    const printdoc doc = reportdoc(yearlyprint(), titlewithbook(g.title, q("Sample")), rowsof(g));
    EXPECT_EQ(doc.orientation, QPageLayout::Landscape);
    const auto& items = doc.items();
    EXPECT_EQ(items[2].pieces.at(0).text, q("2024 report   (Name:Sample)"));
    // The code column is not printed, so piece n stands for grid column n + 1: piece 14 is the
    // year column, and piece 3 of the Rent line is February.
    EXPECT_EQ(items[4].pieces.at(14).column, 168);
    EXPECT_EQ(items[4].pieces.at(14).text, q("Total amount"));
    EXPECT_EQ(items[5].pieces.at(0).text, QString(149, u'-'));
    EXPECT_EQ(items[6].pieces.at(0).text, q("Income")); // the lead row
    EXPECT_EQ(items[7].pieces.at(0).text, q("Salaries"));
    // The rule between groups starts at column 15, leaving the group name column open, unlike the
    // full-width rules under the header and at the end.
    EXPECT_EQ(items[9].pieces.at(0).column, 15);
    EXPECT_EQ(items[9].pieces.at(0).text, QString(136, u'-'));
    EXPECT_EQ(items[10].pieces.at(0).text, q("Living"));
    EXPECT_EQ(items[10].pieces.at(3).text, q("12"));
    EXPECT_EQ(items[10].pieces.at(3).column, 47);
    EXPECT_EQ(items.back().pieces.at(0).text, QString(149, u'-'));
}

// Billion sums with cents in every month: every figure's column is wide enough for it.
TEST_F(yearbook, yearlyworkbookfitsbillions) {
    for (int m = 1; m <= 12; ++m) {
        // Zero padding keeps the month at two digits, "2024-01-05". The array is a named variable
        // because item receives a bare pointer into it, which must stay valid for both calls.
        const QByteArray day = QStringLiteral("2024-%1-05").arg(m, 2, 10, QLatin1Char('0')).toLatin1();
        item(day.constData(), "0a", 1234567890, 0);
        item(day.constData(), "1a", 0, 1987654321);
    }
    const reportgrid g = reportYY(book(), 2024, 1, cents).grid.grid;
    testkit::recordingopener opener;
    testkit::scriptedresponder boxes;
    boxes.expect(sheet::excelsaved);
    ASSERT_TRUE(exportreport(yearlybudgetsheet(), titlewithbook(g.title, q("Sample")), rowsof(g),
                             readgroups(book())));
    ASSERT_EQ(opener.opened.size(), 1);
    const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    // Without this check, a sheet holding no large figures would also pass the empty narrowfigures
    // test below. Income alone adds up to 12 x 1,234,567,890 = 14,814,814,680 for the year.
    EXPECT_GE(testkit::figuresatleast(s, 1e9), 4); // the fixture's figures reach the sheet
    EXPECT_TRUE(testkit::narrowfigures(s).isEmpty()) << testkit::narrowfigures(s).join(' ').toStdString();
    EXPECT_LT(s["widths"].toObject()["B"].toDouble(), 19); // 18: names, no figures
}

TEST_F(yearbook, yearlyexportreadsback) {
    item("2024-02-02", "1a", 0, 1234);
    const reportgrid g = reportYY(book(), 2024, 1, wholes).grid.grid;
    // The opener and the expected message box are set up before the export runs; the path the
    // opener records is then used to read the workbook back.
    testkit::recordingopener opener;
    testkit::scriptedresponder boxes;
    boxes.expect(sheet::excelsaved);
    ASSERT_TRUE(exportreport(yearlybudgetsheet(), titlewithbook(g.title, q("Sample")), rowsof(g),
                             readgroups(book())));
    EXPECT_EQ(boxes.texts(), QStringList{sheet::excelsaved});
    ASSERT_EQ(opener.opened.size(), 1);
    const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    // Sheet row 1 is the title and row 2 the header, so grid row n is sheet row n + 2. The code
    // column is dropped: A is the group name, B the label, C to N the months and O the year.
    EXPECT_EQ(s.cell("A1")["value"].toString(), q("2024 report   (Name:Sample)"));
    EXPECT_EQ(s.cell("O2")["value"].toString(), q("Total amount"));
    EXPECT_EQ(s.cell("B3")["value"].toString(), q("Prev. year balance"));
    const QJsonArray merged = s["merged"].toArray();
    EXPECT_TRUE(merged.contains(q("A1:O1")));
    EXPECT_TRUE(merged.contains(q("A3:A5"))); // the lead row joins the income group
    EXPECT_TRUE(merged.contains(q("A6:A8")));
    EXPECT_EQ(s.cell("A6")["value"].toString(), q("Living")); // the merged cell shows the name
    // Read back as a number, not as formatted text. D is February, the month of the entry, and O
    // repeats it as the year sum.
    EXPECT_EQ(s.cell("D6")["value"].toDouble(), 1234);
    EXPECT_EQ(s.cell("O6")["value"].toDouble(), 1234);
    EXPECT_EQ(s.cell("B13")["value"].toString(), q("Balance"));
    // The Balance row and the Sub-total in row 8 are shaded, while the ordinary Rent row 6 has no
    // fill.
    EXPECT_FALSE(s.cell("C13")["fill"].isNull());
    EXPECT_FALSE(s.cell("C8")["fill"].isNull());
    EXPECT_TRUE(s.cell("C6")["fill"].isNull());
    EXPECT_EQ(s.cell("O13")["left"].toString(), q("hair"));
}

} // namespace
