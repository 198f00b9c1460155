/*
 * Checks which dates recurring rules put in the lists: duelist gives the months still to be
 * entered up to and including today, laterthismonth what falls due in the rest of the month, and
 * monthentries what was already entered in one calendar month. It also checks how rows and totals
 * become cells. Rules come from addrule and entries from made, both in the fixture's account book,
 * and today is passed in as an argument, so results do not depend on the clock.
 */
#include "recurring/duelist.h"
#include "rulebook.h"

using namespace gildfern;
using testkit::rulebook;

namespace {

const QString wholes = QStringLiteral("###,###,###,##0");
const QString points = QStringLiteral("###,###,###,##0.00");

// setup is a plain function pointer, so the lambdas cannot capture anything and get the fixture as
// their argument.
struct listcase {
    const char* what;
    const char* today;
    void (*setup)(rulebook&);
    std::vector<const char*> want; // the listed due dates, in list order
};

// A due day past the end of a month moves to its last day: day 31 from 15 January 2024 gives 31
// January, 29 February and 31 March. On 10 April the list stops there, since 30 April is still
// ahead.
const listcase lists[] = {
    {"missed months are caught up",
     "2024-04-10",
     [](rulebook& b) { b.addrule(31, "2024-01-15"); },
     {"2024-01-31", "2024-02-29", "2024-03-31"}},
    {"the start month is skipped when its due date is before the start",
     "2024-05-12",
     [](rulebook& b) { b.addrule(10, "2024-03-20"); },
     {"2024-04-10", "2024-05-10"}},
    {"a rule starting on its due day",
     "2024-04-09",
     [](rulebook& b) { b.addrule(10, "2024-03-10"); },
     {"2024-03-10"}},
    {"an entry before the start does not do the first month",
     "2024-04-10",
     [](rulebook& b) { b.made(b.addrule(15, "2024-03-10"), "2024-03-05"); },
     {"2024-03-15"}},
    {"any day of a month does that month",
     "2024-03-10",
     [](rulebook& b) { b.made(b.addrule(5, "2024-01-01"), "2024-02-03"); },
     {"2024-01-05", "2024-03-05"}},
    {"a rule that is not short is not walked",
     "2024-03-10",
     [](rulebook& b) {
         // Three months are due by 10 March and three entries exist, so the rule counts as
         // complete although January has none and February two. With the single February entry of
         // the case above, January and March are listed.
         const auto n = b.addrule(5, "2024-01-01");
         b.made(n, "2024-02-03");
         b.made(n, "2024-02-04");
         b.made(n, "2024-03-05");
     },
     {}},
    {"the end date ends the list",
     "2024-04-10",
     [](rulebook& b) { b.addrule(20, "2023-12-01", "2024-02-15"); },
     {"2023-12-20", "2024-01-20"}},
    {"no end date: the stored one is ignored",
     "2024-04-10",
     [](rulebook& b) {
         // The end date stays in the row, but InputType 0 switches it off: February and March are
         // listed here, while the case before stops at 20 January.
         const auto n = b.addrule(20, "2023-12-01", "2024-02-15");
         b.book().exec("UPDATE myautoin SET InputType = 0 WHERE num = ?", n);
     },
     {"2023-12-20", "2024-01-20", "2024-02-20", "2024-03-20"}},
    {"a future start lists nothing", "2024-04-10", [](rulebook& b) { b.addrule(5, "2024-05-01"); }, {}},
    {"this month's due date still ahead lists nothing",
     "2024-04-10",
     [](rulebook& b) { b.addrule(20, "2024-04-01"); },
     {}},
    {"across the year",
     "2024-01-31",
     [](rulebook& b) { b.addrule(31, "2023-12-01"); },
     {"2023-12-31", "2024-01-31"}},
    {"rules by day of month, each with its months",
     "2024-04-20",
     [](rulebook& b) {
         // Added in the order 10, 5 but listed as 5, 10. The day of the month sorts before the
         // date, so 2024-04-05 comes ahead of 2024-03-10.
         b.addrule(10, "2024-03-01");
         b.addrule(5, "2024-03-01", "", "0a", "100");
     },
     {"2024-03-05", "2024-04-05", "2024-03-10", "2024-04-10"}},
    {"December 9999 done on its last day is not listed again",
     "9999-12-31",
     [](rulebook& b) { b.made(b.addrule(31, "9999-10-01"), "9999-12-31"); },
     {"9999-10-31", "9999-11-30"}},
    {"every month up to December 9999",
     "9999-12-31",
     [](rulebook& b) { b.made(b.addrule(15, "9999-10-01"), "9999-11-02"); },
     {"9999-10-15", "9999-12-15"}},
    {"a code without a sub list is never listed",
     "2024-04-10",
     [](rulebook& b) { b.addrule(5, "2024-01-01", "", "1z"); },
     {}},
};

} // namespace

TEST_F(rulebook, duelistrows) {
    for (const listcase& c : lists) {
        SCOPED_TRACE(c.what);
        // All cases share one book, so rules left from the case before would be listed too.
        book().exec("DELETE FROM myautoin");
        book().exec("DELETE FROM myautode");
        c.setup(*this);
        QStringList got, want;
        for (const recurring::listentry& e : recurring::duelist(book(), d(c.today)))
            got << dates::ymd(e.day);
        for (const char* w : c.want)
            want << QString::fromLatin1(w);
        // Joined into one string, so that order and number are compared together and a failure
        // prints both lists whole.
        EXPECT_EQ(got.join(' ').toStdString(), want.join(' ').toStdString());
    }
}

TEST_F(rulebook, duelistcellsandtotals) {
    addrule(31, "2024-01-15", "", "1a", "12.75", "Monthly rent", QStringLiteral("first\r\nsecond\nthird"));
    addrule(31, "2024-03-01", "", "0a", "1.4", "Interest");
    const auto due = recurring::duelist(book(), d("2024-04-10"));
    ASSERT_EQ(due.size(), 4u);
    // Code 1a puts the amount in the fifth cell, 0a in the fourth, and the other one stays blank.
    // Each carriage return and each line feed becomes a space, hence two spaces after "first" and
    // one after "second".
    EXPECT_EQ(recurring::listcells(due[0], 1, wholes),
              QStringList({"1", "2024-01-31", "Monthly rent", "", "13", "Rent", "first  second third"}));
    EXPECT_EQ(recurring::listcells(due[3], 4, points),
              QStringList({"4", "2024-03-31", "Interest", "1.40", "", "Salary", ""}));
    // The entry carries the stored amount, whatever the pattern shows.
    EXPECT_EQ(due[0].jichul, money::parse("12.75"));
    // Totals add the stored amounts: 3 x 12.75 and 1.4.
    const recurring::sums s = recurring::totalof(due);
    // Seven cells with the label at index 2. Adding the rounded 13s would give 39 instead of
    // 38.25.
    EXPECT_EQ(recurring::totalcells(s, 7, 2, points),
              QStringList({"", "", "Total amount", "1.40", "38.25", "", ""}));
    // Empty sums show zeros, where a row leaves its unused amount blank.
    EXPECT_EQ(recurring::totalcells(recurring::sums{}, 7, 2, wholes),
              QStringList({"", "", "Total amount", "0", "0", "", ""}));
}

TEST_F(rulebook, laterthismonth) {
    // Only days after today count, so a rule due today is left out. Start and end are compared
    // with today and not with the due day: an end on 20 April still lists 25 April when today is
    // the 15th, and a start on 20 April lists nothing.
    const struct {
        const char* what;
        const char* today;
        int autoday;
        const char *stday, *endday, *code;
        const char* want; // the listed due date, or nullptr
    } cases[] = {
        {"day 31 in a 30-day month", "2024-04-15", 31, "2024-01-01", "", "1a", "2024-04-30"},
        {"on the month's last day", "2024-04-30", 31, "2024-01-01", "", "1a", nullptr},
        {"due today", "2024-04-15", 15, "2024-01-01", "", "1a", nullptr},
        {"ends between today and its day", "2024-04-15", 25, "2024-01-01", "2024-04-20", "1a", "2024-04-25"},
        {"ended before today", "2024-04-15", 25, "2024-01-01", "2024-04-14", "1a", nullptr},
        {"starts after today", "2024-04-15", 25, "2024-04-20", "", "1a", nullptr},
        {"no sub list", "2024-04-15", 25, "2024-01-01", "", "1z", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        book().exec("DELETE FROM myautoin");
        addrule(c.autoday, c.stday, c.endday, c.code);
        const auto later = recurring::laterthismonth(book(), d(c.today));
        if (!c.want) {
            EXPECT_TRUE(later.empty());
            continue;
        }
        // Has to stop the test when the list is empty, because the next lines read its first
        // element.
        ASSERT_EQ(later.size(), 1u);
        EXPECT_EQ(later[0].day, d(c.want));
        EXPECT_EQ(later[0].item, QStringLiteral("Monthly rent"));
    }
}

// A rule set to end whose end date is missing runs without end in both grids of the due window.
TEST_F(rulebook, missingenddateinbothgrids) {
    const std::int64_t num = addrule(25, "2024-02-01", "2024-12-31");
    // Only the date is removed; the rule stays set to end, unlike the InputType 0 case in the
    // table above.
    book().exec("UPDATE myautoin SET endday = NULL WHERE num = ?", num);
    const QDate today = d("2024-04-15");
    QStringList due;
    for (const recurring::listentry& e : recurring::duelist(book(), today))
        due << dates::ymd(e.day);
    // 25 April is after today, so it is missing here and turns up in laterthismonth below: the two
    // grids meet at today without sharing a date.
    EXPECT_EQ(due.join(' ').toStdString(), "2024-02-25 2024-03-25");
    const auto later = recurring::laterthismonth(book(), today);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].day, d("2024-04-25"));
}

TEST_F(rulebook, monthviewlistsonecalendarmonth) {
    const auto n = addrule(1, "2023-01-01");
    // The days sit on both edges of the months asked for, such as 29 February, 1 and 31 March and
    // 1 April. 31 March is entered before 1 March, so the expected order also shows that the
    // result is sorted by date.
    for (const char* day : {"2024-03-31", "2024-03-01", "2024-04-01", "2024-02-29", "2023-12-01",
                            "2023-12-31", "2024-01-01", "9999-12-31", "9999-11-30"})
        made(n, day);
    // Lies inside March, so its code is the only thing that can keep it out.
    made(n, "2024-03-15", "1z"); // no sub list: left out
    const struct {
        const char* anyday;
        std::vector<const char*> want;
    } cases[] = {
        {"2024-03-17", {"2024-03-01", "2024-03-31"}},
        {"2023-12-05", {"2023-12-01", "2023-12-31"}},
        {"2024-05-01", {}},
        {"9999-12-31", {"9999-12-31"}},
    };
    // Any day picks its whole month: 17 March finds the 1st and the 31st. December is asked for
    // twice because the month after it falls in another year, after 9999 even one with five
    // digits.
    for (const auto& c : cases) {
        std::vector<QDate> got, want;
        for (const auto& e : recurring::monthentries(book(), d(c.anyday)))
            got.push_back(e.day);
        for (const char* w : c.want)
            want.push_back(d(w));
        EXPECT_EQ(got, want) << c.anyday;
    }
    EXPECT_EQ(recurring::monthcaption(d("2024-03-17"), QStringLiteral(", Data that will be added")),
              QStringLiteral("2024 Mar, Data that will be added"));
}
