/*
 * Checks the questions, deletes, order moves and bank edits of asset records. The database tests
 * fill a book, call assets functions on the setup() connection and read the outcome back chiefly
 * with plain SQL. The order test reads through readoverview instead, since a record's place in the
 * list is what it checks.
 */
#include "assetbook.h"
#include "assets/records.h"

using namespace gildfern;
using assets::family;
using testkit::assetbook;

TEST(assetrecords, deletequestions) {
    EXPECT_EQ(assets::deletequestion(family::bank, "3", "Salary"),
              QStringLiteral("Are you sure you want to delete num 3, account Salary?\r\n\r\n"
                             "All transactions will also be deleted."));
    EXPECT_EQ(assets::deletequestion(family::card, "2"),
              QStringLiteral(
                  "Are you sure you want to delete num 2?\r\n\r\nAll transactions will also be deleted."));
}

TEST_F(assetbook, deletingarecordtakesitstransactions) {
    const auto a = addbank("A", 1), b = addbank("B", 2);
    addtx(a, "2024-01-01", "1", nullptr);
    addtx(a, "2024-01-02", nullptr, "1");
    addtx(b, "2024-01-02", "5", nullptr);
    assets::deleterecord(setup(), family::bank, a);
    EXPECT_EQ(count("bankinfo"), 1);
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM banktable WHERE banknum = ?", a), 0);
    // Three transactions went in, two under a and one under b, so a total of 1 shows that b's row
    // survived.
    EXPECT_EQ(count("banktable"), 1);

    // Each family deletes from its own pair of tables.
    const struct {
        family f;
        const char *info, *table, *link;
    } fams[] = {{family::card, "cardinfo", "cardtable", "cardnum"},
                {family::stock, "certiinfo", "certitable", "cnum"},
                {family::insurance, "insinfo", "instable", "insnum"},
                {family::realestate, "realinfo", "realtable", "realnum"}};
    for (const auto& x : fams) {
        setup().exec(QStringLiteral("INSERT INTO %1 (num) VALUES (1)").arg(QLatin1String(x.info)));
        // Read before the next insert, which would replace the last row id with that of a
        // transaction row.
        const auto key = setup().lastid();
        // One row belongs to the record and one to key + 100, so a delete that ignored the link
        // column would leave 0 rows, not 1.
        setup().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?), (?)")
                         .arg(QLatin1String(x.table), QLatin1String(x.link)),
                     key, key + 100);
        assets::deleterecord(setup(), x.f, key);
        EXPECT_EQ(count(x.info), 0) << x.info;
        EXPECT_EQ(count(x.table), 1) << x.table; // the other record's row stays
    }
}

TEST_F(assetbook, deleteisallornothing) {
    const auto a = addbank("A", 1);
    addtx(a, "2024-01-01", "1", nullptr);
    // A temp trigger exists only on the connection that made it, so it is created on the one
    // deleterecord uses. It needs a's transaction to fire.
    setup().exec(
        "CREATE TEMP TRIGGER failing BEFORE DELETE ON banktable BEGIN SELECT RAISE(ABORT, 'locked'); END");
    EXPECT_THROW(assets::deleterecord(setup(), family::bank, a), db::error);
    EXPECT_EQ(count("bankinfo"), 1);
    // The failed delete must also end its transaction, or later writes on this connection would
    // stay inside it.
    EXPECT_FALSE(setup().intransaction());
}

TEST_F(assetbook, swaporderexchangesthevaluesasstored) {
    const auto a = addbank("A", 1), b = addbank("B", 4), c = addbank("C", 9);
    EXPECT_TRUE(assets::swaporder(setup(), family::bank, c, b));
    // The values 9 and 4 change places; the list is not renumbered to 1, 2, 3.
    EXPECT_EQ(setup().scalar("SELECT num FROM bankinfo WHERE idx = ?", c), 4);
    EXPECT_EQ(setup().scalar("SELECT num FROM bankinfo WHERE idx = ?", b), 9);
    EXPECT_EQ(setup().scalar("SELECT num FROM bankinfo WHERE idx = ?", a), 1);
    // A record that is gone: nothing written.
    EXPECT_FALSE(assets::swaporder(setup(), family::bank, a, 999));
    EXPECT_EQ(setup().scalar("SELECT num FROM bankinfo WHERE idx = ?", a), 1);
}

TEST_F(assetbook, equalordervaluesstillmove) {
    // Lists order by num, then key; a move between equal (or missing) values must still move.
    const struct {
        // An empty optional is stored as NULL, which SQLite sorts before any number, so {{}, {},
        // 3} starts out in key order too.
        std::optional<std::int64_t> nums[3];
        int from, to; // list positions 0..2: the record at `from` moves to `to`
    } cases[] = {
        {{5, 5, 5}, 2, 1}, {{5, 5, 5}, 0, 1}, {{1, 7, 7}, 1, 2}, {{{}, {}, 3}, 1, 0}, {{2, 2, 9}, 1, 0},
    };
    for (const auto& c : cases) {
        setup().exec("DELETE FROM bankinfo");
        std::vector<std::int64_t> keys;
        for (const auto& n : c.nums) {
            keys.push_back(addbank("x", 0));
            setup().exec("UPDATE bankinfo SET num = ? WHERE idx = ?", n, keys.back());
        }
        auto order = [&] {
            std::vector<std::int64_t> o;
            const assets::overview ov = assets::readoverview(setup(), QStringLiteral("0"), d("2024-01-01"));
            for (const auto& r : ov.lists[0])
                o.push_back(r.idx);
            return o;
        };
        // The cases name positions, which stand for the right keys only while the list starts in
        // key order.
        ASSERT_EQ(order(), keys);
        EXPECT_TRUE(assets::swaporder(setup(), family::bank, keys[size_t(c.from)], keys[size_t(c.to)]));
        // The expected order is the old one with two neighbours exchanged: {5, 5, 5} with 2 -> 1
        // turns k0, k1, k2 into k0, k2, k1. Trading the equal fives alone would change nothing.
        std::swap(keys[size_t(c.from)], keys[size_t(c.to)]);
        EXPECT_EQ(order(), keys) << c.from << " -> " << c.to;
    }
}

TEST_F(assetbook, bankrecordcreateandedit) {
    assets::bankaccount acc;
    EXPECT_EQ(assets::checkbank(acc).message, QStringLiteral("Bank name is a required field!"));
    const struct {
        const char *bank, *name, *dep, *num, *message;
        int box;
    } checks[] = {
        {"B", "", "", "", "Account name is a required field!", 2},
        {"B", "N", "", "", "Depositor name is a required field!", 3},
        {"B", "N", "D", "", "Account number is a required field!", 4},
        {" ", " ", " ", " ", "", 0}, // blanks count as content
    };
    // The first missing field is the one reported: with only the bank filled in, three are missing
    // and box 2 is named.
    for (const auto& c : checks) {
        acc.bankname = QString::fromLatin1(c.bank);
        acc.tongname = QString::fromLatin1(c.name);
        acc.name = QString::fromLatin1(c.dep);
        acc.accountnum = QString::fromLatin1(c.num);
        const auto r = assets::checkbank(acc);
        EXPECT_EQ(r.message, QString::fromLatin1(c.message));
        EXPECT_EQ(r.box, c.box);
    }
    addbank("x", 1);
    addbank("y", 2);
    // Leaves the numbers 1 and 7, so highest + 1 gives 8 while a count of rows + 1 would give 3.
    setup().exec("UPDATE bankinfo SET num = 7 WHERE tongname = 'y'");
    acc = {};
    acc.bankname = "Bank";
    acc.tongname = "It's mine";
    acc.name = "Kim";
    acc.accountnum = "12";
    acc.pwd = "secret";
    const auto id = assets::addbank(setup(), acc);
    EXPECT_EQ(setup().scalar("SELECT num FROM bankinfo WHERE idx = ?", id), 8); // highest + 1
    auto back = assets::loadbank(setup(), id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tongname, QStringLiteral("It's mine"));
    back->pwd.clear();
    back->isuse = 1;
    EXPECT_TRUE(assets::updatebank(setup(), *back));
    // A cleared password must be stored as NULL, not as an empty string, and the edit must leave
    // num at 8.
    EXPECT_EQ(
        setup().scalar(
            "SELECT count(*) FROM bankinfo WHERE idx = ? AND pwd IS NULL AND isuse = 1 AND num = 8", id),
        1);
}

// An empty table has no highest number to add 1 to; the first record must still get 1 and not
// NULL.
TEST_F(assetbook, firstaccountgetsnumone) {
    assets::bankaccount acc;
    acc.bankname = acc.tongname = acc.name = acc.accountnum = "a";
    const auto id = assets::addbank(setup(), acc);
    EXPECT_EQ(setup().scalar("SELECT num FROM bankinfo WHERE idx = ?", id), 1);
}
