#include "calendar/daymemo.h"
#include "ledger/calbox.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "support/datafolder.h"

#include <gtest/gtest.h>

using namespace gildfern;
using ledger::calstep;

namespace {

QDate day(const char* ymd) {
    return QDate::fromString(QString::fromLatin1(ymd), Qt::ISODate);
}

struct memdayrow {
    const char* subname;
    const char* iday;
    const char* yundo;
    const char* phyung;
};

class calboxtest : public ::testing::Test {
  protected:
    testkit::datafolder folder;
    db::connection& master() { return md().masterconn; }
    void SetUp() override { folder.openmaster(); }
    void TearDown() override { clock::reset(); }

    // Rows are added in the order given, so later rows get higher keys (are newer).
    void add(std::initializer_list<memdayrow> rows, const char* yangum = "plus") {
        for (const memdayrow& r : rows)
            master().exec(QStringLiteral("INSERT INTO memday (subname, iday, yundo, yangum, phyung) "
                                         "VALUES (?, ?, ?, ?, ?)"),
                          r.subname, r.iday, r.yundo, yangum, r.phyung);
    }
    int diaryrows(const QDate& d) {
        return int(master().scalar(QStringLiteral("SELECT count(*) FROM diary WHERE inputday = ?"), d));
    }
    bool memoisnull(const QDate& d) {
        return master().scalar(QStringLiteral("SELECT Memo IS NULL FROM diary WHERE inputday = ?"), d) == 1;
    }
};

TEST_F(calboxtest, memdaylookupbydate) {
    add({{"Feb28", "0228", "rep", "pday"},
         {"FebEnd", "0231", "rep", "pday"},
         {"Leap", "0229", "rep", "pday"},
         {"AprEnd", "0431", "rep", "pday"},
         {"Apr30", "0430", "rep", "pday"},
         {"Jan31", "0131", "rep", "pday"},
         {"Only2023", "0615", "2023", "pday"},
         {"Always", "0615", "rep", "pday"},
         {"Mar10", "0310", "rep", "gong"}});
    add({{"Minus", "0615", "rep", "gong"}}, "minus"); // only "plus" rows count
    struct tcase {
        const char* date;
        const char* titles;
        bool holiday;
    } cases[] = {
        {"2023-02-28", "FebEnd,Feb28", false}, // last day: day 31 rows too, newest first
        {"2024-02-28", "Feb28", false},        // leap year: not the last day
        {"2024-02-29", "Leap,FebEnd", false},
        {"2021-04-30", "Apr30,AprEnd", false},
        {"2023-01-31", "Jan31", false},           // both conditions match: listed once
        {"2023-06-15", "Always,Only2023", false}, // no order asked: compared as a set
        {"2024-06-15", "Always", false},          // a year-specific row only in its year
        {"2024-03-10", "Mar10", true},            // "gong" makes a holiday (a Sunday too)
        {"2023-03-10", "Mar10", true},            // a Friday: holiday by "gong"
        {"2023-03-12", "", true},                 // any Sunday, without rows
        {"2023-03-11", "", false},                // a Saturday is a plain day
        {"2023-03-31", "", false},                // last day of a month without rows
    };
    for (const tcase& c : cases) {
        const calendar::memdays m = calendar::memdaylookup(master(), day(c.date));
        QStringList got = m.titles.split(u','), want = QString::fromLatin1(c.titles).split(u',');
        if (dates::lastday(day(c.date).year(), day(c.date).month()) != day(c.date)) {
            got.sort();
            want.sort();
        }
        EXPECT_EQ(got, want) << c.date;
        EXPECT_EQ(m.holiday, c.holiday) << c.date;
    }
}

TEST_F(calboxtest, lastrowreaddecidestheholiday) {
    // On the last day of a month rows come newest first, so the older row is read last.
    struct tcase {
        const char* older;
        const char* newer;
        bool holiday;
    } cases[] = {{"gong", "pday", true}, {"pday", "gong", false}};
    for (const tcase& c : cases) {
        master().exec(QStringLiteral("DELETE FROM memday"));
        add({{"Old", "0930", "rep", c.older}, {"New", "0931", "rep", c.newer}});
        const calendar::memdays m = calendar::memdaylookup(master(), day("2023-09-30")); // a Saturday
        EXPECT_EQ(m.titles, QStringLiteral("New,Old"));
        EXPECT_EQ(m.holiday, c.holiday) << c.older;
    }
    // The month calendar may ask for newest first on any day.
    add({{"A", "0915", "rep", "pday"}, {"B", "0915", "rep", "pday"}});
    EXPECT_EQ(calendar::memdaylookup(master(), day("2023-09-15"), true).titles, QStringLiteral("B,A"));
}

TEST_F(calboxtest, dayline) {
    EXPECT_EQ(ledger::dayline(day("2023-03-05"), QString()), QStringLiteral("  3/5 Sun  "));
    EXPECT_EQ(ledger::dayline(day("2023-12-25"), QStringLiteral("A,B")), QStringLiteral("  12/25 Mon  A,B"));
}

TEST_F(calboxtest, memoupsertkeepsonerowandstoresemptyasnull) {
    const QDate d = day("2024-05-01");
    EXPECT_EQ(calendar::daymemo(master(), d), QString());
    calendar::savedaymemo(master(), d, QString()); // tabbing through an empty box
    EXPECT_EQ(diaryrows(d), 1);
    EXPECT_TRUE(memoisnull(d));
    calendar::savedaymemo(master(), d, QStringLiteral("line 1\nline 2"));
    EXPECT_EQ(calendar::daymemo(master(), d), QStringLiteral("line 1\nline 2"));
    calendar::savedaymemo(master(), d, QStringLiteral("replaced"));
    EXPECT_EQ(calendar::daymemo(master(), d), QStringLiteral("replaced"));
    calendar::savedaymemo(master(), d, QStringLiteral("")); // cleared: the row stays, Null
    EXPECT_EQ(diaryrows(d), 1);
    EXPECT_TRUE(memoisnull(d));
    EXPECT_EQ(calendar::daymemo(master(), d), QString());
    EXPECT_EQ(diaryrows(day("2024-05-02")), 0); // other days untouched
}

TEST_F(calboxtest, steps) {
    clock::settoday(day("2024-07-09"));
    struct tcase {
        const char* from;
        calstep s;
        const char* to;
    } cases[] = {
        {"2023-01-31", calstep::nextmonth, "2023-02-28"},
        {"2024-01-31", calstep::nextmonth, "2024-02-29"},
        {"2023-03-30", calstep::nextmonth, "2023-04-30"},
        {"2023-03-05", calstep::nextmonth, "2023-04-05"},
        {"2023-12-31", calstep::nextmonth, "2024-01-31"},
        {"2023-03-31", calstep::previousmonth, "2023-02-28"},
        {"2024-01-15", calstep::previousmonth, "2023-12-15"},
        {"2023-12-31", calstep::nextday, "2024-01-01"},
        {"2024-03-01", calstep::previousday, "2024-02-29"},
        {"2020-02-02", calstep::today, "2024-07-09"},
    };
    for (const tcase& c : cases)
        EXPECT_EQ(ledger::stepday(day(c.from), c.s), day(c.to)) << c.from << " step " << int(c.s);
}

} // namespace
