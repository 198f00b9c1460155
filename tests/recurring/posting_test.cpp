/*
 * Runs posting from end to end on a fresh book. duelist gathers the due dates that have no entry
 * yet, and postdue writes each one twice, to myautode and to the ledger nayegtable, and returns
 * how many it posted. The writes stand or fall together, and a list may be posted again without
 * doubling a month.
 */
#include "recurring/duerule.h"
#include "recurring/posting.h"
#include "rulebook.h"

using namespace gildfern;
using testkit::rulebook;

TEST_F(rulebook, postingwritesbothrowsandthecheckisquiet) {
    const auto rent = addrule(31, "2024-01-15");
    addrule(25, "2024-03-01", "", "0a", "12.75", "Interest"); // posted as stored, not as shown
    const QDate today = d("2024-04-10");
    const auto due = recurring::duelist(book(), today);
    // Rent is due on Jan 31, Feb 29 and Mar 31 and Interest on Mar 25; their April dates lie after
    // today.
    ASSERT_EQ(due.size(), 4u);
    EXPECT_EQ(recurring::postdue(book(), due), 4);

    db::statement s =
        book().query("SELECT janum, iday, Item, suip, jichul, code FROM myautode ORDER BY iday");
    // Rows are in date order to match the query. rent + 1 is the key of the Interest rule, which
    // was added right after rent.
    const struct {
        std::int64_t janum;
        const char *day, *item;
        std::optional<money> suip, jichul;
        const char* code;
    } want[] = {
        {rent, "2024-01-31", "Monthly rent", std::nullopt, money::fromwhole(500000), "1a"},
        {rent, "2024-02-29", "Monthly rent", std::nullopt, money::fromwhole(500000), "1a"},
        {rent + 1, "2024-03-25", "Interest", money::parse("12.75"), std::nullopt, "0a"},
        {rent, "2024-03-31", "Monthly rent", std::nullopt, money::fromwhole(500000), "1a"},
    };
    // The ledger lookup compares the amounts with IS, because = against NULL matches nothing in
    // SQL and one side is empty in each row.
    for (const auto& w : want) {
        ASSERT_TRUE(s.next());
        EXPECT_EQ(s.integer("janum"), w.janum);
        EXPECT_EQ(s.text("iday"), QString::fromLatin1(w.day));
        EXPECT_EQ(s.text("Item"), QString::fromLatin1(w.item));
        EXPECT_EQ(s.optamount("suip"), w.suip);
        EXPECT_EQ(s.optamount("jichul"), w.jichul);
        EXPECT_EQ(s.text("code"), QString::fromLatin1(w.code));
        // The ledger item holds the same values.
        EXPECT_EQ(book().scalar(
                      "SELECT count(*) FROM nayegtable WHERE iday = ? AND Item = ? AND suip IS ? AND "
                      "jichul IS ? AND code = ?",
                      d(w.day), QString::fromLatin1(w.item), w.suip, w.jichul, QString::fromLatin1(w.code)),
                  1);
    }
    EXPECT_FALSE(s.next());
    EXPECT_EQ(count("nayegtable"), 4);
    EXPECT_FALSE(recurring::isautodue(book(), today));
    EXPECT_TRUE(recurring::duelist(book(), today).empty());
}

TEST_F(rulebook, afailurehalfwayleavesnothingandaretrypostseachmonthonce) {
    addrule(31, "2024-01-15");
    const auto due = recurring::duelist(book(), d("2024-04-10"));
    ASSERT_EQ(due.size(), 3u);
    // Only the ledger insert for February 29 aborts, so whatever was written for other months has
    // to be rolled back too.
    book().exec("CREATE TEMP TRIGGER failing BEFORE INSERT ON nayegtable WHEN NEW.iday = '2024-02-29' "
                "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
    EXPECT_THROW(recurring::postdue(book(), due), db::error);
    EXPECT_EQ(count("myautode"), 0);
    EXPECT_EQ(count("nayegtable"), 0);
    // A transaction left open here would take in the retry below.
    EXPECT_FALSE(book().intransaction());

    book().exec("DROP TRIGGER failing");
    EXPECT_EQ(recurring::postdue(book(), due), 3);
    EXPECT_EQ(recurring::postdue(book(), due), 0); // the same list again: every month is done
    EXPECT_EQ(count("myautode"), 3);
    EXPECT_EQ(count("nayegtable"), 3);
}

TEST_F(rulebook, thelastmonthofyear9999ispostedonce) {
    const auto rule = addrule(15, "9999-10-01");
    // The entry is on the 20th, not the due 15th, and still settles December. As text
    // '10000-01-01' sorts before '9999-12-20', so a month range ending at the next month's first
    // day would miss it.
    made(rule, "9999-12-20");
    const QDate today = d("9999-12-31");
    const auto due = recurring::duelist(book(), today);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(recurring::postdue(book(), due), 2);
    EXPECT_EQ(book().scalar("SELECT count(*) FROM myautode WHERE iday >= '9999-12-01'"), 1);
    EXPECT_TRUE(recurring::duelist(book(), today).empty());
    EXPECT_FALSE(recurring::isautodue(book(), today));

    // A list made before December was done meets it done when it is posted.
    book().exec("DELETE FROM myautode");
    const auto stale = recurring::duelist(book(), today);
    ASSERT_EQ(stale.size(), 3u);
    made(rule, "9999-12-31");
    // postdue looks at the book again for the listed dates, so only October and November are
    // written.
    EXPECT_EQ(recurring::postdue(book(), stale), 2);
    EXPECT_EQ(book().scalar("SELECT count(*) FROM myautode WHERE iday >= '9999-12-01'"), 1);
}
