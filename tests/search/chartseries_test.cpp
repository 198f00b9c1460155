/*
 * Checks the sums, titles and row labels of the yearly and daily charts against a small ledger
 * that the fixture writes before each of its tests, and the list of chart types against fixed
 * values. A build holds its series and one list of sums for each; seriesentries and viewof then
 * work from that build without the connection. The position given to viewof is the index in
 * seriesentries: 0 for all series, 1 for the first one.
 */
#include "search/chartseries.h"
#include "support/datafolder.h"

#include <gtest/gtest.h>

using namespace gildfern;
using search::chartview;

namespace {

money m(int v) {
    return money::fromwhole(v);
}

struct chartfixture : ::testing::Test {
    testkit::datafolder data;
    db::connection& book() { return md().jangbuconn; }

    void SetUp() override {
        data.openall();
        book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('0', 'Income'), ('1', 'Food'), "
                    "('2', 'Car'), ('3', NULL)");
        // 2a is the sole sub list of group 2 and has no name, so group 2 is a series of the yearly
        // chart while its own sub list chart has none.
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('1a', 'Lunch'), "
                    "('1b', 'Dinner'), ('1c', NULL), ('2a', NULL)");
        // The dates sit on both edges of 2024: 31 December 2024 counts, 31 December 2023 and 1
        // January 2025 do not, and their 999 would stand out in a sum.
        add("2024-01-15", 100, 0, "0a");
        add("2024-12-31", 50, 0, "0b");  // income without a sub list row: in the group only
        add("2025-01-01", 999, 0, "0a"); // the next year
        add("2023-12-31", 0, 999, "1a"); // the year before
        add("2024-02-01", 0, 20, "1a");
        add("2024-02-29", 0, 30, "1a");
        add("2024-02-29", 0, 4, "1A"); // codes compare without case
        add("2024-02-10", 0, 7, "1c"); // an unnamed sub list: in the group only
        add("2024-03-01", 0, 1, "1b");
        add("2024-05-05", 0, 8, "2a");
        add("2024-05-05", 0, 5, "3a"); // an unnamed group is no series
    }
    // A zero amount is passed as an empty optional and not as 0, so a row has a value on one side
    // only.
    void add(const char* day, int suip, int jichul, const char* code) {
        book().exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, 'x', ?, ?, ?)",
                    QDate::fromString(day, Qt::ISODate), suip ? std::optional<money>(m(suip)) : std::nullopt,
                    jichul ? std::optional<money>(m(jichul)) : std::nullopt, code);
    }
};

// Every non-zero cell of a build as "series row=value", rows from 1.
QStringList cells(const search::chartbuild& b) {
    // Goes series by series, then by row, and the expected lists must follow that order. A series
    // with nothing but zeros leaves no trace here and has to be caught through seriesentries.
    QStringList l;
    for (std::size_t s = 0; s < b.values.size(); ++s) {
        EXPECT_EQ(int(b.values[s].size()), b.rows());
        for (std::size_t r = 0; r < b.values[s].size(); ++r)
            if (!b.values[s][r].iszero())
                l << QString("%1 %2=%3").arg(b.series[s].code).arg(r + 1).arg(b.values[s][r].plain());
    }
    return l;
}

} // namespace

// Food in February 2024 is 20 + 30 + 4 + 7 = 61 for the group but 54 for sub list 1a, since the 7
// on the unnamed 1c counts in the group only. By day, the 30 and the 4 of the 29th add up to 34.
TEST_F(chartfixture, seriesfigures) {
    const struct {
        const char* name;
        search::chartbuild b;
        QStringList entries;
        QStringList want;
    } cases[] = {
        {"groups by month",
         search::biggraph(book(), 2024),
         {"View all", "(0) Income", "(1) Food", "(2) Car"},
         {"0 1=100", "0 12=50", "1 2=61", "1 3=1", "2 5=8"}},
        {"sub lists by month",
         search::smallgraph(book(), 2024, "1"),
         {"View all", "(1a) Lunch", "(1b) Dinner"},
         {"1a 2=54", "1b 3=1"}},
        {"income sub lists sum income",
         search::smallgraph(book(), 2024, "0"),
         {"View all", "(0a) Salary"},
         {"0a 1=100"}},
        {"groups by day of a leap February",
         search::daybiggraph(book(), 2024, 2),
         {"View all", "(0) Income", "(1) Food", "(2) Car"},
         {"1 1=20", "1 10=7", "1 29=34"}},
        {"sub lists by day",
         search::daysmallgraph(book(), 2024, 2, "1"),
         {"View all", "(1a) Lunch", "(1b) Dinner"},
         {"1a 1=20", "1a 29=34"}},
        {"a group without named sub lists", search::smallgraph(book(), 2024, "2"), {"View all"}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(search::seriesentries(c.b), c.entries) << c.name;
        EXPECT_EQ(cells(c.b), c.want) << c.name;
    }
}

// The number of rows comes from the calendar, not from the entries: the ledger has none in
// February 2023 and there are still 28 rows.
TEST_F(chartfixture, rowsbyperiod) {
    const struct {
        int year, month, days;
    } cases[] = {{2024, 2, 29}, {2023, 2, 28}, {2024, 4, 30}, {2024, 12, 31}};
    for (const auto& c : cases) {
        EXPECT_EQ(search::daysin(c.year, c.month), c.days);
        const auto b = search::daybiggraph(book(), c.year, c.month);
        EXPECT_EQ(b.rows(), c.days);
        EXPECT_EQ(search::viewof(b, 0).rowlabels.size(), c.days);
        EXPECT_EQ(search::viewof(b, 0).rowlabels.back(), QString::number(c.days));
    }
    EXPECT_EQ(search::biggraph(book(), 2024).rows(), 12);
}

TEST_F(chartfixture, viewsoftitlesseriesandrows) {
    const auto months = search::biggraph(book(), 2024);
    const chartview all = search::viewof(months, 0);
    EXPECT_EQ(all.title, QString("2024 Analyze Sub List"));
    ASSERT_EQ(all.series.size(), 3u);
    EXPECT_EQ(all.series[1].label, QString("(1) Food"));
    EXPECT_EQ(all.rowlabels.front(), QString("1  Mon"));
    EXPECT_EQ(all.rowlabels.back(), QString("12  Mon"));

    const chartview one = search::viewof(months, 2);
    EXPECT_EQ(one.title, QString("Analyze 2024 (1) Food"));
    ASSERT_EQ(one.series.size(), 1u);
    // Values count from 0, so index 1 is February, and index 28 of a daily view is the 29th.
    EXPECT_EQ(one.series[0].values[1], m(61));

    const auto days = search::daysmallgraph(book(), 2024, 2, "1");
    EXPECT_EQ(search::viewof(days, 0).title, QString("Analyze 2024 2"));
    EXPECT_EQ(search::viewof(days, 1).title, QString("Analyze 2024 2"));
    EXPECT_EQ(search::viewof(days, 1).series[0].values[28], m(34));

    // No named sub list: the view has no series and nothing fails.
    EXPECT_TRUE(search::viewof(search::smallgraph(book(), 2024, "2"), 0).series.empty());
}

// An entry's place and its charttype are separate numbers: entry 5 carries 14 and entry 6 carries
// 0, so a choice made by place has to go through the list to reach its type.
TEST(charttypes, elevenentriesintheirorder) {
    const auto& t = search::graphtypes();
    ASSERT_EQ(t.size(), 11u);
    const int types[] = {3, 1, 5, 7, 9, 14, 0, 2, 4, 6, 8};
    for (std::size_t i = 0; i < t.size(); ++i)
        EXPECT_EQ(t[i].charttype, types[i]) << i;
    EXPECT_EQ(t[5].text, QString("2D Pie Chart"));
    EXPECT_EQ(t[10].text, QString("3D Combination Chart"));
    EXPECT_EQ(t[6].family, search::chartfamily::bar);
    EXPECT_TRUE(t[6].threed);
}
