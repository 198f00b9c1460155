/*
 * Checks which ledger entries are listed for a cell of the monthly, yearly, customized or daily
 * report, and under what caption. One builder for each report turns a cell and the report's dates
 * into a request, which holds what to pick and the period, without touching the database. From a
 * request, statementof makes the SQL text with its bound values, and items reads the entries
 * through the connection. The fixture's rows lie on both sides of the period ends, so an end that
 * is a day off changes an expected list.
 */
#include "search/drilldown.h"
#include "support/datafolder.h"

#include <gtest/gtest.h>

using namespace gildfern;
namespace dd = search::drilldown;

namespace {

struct drilldownfixture : ::testing::Test {
    testkit::datafolder data;
    db::connection& book() { return md().jangbuconn; }

    void SetUp() override {
        data.openall();
        book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('0', 'Income'), ('1', 'Food'), "
                    "('a', 'Misc')");
        // For its entries to be listed a sub list needs a row here, not a name: 1c has a NULL name
        // and its nam0301 appears, while 9z has no row and its orphan is missing even from the
        // year's total expense.
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('0b', 'Bonus'), "
                    "('1a', 'Lunch'), ('1b', 'Dinner'), ('1c', NULL), ('aa', 'Gift')");
        add("1999-06-01", "ancient", 0, 1, "1a");
        // Neighbouring days test the period ends: with settling day 10, the period before January
        // 2005 takes in lun1210p and lun0109 and leaves out lun1209p and lun0110.
        add("2004-12-09", "lun1209p", 0, 1, "1a");
        add("2004-12-10", "lun1210p", 0, 1, "1a");
        add("2005-01-09", "lun0109", 0, 1, "1a");
        add("2005-01-10", "lun0110", 0, 1, "1a");
        add("2005-01-10", "sal0110", 100, 0, "0a");
        add("2005-01-30", "bon0130", 50, 0, "0b");
        add("2005-01-31", "sal0131", 200, 0, "0a");
        add("2005-02-27", "lun0227", 0, 10, "1a");
        add("2005-02-28", "lun0228", 0, 11, "1a");
        add("2005-02-28", "wrongside", 7, 0, "1a"); // income on an expense code
        add("2005-02-28", "din0228", 0, 12, "1b");
        add("2005-02-28", "orphan", 0, 99, "9z");  // no sub list row: never listed
        add("2005-03-01", "nam0301", 0, 13, "1c"); // a sub list without a name
        add("2005-03-30", "gif0330", 0, 14, "aa");
        add("2005-03-31", "lun0331", 0, 15, "1a");
        add("2005-12-31", "lun1231", 0, 1, "1a");
        add("2006-01-30", "lun0130n", 0, 1, "1a");
        add("2006-01-31", "lun0131n", 0, 1, "1a");
        add("2024-02-01", "lun0201l", 0, 1, "1a");
        add("2024-02-29", "lun0229", 0, 1, "1a");
        add("2024-02-29", "sal0229", 9, 0, "0a");
        add("2024-03-01", "lun0301l", 0, 1, "1a");
    }
    void add(const char* day, const char* item, int suip, int jichul, const char* code) {
        book().exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)",
                    QDate::fromString(day, Qt::ISODate), item,
                    suip ? std::optional<money>(money::fromwhole(suip)) : std::nullopt,
                    jichul ? std::optional<money>(money::fromwhole(jichul)) : std::nullopt, code);
    }
    QStringList items(const dd::request& r, bool newestfirst = false) {
        QStringList l;
        for (const search::founditem& f : dd::items(book(), r, newestfirst))
            l << f.item;
        return l;
    }
};

QDate d(const char* s) {
    return QDate::fromString(s, Qt::ISODate);
}

// A grid of 20 rows: row 5 a code row, row 6 its group's "Sub-total" row.
constexpr int rows = 20;
dd::cell coderow(int col, const char* code) {
    return {col, 5, rows, code, ""};
}
// A sub-total row has no code of its own; its group is the first character of the last code.
// subtotal(4, "1c") therefore lists nam0301 on 1c and also lun0331 on 1a.
dd::cell subtotal(int col, const char* lastcode) {
    return {col, 6, rows, "", lastcode};
}
// With both codes empty, the row number decides. Of 20 rows, the income and expense totals are
// rows 17 and 18, but 14 and 16 in the daily report.
dd::cell summary(int col, int row) {
    return {col, row, rows, "", ""};
}

struct listcase {
    const char* name;
    dd::request r;
    QStringList expected; // oldest first
};

// Total rows choose by code and not by the side of the amount: wrongside is an income of 7 on 1a
// and still appears in the year's total expense. The column sets the period. In the yearly report
// column 14 is month 12, which with settling day 31 runs from 31 December 2005 to 30 January 2006,
// so lun0131n is out. In the customized report column 3 is Start to End, column 4 the calendar
// year of Start and column 5 has no limits.
TEST_F(drilldownfixture, requestcodesbycells) {
    const std::vector<listcase> cases = {
        // Monthly report: column 3 the previous settling month, column 4 this one.
        {"mm Feb day31 this month", dd::monthly(1, 2005, 2, 31, coderow(4, "1a")), {"lun0228", "wrongside"}},
        {"mm Feb day31 prev month", dd::monthly(1, 2005, 2, 31, coderow(3, "1a")), {"lun0227"}},
        {"mm Jan day10 prev month", dd::monthly(1, 2005, 1, 10, coderow(3, "1a")), {"lun1210p", "lun0109"}},
        {"mm Dec day1", dd::monthly(1, 2005, 12, 1, coderow(4, "1a")), {"lun1231"}},
        {"mm subtotal", dd::monthly(1, 2005, 3, 1, subtotal(4, "1c")), {"nam0301", "lun0331"}},
        {"mm total income",
         dd::monthly(3, 2005, 1, 1, summary(4, rows - 3)),
         {"sal0110", "bon0130", "sal0131"}},
        {"mm total expense",
         dd::monthly(3, 2005, 3, 1, summary(4, rows - 2)),
         {"nam0301", "gif0330", "lun0331"}},
        // Yearly report, month columns: settling month M = column - 2.
        {"yy Jan day31", dd::yearly(2, 2005, 31, coderow(3, "1a")), {"lun0227"}},
        {"yy Dec day31", dd::yearly(2, 2005, 31, coderow(14, "1a")), {"lun1231", "lun0130n"}},
        {"yy Feb leap income", dd::yearly(4, 2024, 1, summary(4, rows - 3)), {"sal0229"}},
        {"yy Feb leap expense", dd::yearly(4, 2024, 1, summary(4, rows - 2)), {"lun0201l", "lun0229"}},
        {"yy group a", dd::yearly(2, 2005, 1, subtotal(5, "aa")), {"gif0330"}},
        // Yearly report, year-total column.
        {"yy year day31",
         dd::yearly(5, 2005, 31, coderow(15, "1a")),
         {"lun0227", "lun0228", "wrongside", "lun0331", "lun1231", "lun0130n"}},
        {"yy year income", dd::yearly(6, 2005, 1, summary(15, rows - 3)), {"sal0110", "bon0130", "sal0131"}},
        {"yy year expense day31",
         dd::yearly(6, 2005, 31, summary(15, rows - 2)),
         {"lun0227", "din0228", "lun0228", "wrongside", "nam0301", "gif0330", "lun0331", "lun1231",
          "lun0130n"}},
        // Customized report: both ends included.
        {"user Start..End",
         dd::customized(7, d("2005-02-28"), d("2005-03-01"), coderow(3, "1a")),
         {"lun0228", "wrongside"}},
        {"user year of Start",
         dd::customized(7, d("2005-12-01"), d("2006-06-01"), coderow(4, "1a")),
         {"lun0109", "lun0110", "lun0227", "lun0228", "wrongside", "lun0331", "lun1231"}},
        {"user every date",
         dd::customized(7, d("2005-12-01"), d("2005-12-02"), coderow(5, "1a")),
         {"ancient", "lun1209p", "lun1210p", "lun0109", "lun0110", "lun0227", "lun0228", "wrongside",
          "lun0331", "lun1231", "lun0130n", "lun0131n", "lun0201l", "lun0229", "lun0301l"}},
        {"user Start after End",
         dd::customized(8, d("2005-03-01"), d("2005-01-01"), summary(3, rows - 3)),
         {}},
        {"user total income",
         dd::customized(8, d("2024-01-01"), d("2024-12-31"), summary(3, rows - 3)),
         {"sal0229"}},
        {"user total expense",
         dd::customized(8, d("2005-03-01"), d("2005-03-30"), summary(3, rows - 2)),
         {"nam0301", "gif0330"}},
        // Daily report: a day column, the month-total column, the two total rows.
        {"dd one day",
         dd::daily(9, d("2005-02-28"), d("2005-02-28"), coderow(30, "1a")),
         {"lun0228", "wrongside"}},
        {"dd leap month",
         dd::daily(9, d("2024-02-01"), d("2024-02-29"), coderow(32, "1a")),
         {"lun0201l", "lun0229"}},
        {"dd subtotal",
         dd::daily(9, d("2005-02-01"), d("2005-02-28"), subtotal(31, "1b")),
         {"lun0227", "din0228", "lun0228", "wrongside"}},
        {"dd total income",
         dd::daily(10, d("2024-02-01"), d("2024-02-29"), summary(32, rows - 6)),
         {"sal0229"}},
        {"dd total expense",
         dd::daily(10, d("2024-02-01"), d("2024-02-29"), summary(32, rows - 4)),
         {"lun0201l", "lun0229"}},
    };
    for (const listcase& c : cases)
        EXPECT_EQ(items(c.r), c.expected) << c.name;
}

// The count is handed in, so no query is run and the 2 need not match the ledger. The wording
// depends on the report as well as the row: a sub-total is called "Sub total" in the yearly report
// only, and total rows name income or expense in the yearly and daily reports but not in the other
// two.
TEST_F(drilldownfixture, captionsbyrequest) {
    struct captioncase {
        dd::request r;
        const char* caption;
    };
    const QDate f = d("2005-02-01"), t = d("2005-02-28");
    const std::vector<captioncase> cases = {
        {dd::monthly(1, 2005, 2, 1, coderow(4, "1a")), "Search result  (found :2)"},
        {dd::monthly(1, 2005, 2, 1, subtotal(4, "1a")), "Search result  (found :2)"},
        {dd::monthly(3, 2005, 2, 1, summary(4, rows - 3)), "[Search results] (found :2)"},
        {dd::yearly(2, 2005, 1, coderow(4, "1a")), "Search result  (found :2)"},
        {dd::yearly(2, 2005, 1, subtotal(4, "1a")), "Sub total  (found :2)"},
        {dd::yearly(4, 2005, 1, summary(4, rows - 3)), "[Total income] Search result  (found :2)"},
        {dd::yearly(4, 2005, 1, summary(4, rows - 2)), "[Total expense] Search result  (found :2)"},
        {dd::yearly(5, 2005, 1, subtotal(15, "1a")), "Sub total  (found :2)"},
        {dd::yearly(6, 2005, 1, summary(15, rows - 3)), "[Total income] Search result  (found :2)"},
        {dd::customized(7, f, t, subtotal(3, "1a")), "Search result  (found :2)"},
        {dd::customized(8, f, t, summary(3, rows - 2)), "[Search results] (found :2)"},
        {dd::daily(9, f, t, subtotal(3, "1a")), "Search result  (found :2)"},
        {dd::daily(10, f, t, summary(3, rows - 6)), "[Total income] Search result  (found :2)"},
        {dd::daily(10, f, t, summary(3, rows - 4)), "[Total expense] Search result  (found :2)"},
    };
    for (const captioncase& c : cases)
        EXPECT_EQ(c.r.caption(2), QString(c.caption));
    EXPECT_EQ(dd::monthly(1, 2005, 2, 1, coderow(4, "1a")).caption(0), QString("Search result  (found :0)"));
}

// A settling day beyond the end of a month falls back to that month's last day. The until date is
// the first day after the period: January's until equals February's from, so an entry of 28
// February counts once, in February.
TEST_F(drilldownfixture, periodsofsettlingdays) {
    // Year 2005, settling day 31: January runs to 27 February, February from the 28th.
    const dd::request jan = dd::yearly(2, 2005, 31, coderow(3, "1a"));
    EXPECT_EQ(jan.from, d("2005-01-31"));
    EXPECT_EQ(jan.until, d("2005-02-28"));
    const dd::request feb = dd::yearly(2, 2005, 31, coderow(4, "1a"));
    EXPECT_EQ(feb.from, d("2005-02-28"));
    EXPECT_EQ(feb.until, d("2005-03-31"));
    // The year joins its twelve settling months, so it ends with December's period on 30 January
    // 2006 and not on 31 December.
    const dd::request year = dd::yearly(6, 2005, 31, summary(15, rows - 2));
    EXPECT_EQ(year.from, d("2005-01-31"));
    EXPECT_EQ(year.until, d("2006-01-31"));
    const dd::request prev = dd::monthly(1, 2005, 1, 10, coderow(3, "1a"));
    EXPECT_EQ(prev.from, d("2004-12-10"));
    EXPECT_EQ(prev.until, d("2005-01-10"));
    // Invalid dates at both ends stand for no limit here, whatever Start and End were given.
    const dd::request all = dd::customized(7, d("2005-01-01"), d("2005-01-02"), coderow(5, "1a"));
    EXPECT_FALSE(all.from.isValid());
    EXPECT_FALSE(all.until.isValid());
}

// Newest first turns round the days alone: lun0228 still comes before wrongside, both of 28
// February, and lun0227 follows.
TEST_F(drilldownfixture, orderandfields) {
    // Newest day first; items of one day by their text.
    EXPECT_EQ(items(dd::daily(9, d("2005-02-01"), d("2005-02-28"), coderow(3, "1a")), true),
              QStringList({"lun0228", "wrongside", "lun0227"}));
    const std::vector<search::founditem> l =
        dd::items(book(), dd::monthly(1, 2005, 3, 1, subtotal(4, "1c")), false);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].iday, d("2005-03-01"));
    EXPECT_EQ(l[0].codename, QString()); // the nameless sub list
    EXPECT_FALSE(l[0].suip.has_value());
    EXPECT_EQ(l[0].jichul, money::fromwhole(13));
    EXPECT_EQ(l[1].codename, QString("Lunch"));
    EXPECT_GT(l[0].idx, 0);
}

// The code holds a quote and SQL words and has to arrive unchanged as the first of three bound
// values. The dates must be bound too, or the text would contain 2005. Taken as a plain value it
// equals no code in the ledger, so nothing is listed.
TEST_F(drilldownfixture, valuesareboundneverwritten) {
    const dd::request r = dd::customized(7, d("2005-01-01"), d("2005-12-31"), coderow(3, "1a' OR 1=1 --"));
    const search::prepared p = dd::statementof(r, true);
    EXPECT_FALSE(p.sql.contains("1=1"));
    EXPECT_FALSE(p.sql.contains("2005"));
    ASSERT_EQ(p.values.size(), 3u);
    EXPECT_EQ(std::get<QString>(p.values[0]), QString("1a' OR 1=1 --"));
    EXPECT_TRUE(items(r).isEmpty());
    // A group character is a LIKE pattern of its own text only.
    const search::prepared g =
        dd::statementof(dd::daily(9, d("2005-01-01"), d("2005-01-01"), subtotal(3, "%x")), true);
    // The group character is %, which LIKE would read as a wildcard. The backslash makes it a
    // plain character and the last % stands for the rest of the code; without the escape, %% would
    // match every code.
    EXPECT_EQ(std::get<QString>(g.values[0]), QString("\\%%"));
}

// Row 7 brings no code and is not a total row, so the request picks nothing and the list is empty
// without an error.
TEST_F(drilldownfixture, rowthatisneithercodenorsubtotallistsnothing) {
    const dd::request r = dd::monthly(1, 2005, 3, 1, summary(4, 7));
    EXPECT_EQ(r.what, dd::pick::none);
    EXPECT_TRUE(items(r).isEmpty());
    // Invalid dates given to the daily report must not pass for the unlimited period of the
    // customized report's column 5, or every entry on 1a would be listed.
    EXPECT_TRUE(items(dd::daily(9, QDate(), QDate(), coderow(3, "1a"))).isEmpty());
}

} // namespace
