/*
 * Exercises the group delete, the sub list delete and the sub list move on a small open book. The
 * fixture opens a data folder and fills six tables; the tests then run a cascade and compare
 * counted rows per code or a snapshot of all six tables. Refused and failed calls must leave that
 * snapshot unchanged, while completed ones must touch only the tables and codes they concern.
 */
#include "books/cascades.h"
#include "books/listcodes.h"
#include "support/datafolder.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace gildfern;
using namespace gildfern::listcodes;

namespace {

// The tables that snapshot() compares; a table a cascade writes has to be listed here, or a
// partial change to it goes unnoticed.
const char* const tables[] = {"nayegtable", "codesub", "regtable", "myautoin", "myautode", "codekindtable"};

// A small book: groups 0, 1 and 2 with sub lists, and rows under 1a, 1b and 0a in all four
// tables that carry a code.
struct cascadefixture : ::testing::Test {
    testkit::datafolder data;
    db::connection& book() { return md().jangbuconn; }

    void SetUp() override {
        data.openall();
        // Sub list 2b has a row with a NULL name: it counts as free, so it neither blocks its
        // group's delete nor serves as a move target.
        book().script(R"(
            INSERT INTO codekindtable VALUES ('0', 'Income'), ('1', 'Food'), ('2', 'Car');
            INSERT INTO codesub VALUES ('0a', 'Salary'), ('0b', 'Bonus'), ('1a', 'Milk'), ('1b', 'Bread'),
                                       ('2a', 'Fuel'), ('2b', NULL);
            INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES
                ('2024-01-02', 'milk', NULL, 20000, '1a'), ('2024-01-03', 'bread', NULL, 30000, '1b'),
                ('2024-01-04', 'pay', 1000000, NULL, '0a'), ('2024-01-05', 'more milk', NULL, 10000, '1a');
            INSERT INTO regtable VALUES ('2024-01-01', '1a', NULL, 50000, '1a'), ('2024-01-01', '1b', NULL, 60000, '1b');
            INSERT INTO myautoin (autoday, Item, jichul, code, InputType, stday, endday)
                VALUES (5, 'milkman', 10000, '1a', 0, '2024-01-01', '2024-01-01');
            INSERT INTO myautode VALUES (1, '2024-01-05', 'milkman', NULL, 10000, '1a');
        )");
    }

    // Every row of every table, for before-and-after comparisons.
    QStringList snapshot() {
        QStringList rows;
        for (const char* t : tables) {
            // Rowid order makes two snapshots comparable; without it SQLite promises no row order.
            db::statement s = book().query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t));
            while (s.next()) {
                QStringList cells{QString::fromLatin1(t)};
                // NULL gets its own mark, so a change between NULL and an empty string still
                // shows.
                for (int i = 0; i < s.columns(); ++i)
                    cells << (s.isnull(i) ? "<null>" : s.text(i));
                rows << cells.join('|');
            }
        }
        return rows;
    }
    std::int64_t rows(const char* table, const char* code) {
        return book().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE code = ?").arg(table), code);
    }
};

} // namespace

TEST_F(cascadefixture, groupdeleteisrefusedwhileanamedsublistexists) {
    EXPECT_EQ(blockingsub(book(), "1"), QString("Milk"));
    EXPECT_EQ(groupblockedmessage("Milk"), "[Milk] Sub List found, Cannot Delete.");
    const QStringList before = snapshot();
    EXPECT_FALSE(deletegroup(book(), "1"));
    EXPECT_EQ(snapshot(), before);

    book().exec("DELETE FROM codesub WHERE code = '2a'"); // only the free 2b remains
    EXPECT_FALSE(blockingsub(book(), "2"));
    EXPECT_TRUE(deletegroup(book(), "2"));
    EXPECT_TRUE(groupnames(book())[2].isEmpty());
    EXPECT_EQ(book().scalar("SELECT count(*) FROM codesub WHERE code = '2b'"), 1); // nothing else goes
}

TEST_F(cascadefixture, subdeleteremovesthecodefromeverytable) {
    deletesub(book(), "1a");
    for (const char* t : {"nayegtable", "codesub", "regtable", "myautoin", "myautode"})
        EXPECT_EQ(rows(t, "1a"), 0) << t;
    EXPECT_EQ(rows("nayegtable", "1b"), 1);
    EXPECT_EQ(rows("regtable", "1b"), 1);
    // Slots follow the code's second character: the digits take 0 to 9 and a is 10, so 1b sits at
    // 11.
    EXPECT_EQ(subnames(book(), "1")[11], "Bread");
}

TEST_F(cascadefixture, moverecodesfourtablesandkeepsbothsublists) {
    book().exec("INSERT INTO codekindtable VALUES ('3', 'Home')");
    book().exec("INSERT INTO codesub VALUES ('3a', 'Groceries')");
    auto out = movesub(book(), "1a", "3A"); // another expense group, typed in capitals
    EXPECT_EQ(out.result, moveresult::moved);
    EXPECT_EQ(out.target, "3a");
    // Both 1a ledger rows move; regtable, myautoin and myautode hold one such row each.
    EXPECT_EQ(rows("nayegtable", "3a"), 2);
    EXPECT_EQ(rows("regtable", "3a"), 1);
    EXPECT_EQ(rows("myautoin", "3a"), 1);
    EXPECT_EQ(rows("myautode", "3a"), 1);
    // A byte comparison, so rows written as the typed 3A would not count.
    EXPECT_EQ(book().scalar("SELECT count(*) FROM nayegtable WHERE code = '3a' COLLATE BINARY"),
              2);                                                                     // stored spelling
    EXPECT_EQ(book().scalar("SELECT jichul FROM regtable WHERE code = '3a'"), 50000); // amounts kept
    EXPECT_EQ(subinuse(book(), "1a"), QString("1a")); // the source keeps its name
    EXPECT_EQ(movemessage(out.result, "3A"), "Changes to the Sub List code has been made.");

    // Two budget rows of one month under one code stay two rows.
    EXPECT_EQ(movesub(book(), "1b", "3a").result, moveresult::moved);
    // One row came from 1a and one from 1b, both dated 2024-01-01; merging them would leave 1 row.
    EXPECT_EQ(rows("regtable", "3a"), 2);
}

TEST_F(cascadefixture, movechecksrunintheirorderandchangenothing) {
    const QStringList before = snapshot();
    // The order shows where an input breaks two rules: the empty text has the wrong length yet
    // counts as cancelled, and "1" is no code in use yet fails on its length. 2b has a nameless
    // row and 9z has no row, and both are reported as not in use.
    struct {
        const char* source;
        const char* typed;
        moveresult result;
        const char* message;
    } cases[] = {
        {"1a", "", moveresult::cancelled, ""},
        {"1a", "1", moveresult::wronglength, "Please enter 2 digits only."},
        {"1a", "1bb", moveresult::wronglength, "Please enter 2 digits only."},
        {"1a", "2b", moveresult::notinuse,
         "The Sub List Code number [2b] is a Sub List Code that is not in use."},
        {"1a", "9z", moveresult::notinuse,
         "The Sub List Code number [9z] is a Sub List Code that is not in use."},
        {"1a", "1'", moveresult::notinuse,
         "The Sub List Code number [1'] is a Sub List Code that is not in use."},
        {"0a", "1b", moveresult::incometoexpense,
         "Income code number cannot be changed to Expense code number."},
        {"1a", "0b", moveresult::expensetoincome,
         "Expense code number cannot be changed to Income code number."},
    };
    for (const auto& c : cases) {
        auto out = movesub(book(), c.source, c.typed);
        EXPECT_EQ(out.result, c.result) << c.typed;
        EXPECT_EQ(movemessage(out.result, c.typed), QString(c.message)) << c.typed;
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(movesub(book(), "1a", "1a").result, moveresult::moved); // onto itself: nothing changes
    EXPECT_EQ(snapshot(), before);
}

TEST_F(cascadefixture, afailureinthemiddleofacascadeleaveseverytableasitwas) {
    const QStringList before = snapshot();
    // The third table of each cascade refuses its change.
    book().exec("CREATE TEMP TRIGGER nodelete BEFORE DELETE ON main.regtable BEGIN SELECT RAISE(ABORT, "
                "'injected'); END");
    // The trigger runs per deleted row and needs the 1a row of regtable to fire. By then the
    // earlier tables have lost their 1a rows, which the rollback must restore.
    EXPECT_THROW(deletesub(book(), "1a"), db::error);
    EXPECT_EQ(snapshot(), before);
    book().exec("DROP TRIGGER nodelete");

    book().exec("CREATE TEMP TRIGGER noupdate BEFORE UPDATE ON main.myautoin BEGIN SELECT RAISE(ABORT, "
                "'injected'); END");
    // 1b is a named expense code like 1a, so the move passes its checks and gets as far as the
    // updates.
    EXPECT_THROW(movesub(book(), "1a", "1b"), db::error);
    EXPECT_EQ(snapshot(), before);
    book().exec("DROP TRIGGER noupdate");
    // Neither failure may leave a transaction open, or later writes would join it.
    EXPECT_FALSE(book().intransaction());
}
