/*
 * The month grid is tested from its dates to what a cell shows: which 42 days it covers, how the
 * month and year buttons move the shown date, which background a cell gets, and how titles, memo
 * and colours are read for a day. The date and colour tests pass in plain values or a fixed clock;
 * the last one alone opens a data folder.
 */
#include "calendar/monthview.h"
#include "platform/clock.h"
#include "support/datafolder.h"

#include <gtest/gtest.h>

using namespace gildfern;
using calendar::calmove;

namespace {

QDate day(const char* ymd) {
    return QDate::fromString(QString::fromLatin1(ymd), Qt::ISODate);
}

} // namespace

TEST(monthview, cellsstartonthesundayonorbeforethefirst) {
    // February 2015 begins on a Sunday and has 28 days: exactly rows 1-4, then 1-14 March.
    const auto feb = calendar::monthcells(day("2015-02-17"));
    EXPECT_EQ(feb[0], day("2015-02-01"));
    EXPECT_EQ(feb[27], day("2015-02-28"));
    EXPECT_EQ(feb[28], day("2015-03-01"));
    EXPECT_EQ(feb[41], day("2015-03-14"));
    // May 2024 begins on a Wednesday: the grid starts on Sunday 28 April.
    const auto may = calendar::monthcells(day("2024-05-31"));
    // 1 May is a Wednesday, three days after Sunday, and so sits at index 3.
    EXPECT_EQ(may[0], day("2024-04-28"));
    EXPECT_EQ(may[3], day("2024-05-01"));
    // Rows and columns count from 1: index 41 is row 41 / 7 + 1 = 6 and column 41 % 7 + 1 = 7, and
    // index 7 starts the second row.
    EXPECT_EQ(calendar::cellrow(41), 6);
    EXPECT_EQ(calendar::cellcol(41), 7);
    EXPECT_EQ(calendar::cellcol(7), 1);
}

TEST(monthview, moves) {
    // Today is fixed so that the move to today has a known answer; the reset at the end gives
    // later tests in this process the normal clock back.
    clock::settoday(day("2024-04-10"));
    // A move keeps the day of the month if the target month has it and otherwise takes that
    // month's last day. 31 January goes to 29 February in 2024 and to 28 February in 2003, not on
    // into March.
    const struct {
        const char* from;
        calmove m;
        const char* to;
    } cases[] = {
        {"2024-01-31", calmove::nextmonth, "2024-02-29"},
        {"2003-01-31", calmove::nextmonth, "2003-02-28"},
        {"2024-05-05", calmove::nextmonth, "2024-06-05"},
        {"2004-02-29", calmove::nextyear, "2005-02-28"},
        {"2024-12-15", calmove::previousyear, "2023-12-15"},
        {"2024-01-15", calmove::previousmonth, "2023-12-15"},
        {"2024-12-31", calmove::nextmonth, "2025-01-31"},
        {"2024-03-31", calmove::previousmonth, "2024-02-29"},
        {"1999-07-07", calmove::today, "2024-04-10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calendar::movedate(day(c.from), c.m), day(c.to)) << c.from << " " << int(c.m);
    clock::reset();
}

TEST(monthview, drawnbackcolours) {
    std::array<colour, 101> u{};
    // Each colour carries its index, so a wanted value of 1026 means u[26] was picked.
    for (int i = 0; i <= 100; ++i)
        u[i] = colour(1000 + i);
    const QDate shown = day("2024-03-15"), today = day("2024-03-20");
    // The month is decided first, then the holiday, then today. Today therefore has its own colour
    // only on a working day of the shown month; on a holiday it looks like other holidays.
    const struct {
        const char* d;
        bool holiday;
        std::optional<colour> want;
    } cases[] = {
        {"2024-03-19", false, std::nullopt}, // a plain day: the grid's colour
        {"2024-03-20", false, 1026},         // today
        {"2024-03-20", true, 1023},          // today on a holiday
        {"2024-03-17", true, 1023},          // a Sunday of the month
        {"2024-04-02", false, 1025},         // the next month
        {"2024-04-07", true, 1022},          // a Sunday of the next month
        {"2024-02-29", false, 1025},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calendar::drawnback(day(c.d), shown, today, c.holiday, u), c.want) << c.d;
    // Today's cell lying in the next month's part shows the other-month colour.
    EXPECT_EQ(calendar::drawnback(day("2024-04-02"), shown, day("2024-04-02"), false, u),
              std::optional<colour>(1025));
}

TEST(monthview, cellcontentandcolours) {
    testkit::datafolder folder;
    folder.openmaster();
    db::connection& master = md().masterconn;
    // April has no 31st, so the row dated 0431 counts for 30 April as well. The two rows differ in
    // their last column, which decides whether the day is a holiday.
    master.exec("INSERT INTO memday (subname, iday, yundo, yangum, phyung) VALUES "
                "('Old', '0431', 'rep', 'plus', 'gong'), ('New', '0430', 'rep', 'plus', 'pday')");
    master.exec("INSERT INTO diary (inputday, Memo) VALUES ('2024-04-30', 'a\r\nb'), ('2024-04-29', NULL)");
    // gul holds the background and gul2 the text colour; NULL in either means no colour of its
    // own.
    md().setupconn.exec("INSERT INTO dan2 (ilsi, gul, gul2) VALUES ('2024-04-30', 255, NULL)");

    const calendar::cellcontent c = calendar::readcell(master, day("2024-04-30"));
    EXPECT_EQ(c.titles, QString("New,Old"));
    EXPECT_TRUE(c.holiday); // the older row read last is "gong"
    EXPECT_EQ(c.text, QString("30\nNew,Old\na\nb") + QString(187, ' '));

    const calendar::cellcontent plain = calendar::readcell(master, day("2024-04-29"));
    // The title line stays even when it is empty, so the memo would begin on the third line; a
    // NULL memo adds nothing.
    EXPECT_EQ(plain.text, QString("29\n\n") + QString(187, ' '));
    EXPECT_FALSE(plain.holiday);

    const calendar::daycolours k = calendar::readdaycolours(md().setupconn, day("2024-04-30"));
    // found tells a stored row with an unset colour from a day that has no row.
    EXPECT_TRUE(k.found);
    EXPECT_EQ(k.back, std::optional<colour>(255));
    EXPECT_FALSE(k.fore);
    EXPECT_FALSE(calendar::readdaycolours(md().setupconn, day("2024-04-29")).found);
}
