/*
 * Exercises the stored program options against real database connections: sort order and decimal
 * display in iljungt, program name and two flags in setupval, and the reminder day in dan1. Each
 * test calls the ledger functions, then checks both the returned values and, where rows are
 * written, the table itself through SQL. Dialogs are answered by scripted replies, which must be
 * queued before the call that opens the box. Reads are not passive here: the first read of an
 * options table also creates its row.
 */
#include "ledger/mainoptions.h"
#include "ledger/mainqueries.h"
#include "support/datafolder.h"
#include "support/scripted.h"

#include <functional>
#include <gtest/gtest.h>

using namespace gildfern;

namespace {

// GoogleTest builds a new fixture for each test, so no test relies on rows or replies left by
// another. The connections come from md(), which is why SetUp calls openmaster before a test body
// uses them.
struct optionsfixture : ::testing::Test {
    testkit::datafolder data;
    testkit::scriptedresponder boxes;
    // Fixed rather than taken from the clock, so expected strings such as "1@2024-03-10" can be
    // literals.
    const QDate today{2024, 3, 10};
    void SetUp() override { data.openmaster(); }
    db::connection& master() { return md().masterconn; }
    db::connection& setup() { return md().setupconn; }
    // Joins the stored code and its day as "code@day", so one comparison covers both columns;
    // "none" means the row does not exist yet.
    QString readok() {
        db::statement s = master().query("SELECT readok, inputday FROM iljungt WHERE Memo = 'mainorder'");
        return s.next() ? s.text(0) + "@" + s.text(1) : "none";
    }
};

} // namespace

TEST_F(optionsfixture, sortandpointlivein_mainorder) {
    EXPECT_EQ(readok(), "none");
    auto o = ledger::readmainorder(master(), today);
    EXPECT_TRUE(o.sortrecent);
    EXPECT_FALSE(o.usepoint);
    EXPECT_EQ(readok(), "1@2024-03-10");

    // An unknown stored value keeps the design state and sets no pattern: a stored 12.5 shows as
    // stored.
    struct {
        // Codes 0 to 3 add 1 for sorting and 2 for decimals: 3 is 1 + 2, so both are on, and 12.5
        // shows as "12.50". With decimals off, as in code 1, it rounds to "13".
        const char* stored;
        bool sort, point;
        const char* shown;
    } const cases[] = {{"0", false, false, "13"},   {"1", true, false, "13"},
                       {"2", false, true, "12.50"}, {"3", true, true, "12.50"},
                       {"7", true, false, "12.5"},  {nullptr, true, false, "12.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "Null");
        // The update needs the row made by the first read above; without it nothing would change.
        master().exec("UPDATE iljungt SET readok = ?", c.stored ? QString(c.stored) : QString());
        o = ledger::readmainorder(master(), today);
        EXPECT_EQ(o.sortrecent, c.sort);
        EXPECT_EQ(o.usepoint, c.point);
        EXPECT_EQ(money::parse("12.5")->format(ledger::moneypattern(o)), c.shown);
    }

    ledger::storemainorder(master(), {true, true}, today.addDays(1));
    EXPECT_EQ(readok(), "3@2024-03-11");
    // The earlier day replaces the later one: a store writes the day it is given. The code is 0 +
    // 2 = 2.
    ledger::storemainorder(master(), {false, true}, today);
    EXPECT_EQ(readok(), "2@2024-03-10");
}

TEST_F(optionsfixture, setupvalrowismadeandfilled) {
    auto o = ledger::readsetup(setup());
    EXPECT_EQ(o.programname, "Gildfern");
    EXPECT_EQ(o.autocodeview, 1);
    EXPECT_EQ(o.inputorder, 1);
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM setupval WHERE s5 = 'Gildfern' AND s6 = 1 AND s7 = 1"), 1);

    ledger::storeautocodeview(setup(), 0);
    ledger::storeinputorder(setup(), 0);
    // A Null name falls back to the default, while the stored zeros must come back as 0 and not be
    // taken for missing values.
    setup().exec("UPDATE setupval SET s5 = NULL");
    o = ledger::readsetup(setup());
    EXPECT_EQ(o.programname, "Gildfern");
    EXPECT_EQ(o.autocodeview, 0);
    EXPECT_EQ(o.inputorder, 0);
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM setupval"), 1);
}

// A store into an empty table makes the options row and writes the value together, or neither.
TEST_F(optionsfixture, storesmaketheirrowandvalueinonego) {
    const std::function<void()> stores[] = {[&] { ledger::storeautocodeview(setup(), 0); },
                                            [&] { ledger::storeinputorder(setup(), 0); },
                                            [&] { ledger::storeprogramname(setup(), "Mine"); }};
    // The trigger blocks updates but not inserts, so a store gets as far as making the row and
    // then fails on the value. ABORT undoes only the failing statement, so the count of 0 shows
    // that the store itself rolled back the insert.
    setup().exec(
        "CREATE TEMP TRIGGER noupdate BEFORE UPDATE ON main.setupval BEGIN SELECT RAISE(ABORT, 'x'); END");
    for (const auto& store : stores) {
        EXPECT_THROW(store(), db::error);
        EXPECT_EQ(setup().scalar("SELECT count(*) FROM setupval"), 0);
        EXPECT_FALSE(setup().intransaction());
    }
    setup().exec("DROP TRIGGER noupdate");
    // The first store makes the row and the next two must reuse it, since one row has to hold all
    // three values.
    for (const auto& store : stores)
        store();
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM setupval WHERE s5 = 'Mine' AND s6 = 0 AND s7 = 0"), 1);
}

TEST_F(optionsfixture, programnamechange) {
    ledger::readsetup(setup());
    // Twenty characters is the longest name accepted; the 21 used further down are refused.
    const QString twenty(20, 'x');
    boxes.expectinput("Enter the new name of the program!", twenty);
    EXPECT_EQ(ledger::changeprogramname(setup(), "Gildfern"), twenty);
    EXPECT_EQ(boxes.last().box.text, "Enter the new name of the program! (less than 20 characters)");
    EXPECT_EQ(boxes.last().box.title, "Change program name");
    EXPECT_EQ(boxes.last().box.defaulttext, "Gildfern");

    boxes.expectinput("Enter the new name of the program!", QString(21, 'y'))
        .expect("Please enter less than 20 characters for the program name.");
    // A refused name gives an empty result after the message, without a second prompt. Cancelling
    // does the same, and the later read shows that the stored name survived both.
    EXPECT_FALSE(ledger::changeprogramname(setup(), twenty));
    EXPECT_EQ(boxes.lasttext(), "Please enter less than 20 characters for the program name.");
    EXPECT_EQ(boxes.lasttitle(), "Gildfern");
    boxes.cancelinput();
    EXPECT_FALSE(ledger::changeprogramname(setup(), twenty));
    EXPECT_EQ(ledger::readsetup(setup()).programname, twenty);

    boxes.expectinput("Enter the new name of the program!", "   ");
    EXPECT_EQ(ledger::changeprogramname(setup(), twenty), "   "); // not trimmed
}

TEST_F(optionsfixture, reminderreachesitsnoticeday) {
    struct {
        int daysahead, before, on;
        bool reached;
    } const cases[] = {{-400, 1, 1, true}, {10, 10, 1, true}, {11, 10, 1, false}, {-5, 1, 0, false}};
    // A reminder counts as reached once its date minus the notice days is today or earlier,
    // provided it is switched on. With 10 days' notice, March 20 gives March 10, which is today,
    // while March 21 gives March 11, still ahead. A date 400 days past still counts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.daysahead);
        // Leaves the case's own row as the only one, so an earlier reminder cannot decide the
        // result.
        setup().exec("DELETE FROM dan1");
        setup().exec("INSERT INTO dan1 (ilsi, num1, num2) VALUES (?, ?, ?)", today.addDays(c.daysahead), c.on,
                     c.before);
        EXPECT_EQ(ledger::reminderreached(setup(), today), c.reached);
    }
    setup().exec("DELETE FROM dan1");
    EXPECT_FALSE(ledger::reminderreached(setup(), today));

    EXPECT_FALSE(ledger::readassetcounts(setup()).bank);
    // One bank row turns on the bank flag alone; card stays false.
    setup().exec("INSERT INTO bankinfo (bankname) VALUES ('B')");
    EXPECT_TRUE(ledger::readassetcounts(setup()).bank);
    EXPECT_FALSE(ledger::readassetcounts(setup()).card);
}
