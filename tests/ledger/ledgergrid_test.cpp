#include "app/keptsums.h"
#include "ledger/ledgergrid.h"
#include "ledger/mainoptions.h"
#include "support/datafolder.h"

#include <gtest/gtest.h>
#include <map>

using namespace gildfern;

namespace {

struct ledgerfixture : ::testing::Test {
    testkit::datafolder data;
    db::connection& book() { return md().jangbuconn; }

    void SetUp() override {
        data.openall();
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('1a', 'Food')");
    }
    void add(const char* day, const char* item, std::optional<money> suip, std::optional<money> jichul,
             const char* code) {
        book().exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)",
                    QDate::fromString(day, Qt::ISODate), item, suip, jichul, code);
    }
    void income(const char* day, std::int64_t v, const char* code = "0a") {
        add(day, "in", money::fromwhole(v), std::nullopt, code);
    }
    void expense(const char* day, std::int64_t v, const char* code = "1a") {
        add(day, "out", std::nullopt, money::fromwhole(v), code);
    }
    std::vector<ledger::row> rows(const char* from, bool newestfirst) {
        const QDate d = QDate::fromString(from, Qt::ISODate);
        return ledger::readrows(book(), d, ledger::readtotals(book(), d).balance(), newestfirst);
    }
    static QStringList column(const std::vector<ledger::row>& rows, int col,
                              const QString& fmt = ledger::wholepattern) {
        QStringList l;
        for (size_t i = 0; i < rows.size(); ++i)
            l << ledger::celltexts(rows[i], int(i) + 1, fmt)[col];
        return l;
    }
};

} // namespace

// Income 1000 and expense 300 in all; from the start date on: expense 50 (newest), income 200,
// expense 50.
TEST_F(ledgerfixture, runningbalanceinbothorders) {
    income("2000-01-01", 800);
    expense("2000-01-02", 200);
    expense("2000-05-01", 50);
    income("2000-05-02", 200);
    expense("2000-05-03", 50);
    EXPECT_EQ(column(rows("2000-05-01", true), 5), QStringList({"700", "750", "550"}));
    const auto oldest = rows("2000-05-01", false);
    EXPECT_EQ(column(oldest, 5), QStringList({"550", "750", "700"}));
    EXPECT_EQ(column(oldest, 0), QStringList({"1", "2", "3"}));
    EXPECT_EQ(column(oldest, 1), QStringList({"2000-05-01", "2000-05-02", "2000-05-03"}));
    EXPECT_EQ(oldest[0].date(), QDate(2000, 5, 1));
}

// The balance is worked from the stored amounts, not from the rounded texts shown.
TEST_F(ledgerfixture, balancekeepsexactamounts) {
    add("2000-01-01", "a", money::parse("10.4"), std::nullopt, "0a");
    add("2000-01-02", "b", money::parse("10.4"), std::nullopt, "0a");
    const auto r = rows("2000-01-01", true);
    EXPECT_EQ(column(r, 3), QStringList({"10", "10"}));
    EXPECT_EQ(column(r, 5), QStringList({"21", "10"}));
    EXPECT_EQ(column(r, 5, ledger::pointpattern), QStringList({"20.80", "10.40"}));
}

TEST_F(ledgerfixture, datebandsandsamedayorder) {
    expense("2000-05-01", 1);
    expense("2000-05-02", 2);
    expense("2000-05-03", 3);
    expense("2000-05-03", 4); // added later: the newer of the day
    const auto newest = rows("2000-01-01", true);
    EXPECT_EQ(column(newest, 4), QStringList({"4", "3", "2", "1"}));
    EXPECT_EQ(column(newest, 5), QStringList({"-10", "-6", "-3", "-1"}));
    std::vector<bool> bands;
    for (const auto& r : newest)
        bands.push_back(r.band);
    EXPECT_EQ(bands, std::vector<bool>({false, false, true, false}));
    const auto oldest = rows("2000-01-01", false);
    EXPECT_EQ(column(oldest, 4), QStringList({"1", "2", "3", "4"}));
    EXPECT_TRUE(oldest[1].band);
    EXPECT_FALSE(oldest[2].band);
}

// An entry whose code has no sub list is listed with an empty name and counts in every balance.
TEST_F(ledgerfixture, entrywithoutsublistislisted) {
    income("2000-01-01", 100);
    expense("2000-01-02", 30, "9z");
    expense("2000-01-03", 20);
    const auto r = rows("2000-01-01", true);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(column(r, 6), QStringList({"Food", "", "Salary"}));
    EXPECT_EQ(column(r, 5), QStringList({"50", "70", "100"}));
}

// Sub list names are found as SQL finds a code: letters in any case, the first named row of a
// code, none for a missing code, a code without a name or an entry without a code.
TEST_F(ledgerfixture, sublistnamesasthecodelookupfindsthem) {
    book().exec("INSERT INTO codesub (code, CodeName) VALUES ('2b', NULL), ('2B', 'Rent'), ('2b', 'Lease'), "
                "('3c', NULL), ('', 'Blank')");
    for (const char* code : {"0a", "0A", "1a", "2b", "2B", "3c", "3C", "9z"})
        expense("2000-01-01", 1, code);
    book().exec("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2000-01-02', 'blank', 1, ''), "
                "('2000-01-02', 'none', 1, NULL)");
    std::map<std::int64_t, QString> want;
    db::statement s = book().query(
        "SELECT A.idx, (SELECT B.CodeName FROM codesub AS B WHERE B.code = A.code AND B.CodeName IS NOT NULL "
        "LIMIT 1) FROM nayegtable AS A");
    while (s.next())
        want[s.integer(0)] = s.text(1);
    const auto r = rows("2000-01-01", false);
    ASSERT_EQ(r.size(), want.size());
    for (const ledger::row& e : r)
        EXPECT_EQ(e.codename, want[e.idx]) << e.idx;
    EXPECT_EQ(column(r, 6),
              QStringList({"Salary", "Salary", "Food", "Rent", "Rent", "", "", "", "Blank", ""}));
}

TEST_F(ledgerfixture, totalscoverthewholebookandthemonth) {
    income("2000-11-30", 1);
    income("2000-12-01", 10);
    expense("2000-12-31", 100);
    income("2001-01-01", 1000);
    const QDate from(2000, 12, 15);
    const auto t = ledger::readtotals(book(), from);
    EXPECT_EQ(t.monthincome, money::fromwhole(10));
    EXPECT_EQ(t.monthexpense, money::fromwhole(100));
    EXPECT_EQ(t.balance(), money::fromwhole(911));
    EXPECT_EQ(ledger::monthcaption(from), "This Month(Dec 2000) ");
    EXPECT_EQ(rows("2000-12-15", true).size(), 2u); // no upper date
    const auto empty = ledger::readtotals(book(), QDate(1999, 1, 1));
    EXPECT_EQ(empty.monthincome, money());
}

// The last month the program accepts: its end is no date, yet the month's totals hold every day
// of it, kept or summed from the items.
TEST_F(ledgerfixture, totalsofdecember9999) {
    income("9999-11-30", 1);
    income("9999-12-01", 10);
    expense("9999-12-31", 100);
    book().exec(
        "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('9999-12-31 23:59', 'late', ?, '0a')",
        money::fromwhole(1000));
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "kept sums" : "summed from the items");
        if (!kept)
            book().script(QStringLiteral("DROP TRIGGER nayegtable_sumadd; DROP TRIGGER nayegtable_sumdel; "
                                         "DROP TRIGGER nayegtable_sumupd; DROP TABLE nayegdaysum; "
                                         "DROP TABLE nayegbooksum;"));
        ASSERT_EQ(booktotals::haskeptsums(book()), kept);
        const auto t = ledger::readtotals(book(), QDate(9999, 12, 15));
        EXPECT_EQ(t.monthincome, money::fromwhole(1010));
        EXPECT_EQ(t.monthexpense, money::fromwhole(100));
        EXPECT_EQ(t.balance(), money::fromwhole(911));
        const auto november = ledger::readtotals(book(), QDate(9999, 11, 1));
        EXPECT_EQ(november.monthincome, money::fromwhole(1));
    }
}

TEST_F(ledgerfixture, statusbarsumsoneday) {
    income("2000-05-03", 1500);
    expense("2000-05-03", 20);
    expense("2000-05-03", 5, "9z"); // listed or not, every entry of the day counts
    expense("2000-05-04", 7);
    const QDate d(2000, 5, 3);
    EXPECT_EQ(ledger::sbartext(d, ledger::readdaysums(book(), d), ledger::wholepattern),
              "         2000-05-03      Income : 1,500     Expense : 25");
    EXPECT_EQ(ledger::sbartext(QDate(2000, 1, 1), ledger::readdaysums(book(), QDate(2000, 1, 1)),
                               ledger::pointpattern),
              "         2000-01-01      Income : 0.00     Expense : 0.00");
}

// The names a list was read with are the book's while every code's first named row is as read:
// each way another program may change them is told, and what leaves them as read is not.
TEST_F(ledgerfixture, subnamesasreadfollowtheirtable) {
    book().exec("INSERT INTO codesub (code, CodeName) VALUES ('2a', 'Rent'), ('2A', 'Later row of 2a')");
    const ledger::subnames read = ledger::readsubnames(book());
    struct change {
        const char* sql;
        bool same;
    };
    const change changes[] = {
        {"UPDATE codesub SET CodeName = 'Salary' WHERE code = '0a'", true}, // written as it was
        {"UPDATE codesub SET CodeName = 'Wages' WHERE code = '0a'", false}, // renamed
        {"UPDATE codesub SET CodeName = 'Other' WHERE CodeName = 'Later row of 2a'",
         true},                                                                // a later row of a code
        {"INSERT INTO codesub (code, CodeName) VALUES ('3a', 'Fuel')", false}, // a code added
        {"DELETE FROM codesub WHERE code = '1a'", false},                      // a code removed
        {"INSERT INTO codesub (code, CodeName) VALUES ('4a', NULL)", true},    // a row without a name
        {"UPDATE codesub SET code = '9z' WHERE code = '2a'", false},           // its first row moved away
    };
    for (const change& c : changes) {
        book().exec("SAVEPOINT trial");
        book().exec(c.sql);
        EXPECT_EQ(ledger::samesubnames(book(), read), c.same) << c.sql;
        EXPECT_EQ(ledger::readsubnames(book()).names == read.names, c.same) << c.sql;
        book().exec("ROLLBACK TO trial");
        book().exec("RELEASE trial");
    }
}
