/*
 * Pins the rule for when a recurring entry is due, first as plain date arithmetic and then against
 * a book. spanof cuts a rule's dates off at a given today, autoduecount counts the due dates in
 * that span, and isautodue tells whether a rule has fewer entries in myautode than due dates.
 * Today is an argument throughout, so no result hangs on the system clock.
 */
#include "recurring/duerule.h"
#include "rulebook.h"

using namespace gildfern;
using testkit::rulebook;

namespace {

QDate d(const char* ymd) {
    return rulebook::d(ymd);
}

// Each month is clamped on its own: day 30 gives February 29 and then March 30 again.
TEST(duerule, duedateclampstothemonthsend) {
    const struct {
        int year, month, autoday;
        const char* want;
    } cases[] = {
        {2024, 2, 31, "2024-02-29"}, {2023, 2, 31, "2023-02-28"}, {2024, 4, 31, "2024-04-30"},
        {2024, 5, 31, "2024-05-31"}, {2024, 2, 30, "2024-02-29"}, {2024, 3, 30, "2024-03-30"},
        {2024, 12, 1, "2024-12-01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recurring::duedate(c.year, c.month, c.autoday), d(c.want)) << c.year << "-" << c.month;
}

TEST(duerule, duecountwithaninjectedtoday) {
    const struct {
        int autoday, inputtype;
        const char *stday, *endday, *today;
        int want; // a count of zero or less is written as 0 here
    } cases[] = {
        {31, 0, "2024-01-31", "", "2024-03-30", 2}, // the start day counts, March is ahead
        {31, 0, "2024-01-31", "", "2024-03-31", 3}, // today counts
        {10, 0, "2024-01-15", "", "2024-01-20", 0}, // the only due date is before the start
        {10, 0, "2024-01-05", "", "2024-01-09", 0},           {10, 0, "2024-01-05", "", "2024-01-10", 1},
        {20, 1, "2023-12-01", "2024-02-15", "2024-06-01", 2}, // the end date ends the span
        {31, 1, "2024-01-15", "2024-12-31", "2024-04-10", 3}, // an end date after today: up to today
        {20, 0, "2023-12-01", "2024-02-15", "2024-04-10", 4}, // no end date: the stored one is ignored
        {10, 0, "2024-05-01", "", "2024-04-10", 0},           // starts later
        {30, 0, "2024-02-01", "", "2024-03-30", 2},           // 2024-02-29 and 2024-03-30
        {31, 0, "2023-12-01", "", "2024-01-31", 2},           // across the year
        {31, 0, "2024-01-15", "", "2024-04-10", 3},
    };
    for (const auto& c : cases) {
        recurring::rule r;
        r.num = 1;
        r.autoday = c.autoday;
        r.inputtype = c.inputtype;
        r.stday = d(c.stday);
        r.endday = c.endday[0] ? d(c.endday) : QDate();
        // The span ends at today, or at an earlier end date if inputtype is 1. Day 20 from
        // 2023-12-01 with inputtype 0 passes the stored 2024-02-15 and is due on Dec 20, Jan 20,
        // Feb 20 and Mar 20: 4.
        const recurring::span s = recurring::spanof(r, d(c.today));
        EXPECT_EQ(std::max(0, recurring::autoduecount(s, c.autoday)), c.want)
            << c.autoday << " " << c.stday << " " << c.endday << " on " << c.today;
    }
}

TEST(duerule, aspanthatendsbeforeitstartsisneverdue) {
    recurring::rule r;
    r.autoday = 10;
    r.stday = d("2024-06-05");
    // Only zero or less is promised, so a caller that adds up counts must clamp each first.
    EXPECT_LE(recurring::autoduecount(recurring::spanof(r, d("2024-03-01")), 10), 0);
}

struct checkcase {
    const char* what;
    void (*setup)(rulebook&);
    bool want;
};

const checkcase checks[] = {
    {"no rules", [](rulebook&) {}, false},
    {"three months missing", [](rulebook& b) { b.addrule(31, "2024-01-15"); }, true},
    {"every month made",
     [](rulebook& b) {
         const auto n = b.addrule(31, "2024-01-15");
         for (const char* day : {"2024-01-31", "2024-02-29", "2024-03-31"})
             b.made(n, day);
     },
     false},
    {"its code lost its sub list", [](rulebook& b) { b.addrule(31, "2024-01-15", "", "1z"); }, false},
    {"two entries in one month, none in another",
     [](rulebook& b) {
         // Totals are compared, not months: Jan 31, Feb 29 and Mar 31 are due, and three entries
         // match that 3 although January has none.
         const auto n = b.addrule(31, "2024-01-15");
         b.made(n, "2024-02-01");
         b.made(n, "2024-02-20");
         b.made(n, "2024-03-31");
     },
     false},
    {"entries before the start and after the end do not count",
     [](rulebook& b) {
         // Due are Dec 20 and Jan 20. Counting the two outside entries would give 2 of 2 and hide
         // both gaps.
         const auto n = b.addrule(20, "2023-12-01", "2024-02-15");
         b.made(n, "2023-11-20");
         b.made(n, "2024-02-20");
     },
     true},
    {"one short rule among done ones",
     [](rulebook& b) {
         const auto n = b.addrule(5, "2024-04-01");
         b.made(n, "2024-04-05");
         b.addrule(1, "2024-04-01", "", "0a");
     },
     true},
    {"starts later", [](rulebook& b) { b.addrule(1, "2024-05-01"); }, false},
};

} // namespace

TEST_F(rulebook, isautoduecomparesthecounts) {
    for (const checkcase& c : checks) {
        SCOPED_TRACE(c.what);
        // The cases share one book, so rules left by one would be judged with the next.
        book().exec("DELETE FROM myautoin");
        book().exec("DELETE FROM myautode");
        c.setup(*this);
        EXPECT_EQ(recurring::isautodue(book(), d("2024-04-10")), c.want);
    }
}

TEST_F(rulebook, aruleswithoutastartdatefailsthecheck) {
    const auto n = addrule(5, "2024-01-01");
    // An unreadable start date must raise badrule, not pass as "nothing due".
    book().exec("UPDATE myautoin SET stday = 'soon' WHERE num = ?", n);
    EXPECT_THROW(recurring::isautodue(book(), d("2024-04-10")), recurring::badrule);
}
