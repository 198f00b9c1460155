/*
 * Repeat rules are tested through their preview text, which lists the dates a rule yields between
 * a start and an end day. One table covers fixed intervals and weekday sets, another the nth
 * weekday of a month, and both run without a database or clock.
 */
#include "calendar/repeatrule.h"

#include <gtest/gtest.h>

using namespace gildfern;
using calendar::repeatunit;

namespace {

QDate day(const char* ymd) {
    return QDate::fromString(QString::fromLatin1(ymd), Qt::ISODate);
}

// S and E both belong to the range. every is the number of periods left out between two dates: 0
// takes each one, and 2 with days steps three days, from 3-6 to 3-9.
struct intervalcase {
    const char *S, *E;
    int every;
    repeatunit unit;
    const char* preview;
};

// Months and years are counted from S, not from the date before, so 31 January gives 29 February
// and then 31 March again. For weekday sets the weeks run from Sunday to Saturday, starting with
// the week of the first date found. Leaving out every second week from Sunday 3-3 therefore gives
// 3-3 and 3-9, then 3-17 and 3-23.
const intervalcase intervalcases[] = {
    {"2024-03-05", "2024-03-26", 0, repeatunit::weeks, "3-5, 3-12, 3-19, 3-26"},
    {"2024-01-31", "2024-08-31", 0, repeatunit::months,
     "24-1-31, 24-2-29, 24-3-31, 24-4-30, 24-5-31, 24-6-30, 24-7-31, 24-8-31"},
    {"2024-02-29", "2028-12-31", 0, repeatunit::years, "24-2-29, 25-2-28, 26-2-28, 27-2-28, 28-2-29"},
    {"2024-03-04", "2024-03-31", 1, repeatunit::monwedfri, "3-4, 3-6, 3-8, 3-18, 3-20, 3-22"},
    {"2024-03-03", "2024-03-31", 0, repeatunit::satsun, "3-3, 3-9, 3-10, 3-16, 3-17, 3-23, 3-24, 3-30, 3-31"},
    {"2024-03-03", "2024-03-31", 1, repeatunit::satsun, "3-3, 3-9, 3-17, 3-23, 3-31"},
    {"2024-03-06", "2024-03-20", 2, repeatunit::days, "3-6, 3-9, 3-12, 3-15, 3-18"},
    {"2024-03-03", "2024-03-03", 0, repeatunit::monwedfri, ""}, // a Sunday: the first member lies after E
    {"2024-03-10", "2024-03-09", 0, repeatunit::days, ""},      // S after E
    // The weekday sets' first dates from each weekday (2024-03-03 is a Sunday).
    {"2024-03-09", "2024-03-12", 0, repeatunit::monwedfri, "3-11"},
    {"2024-03-03", "2024-03-08", 0, repeatunit::tuethu, "3-5, 3-7"},
    {"2024-03-08", "2024-03-14", 0, repeatunit::tuethu, "3-12, 3-14"},
    {"2024-03-09", "2024-03-12", 0, repeatunit::tuethu, "3-12"},
    {"2024-03-06", "2024-03-08", 0, repeatunit::tuethu, "3-7"},
    {"2024-03-07", "2024-03-19", 1, repeatunit::tuethu, "3-7, 3-19"},
    {"2024-03-09", "2024-03-19", 1, repeatunit::montofri, "3-11, 3-12, 3-13, 3-14, 3-15"},
    {"2024-03-03", "2024-03-05", 0, repeatunit::montofri, "3-4, 3-5"},
    {"2024-03-13", "2024-03-17", 0, repeatunit::satsun, "3-16, 3-17"},
    {"2024-03-05", "2024-04-20", 3, repeatunit::weeks, "3-5, 4-2"},
    {"2024-01-31", "2024-12-31", 1, repeatunit::months,
     "24-1-31, 24-3-31, 24-5-31, 24-7-31, 24-9-30, 24-11-30"},
    {"2024-12-31", "2025-12-31", 0, repeatunit::years, "24-12-31, 25-12-31"},
};

} // namespace

TEST(repeatrule, intervalrules) {
    // The previews are compared as std::string so that a failure prints readable text.
    for (const intervalcase& c : intervalcases)
        EXPECT_EQ(calendar::previewinterval(day(c.S), day(c.E), c.every, c.unit).toStdString(), c.preview)
            << c.S << " " << int(c.unit) << " every " << c.every;
}

TEST(repeatrule, monthstepsofthelist) {
    // The step comes from a position in the list, and the last two positions break the run of
    // index + 1.
    const int want[] = {1, 2, 3, 4, 6, 12}; // "6 month" steps six months
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(calendar::monthstep(i), want[i]);
}

// The occurrence counts from 0, the weekday from Sunday as 0, and step is a position in the month
// list above, so 4 means six months. S matters by its month: from 20 March the first Sunday, 3
// March, is still included. Occurrence 4 falls back to the last such weekday where there is no
// fifth, as on Friday 26 January 2024, whereas January 2025 has a fifth on the 31st.
TEST(repeatrule, weekdayofmonthrules) {
    const struct {
        const char *S, *E;
        int occurrence, weekday, step;
        const char* preview;
    } cases[] = {
        {"2024-03-20", "2024-05-31", 0, 0, 0, "24-3-3, 24-4-7, 24-5-5"}, // first date before S
        {"2024-01-10", "2024-12-31", 4, 5, 4, "24-1-26, 24-7-26"},       // "6 month"
        {"2024-01-10", "2025-12-31", 4, 5, 4, "24-1-26, 24-7-26, 25-1-31, 25-7-25"},
        {"2024-03-20", "2024-03-10", 1, 0, 0, "24-3-10"}, // E before S, in S's month: still previewed
        {"2024-03-20", "2024-02-28", 0, 0, 0, ""},        // E before S's month
        {"2024-03-01", "2024-06-30", 4, 5, 0,
         "24-3-29, 24-4-26, 24-5-31, 24-6-28"},                              // fifth when there is one
        {"2024-11-01", "2025-03-31", 3, 1, 1, "24-11-25, 25-1-27, 25-3-24"}, // December rolls over
        {"2024-01-01", "2026-12-31", 0, 1, 5, "24-1-1, 25-1-6, 26-1-5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            calendar::previewmonthweekday(day(c.S), day(c.E), c.occurrence, c.weekday, c.step).toStdString(),
            c.preview)
            << c.S;
}

TEST(repeatrule, adailyrulehasnolimit) {
    // Thirty years of 365 days are 10950, plus 8 leap days from 2000 to 2028, with both end days
    // counted.
    EXPECT_EQ(calendar::intervaldates(day("2000-01-01"), day("2029-12-31"), 0, repeatunit::days).size(),
              10958u);
}
