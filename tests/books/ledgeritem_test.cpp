/*
 * Checks that saving an edited ledger item respects changes made since it was loaded, and how a
 * refusal is worded. Each save case loads the item, lets a second connection write to the same
 * book file where the case asks for it, then saves through updateasseen and compares both its
 * answer and the stored row.
 */
#include "books/ledgeritem.h"
#include "support/datafolder.h"

#include <gtest/gtest.h>

using namespace gildfern;
using namespace gildfern::books;

namespace {

struct ledgeritemfixture : ::testing::Test {
    testkit::datafolder data;
    std::int64_t milk = 0;

    db::connection& book() { return md().jangbuconn; }
    void SetUp() override {
        data.openall();
        book().script(R"(
            INSERT INTO codesub VALUES ('1a', 'Milk'), ('1b', 'Bread');
            INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES ('2024-01-05', 'milk', NULL, 25000, '1a');
        )");
        // The ledger item has to stay the script's last insert, since lastid() reports the newest
        // row.
        milk = book().lastid();
    }
    // Another program's write, on a connection of its own.
    void writeoutside(const QString& sql) {
        db::connection other;
        other.open(book().path(), data.key());
        other.exec(sql);
    }
    QString stored() {
        // In SQLite, joining text with NULL gives NULL, so the columns that may be empty go
        // through ifnull; a NULL amount shows as nothing between two bars.
        db::statement s = book().query(
            "SELECT iday || '|' || ifnull(Item, '') || '|' || ifnull(suip, '') || '|' || ifnull(jichul, '') "
            "|| '|' || code AS r FROM nayegtable WHERE idx = ?",
            milk);
        return s.next() ? s.text("r") : QStringLiteral("(gone)");
    }
};

} // namespace

// The save writes only over the item as the editor loaded it; whatever another program changed
// meanwhile (any of the five fields, a code respelled in other letters included) or deleted
// stays as that program left it.
TEST_F(ledgeritemfixture, updateasseenwritesonlyovertheloadeditem) {
    const struct {
        const char* name;
        const char* meanwhile; // another program's statement; empty: none
        asseen found;
        const char* after; // the stored item afterwards
    } cases[] = {
        {"unchanged", "", asseen::same, "2024-01-07|bread||5000000|1b"},
        {"day", "UPDATE nayegtable SET iday = '2024-01-06'", asseen::changed, "2024-01-06|milk||25000|1a"},
        {"item", "UPDATE nayegtable SET Item = 'Milk'", asseen::changed, "2024-01-05|Milk||25000|1a"},
        {"income", "UPDATE nayegtable SET suip = 1", asseen::changed, "2024-01-05|milk|1|25000|1a"},
        {"expense", "UPDATE nayegtable SET jichul = 25001", asseen::changed, "2024-01-05|milk||25001|1a"},
        {"code", "UPDATE nayegtable SET code = '1b'", asseen::changed, "2024-01-05|milk||25000|1b"},
        {"code letters", "UPDATE nayegtable SET code = '1A'", asseen::changed, "2024-01-05|milk||25000|1A"},
        {"removed", "DELETE FROM nayegtable", asseen::gone, "(gone)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        book().exec("DELETE FROM nayegtable");
        // The row is rebuilt under the same idx, so stored() finds it and every case starts from
        // the same values.
        book().exec("INSERT INTO nayegtable (idx, iday, Item, suip, jichul, code) "
                    "VALUES (?, '2024-01-05', 'milk', NULL, 25000, '1a')",
                    milk);
        // The load must come before the outside write: it is the state the save compares with.
        const std::optional<ledgeritem> loaded = loaditem(book(), milk);
        ASSERT_TRUE(loaded);
        if (*c.meanwhile) writeoutside(c.meanwhile);
        // Its first member is 0, yet the save lands on the row of the loaded item. fromwhole(500)
        // is stored as 5000000, ten thousand units to one whole.
        ledgeritem typed{0, QDate(2024, 1, 7), "bread", std::nullopt, money::fromwhole(500), "1b"};
        EXPECT_EQ(updateasseen(book(), *loaded, typed), c.found);
        EXPECT_EQ(stored(), QString(c.after));
        // An item deleted meanwhile must not come back as a new row.
        EXPECT_EQ(book().scalar("SELECT count(*) FROM nayegtable"), c.found == asseen::gone ? 0 : 1);
    }
}

TEST(ledgeritem, notasseensayswhatbecameoftheitem) {
    EXPECT_EQ(notasseen("milk", "2024-01-05", asseen::changed, "Nothing was saved."),
              QString("The item \"milk\" of 2024-01-05 was changed by another program meanwhile. Nothing "
                      "was saved."));
    EXPECT_EQ(notasseen("milk", "2024-01-05", asseen::gone, "Nothing was deleted."),
              QString("The item \"milk\" of 2024-01-05 was deleted by another program meanwhile. Nothing "
                      "was deleted."));
}
