/*
 * Checks how card quotas are picked for settling, given a bank and a list code, and then posted.
 * Rows travel as plain settlerow values: settlelist reads them from the setup file, applybank and
 * applycode change only the copy in memory, and postsettlement writes the result. Posting touches
 * two files, the setup file with cardtable and banktable and the book with nayegtable, so the
 * tests count rows in both. Since a list can be out of date by the time it is posted, the last
 * test posts overlapping lists and expects the later one to be refused whole.
 */
#include "app/md.h"
#include "assetbook.h"
#include "assets/cards.h"
#include "assets/cardsettle.h"
#include "books/listcodes.h"
#include "support/keptcheck.h"

using namespace gildfern;
using testkit::assetbook;

namespace {
// With no decimals in the pattern, expected cells show rounded amounts while the stored ones keep
// their fraction.
const QString plain = QStringLiteral("###,###,###,##0");
}

class cardsettle : public assetbook {
  protected:
    // The base set-up has to run first, because the two codes are written into the book it
    // provides. 1a is the code that passes the settling check, 0a the income code that is refused.
    void SetUp() override {
        assetbook::SetUp();
        listcodes::namesub(book(), "1a", "Food");
        listcodes::namesub(book(), "0a", "Salary");
    }
    // Inserts an open quota (ispay 0) of card 1 and returns its key. The charge may be nullptr,
    // and the whatnum value shows up again in cell 7 of the settle row.
    std::int64_t quota(const char* pay, const char* charge, int what = 1) {
        setup().exec(
            "INSERT INTO cardtable (cardnum, cardday, halbu, Item, usemoney, susum, totalm, ispay, payday, "
            "halnum, whatnum) VALUES (1, '2024-03-10', 3, 'Shop', ?, ?, 0, 0, '2024-04-14', 1, ?)",
            m(pay), m(charge), what);
        return setup().lastid();
    }
    // Posting gets the book as a path and key, not as the open book() connection.
    assets::settlebook file() { return {book().path(), folder.key()}; }
    // The settle list of card 1 for the given keys, everything due.
    std::vector<assets::settlerow> settlelist(const std::vector<std::int64_t>& keys,
                                              const QString& pattern = plain) {
        return assets::readsettlerows(setup(), 1, d("2024-12-31"), keys, pattern);
    }
};

TEST_F(cardsettle, rowsandtotals) {
    const auto a = quota("1234.5678", nullptr);
    const auto b = quota("100", "0", 2);
    // Rows come back in the order of the keys, not of insertion, and the unknown key 999 is
    // skipped without leaving a gap in the numbering.
    const auto rows = settlelist({b, 999, a});
    ASSERT_EQ(rows.size(), 2u);
    // The zero charge of b shows as an empty cell, while the total row below prints its zero
    // charge as 0. The last four cells are bank, code, code name and date, empty until something
    // is assigned.
    EXPECT_EQ(rows[0].cells.join('|'), QStringLiteral("1|24-03-10|Shop|100||100|24-04-14|2||||"));
    EXPECT_EQ(rows[1].cells[3], QStringLiteral("1,235"));
    EXPECT_EQ(rows[1].cardidx, a);
    // The first cell is the number after the last row, so 3 for two rows and 1 for none. The
    // amount is 1234.5678 + 100 = 1334.5678, shown as 1,335.
    EXPECT_EQ(assets::settletotal(rows, plain).join('|'),
              QStringLiteral("3||Total amount|1,335|0|1,335||||||"));
    EXPECT_EQ(assets::settletotal({}, plain).join('|'), QStringLiteral("1||Total amount|0|0|0||||||"));
}

TEST_F(cardsettle, movingandassigning) {
    auto rows = settlelist({quota("1", nullptr), quota("2", nullptr), quota("3", nullptr)});
    std::vector<assets::settlerow> aside;
    // Key 7 belongs to no bank made here; assigning only fills in the row and needs no bank
    // record.
    assets::applybank(rows[0], QStringLiteral("Main"), 7, d("2024-05-01"));
    assets::applycode(rows[0], QStringLiteral("1a"), QStringLiteral("Food"), d("2024-05-02"));
    assets::moverow(rows, 0, aside);
    // The rows left behind keep their old numbers 2 and 3, so a number is not an index into the
    // vector after a move. The total counts rows instead: two rows give 3.
    EXPECT_EQ(rows[0].cells[0], QStringLiteral("2"));
    EXPECT_EQ(rows[1].cells[0], QStringLiteral("3"));
    EXPECT_EQ(assets::settletotal(rows, plain)[0], QStringLiteral("3"));
    EXPECT_EQ(aside[0].cells[0], QStringLiteral("1"));
    assets::moverow(aside, 0, rows);
    EXPECT_TRUE(aside.empty());
    // Coming back, the row goes to the end and takes number 3 from its new place, though it began
    // as 1. Its assignments move with it. Bank and code share the one date cell, so the later
    // applycode date, 24-05-02, has replaced 24-05-01.
    EXPECT_EQ(rows[2].cells.join('|'),
              QStringLiteral("3|24-03-10|Shop|1||1|24-04-14|1|Main|1a|Food|24-05-02"));
    EXPECT_EQ(rows[2].bankidx, 7);

    // The shared date stays as long as the other assignment is there, and goes only when neither
    // bank nor code is left.
    assets::cancelbank(rows[2]);
    EXPECT_EQ(rows[2].cells[11], QStringLiteral("24-05-02"));
    assets::cancelcode(rows[2]);
    EXPECT_EQ(rows[2].cells[11], QString());
    assets::applybank(rows[1], QStringLiteral("Main"), 7, d("2024-05-01"));
    assets::cancelbank(rows[1]);
    EXPECT_EQ(rows[1].cells[8] + rows[1].cells[11], QString());
    EXPECT_EQ(rows[1].bankidx, 0);
}

TEST_F(cardsettle, codechecks) {
    // An empty message means the code is accepted. The case 0z shows that existence is checked
    // before the income rule: it is reported as unused, not as income. The quote and percent sign
    // in '% must be matched as plain characters, neither ending the SQL text nor acting as a
    // wildcard.
    const struct {
        const char *code, *message;
    } cases[] = {
        {"1", "The entered List Code is wrong!"},
        {"  ", "Please fill in the Code List field!"},
        {"1z", "Please fill in the code that is currently being used!"},
        {"0z", "Please fill in the code that is currently being used!"},
        {"0a", "Income code cannot be used."},
        {"'%", "Please fill in the code that is currently being used!"},
        {"1A", ""},
    };
    for (const auto& c : cases) {
        QString name, stored;
        EXPECT_EQ(assets::checksettlecode(book(), QString::fromLatin1(c.code), &name, &stored),
                  QString::fromLatin1(c.message))
            << c.code;
        if (!*c.message) {
            EXPECT_EQ(name, QStringLiteral("Food"));
            EXPECT_EQ(stored, QStringLiteral("1a")); // the book's spelling, not the typed one
        }
    }
    const auto sub = assets::readcodelist(book(), QStringLiteral("1"));
    ASSERT_EQ(sub.rows.size(), 1u);
    EXPECT_EQ(sub.rows[0].join('|'), QStringLiteral("1a|Food"));
    // An underscore stands for any one character in SQL LIKE; here it has to be taken literally
    // and so finds no group.
    EXPECT_TRUE(assets::readcodelist(book(), QStringLiteral("_")).rows.empty());
    EXPECT_TRUE(assets::readcodelist(book(), QString()).format.contains(QStringLiteral("Group list")));

    // No book open: empty lists, and the code is refused in plain words.
    db::connection none{db::filewords{nobookopen}};
    EXPECT_TRUE(assets::readcodelist(none, QString()).rows.empty());
    EXPECT_TRUE(assets::readcodelist(none, QStringLiteral("1")).rows.empty());
    QString name, stored;
    EXPECT_EQ(assets::checksettlecode(none, QStringLiteral("1a"), &name, &stored),
              QString::fromLatin1(nobookopen));
    EXPECT_TRUE(stored.isEmpty());
}

TEST_F(cardsettle, postingwritesbankandledgerrowsinonetransaction) {
    const auto bank = addbank("Main", 1);
    // The three rows cover the cases: bank and code, code only, and nothing assigned. All three
    // become settled, but only the first reaches banktable and only the first two reach
    // nayegtable.
    auto rows = settlelist({quota("100", "5"), quota("200", nullptr, 2), quota("300", nullptr, 3)});
    assets::applybank(rows[0], QStringLiteral("Main"), bank, d("2024-05-01"));
    assets::applycode(rows[0], QStringLiteral("1A"), QStringLiteral("Food"), d("2024-05-01"));
    assets::applycode(rows[1], QStringLiteral("1a"), QStringLiteral("Food"), d("2024-05-03"));
    const auto before = book().scalar("SELECT count(*) FROM nayegtable");
    EXPECT_TRUE(assets::postsettlement(setup(), rows, file()).ledger);
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM cardtable WHERE ispay = 1"), 3);
    db::statement b = setup().query("SELECT * FROM banktable");
    ASSERT_TRUE(b.next());
    EXPECT_EQ(b.integer("banknum"), bank);
    EXPECT_EQ(b.text("guraday"), QStringLiteral("2024-05-01"));
    EXPECT_EQ(b.text("Item"), QStringLiteral("Shop"));
    EXPECT_TRUE(b.isnull("inmoney"));
    EXPECT_TRUE(b.isnull("Memo"));
    // The bank pays the quota and its charge together, 100 + 5 = 105.
    EXPECT_EQ(b.amount("outmoney"), money::fromwhole(105));
    EXPECT_FALSE(b.next());
    EXPECT_EQ(book().scalar("SELECT count(*) FROM nayegtable") - before, 2);
    EXPECT_EQ(
        book().scalar("SELECT jichul FROM nayegtable WHERE iday = '2024-05-03' AND code = '1a' AND suip IS "
                      "NULL"),
        money::fromwhole(200).raw());
    EXPECT_EQ(testkit::keptsumsmismatch(book()), "");

    // Nothing assigned: marked settled only, no ledger.
    setup().exec("UPDATE cardtable SET ispay = 0");
    rows = settlelist({1, 2});
    // With no code on any row the ledger is not needed, so an empty settlebook is accepted.
    EXPECT_FALSE(assets::postsettlement(setup(), rows, {}).ledger);
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM cardtable WHERE ispay = 1"), 2);
    EXPECT_EQ(count("banktable"), 1);

    // A failure leaves both files unchanged.
    setup().exec("UPDATE cardtable SET ispay = 0");
    rows = settlelist({1});
    assets::applycode(rows[0], QStringLiteral("1a"), QStringLiteral("Food"), d("2024-05-01"));
    assets::applybank(rows[0], QStringLiteral("Main"), bank, d("2024-05-01"));
    // ABORT undoes only the failing insert and leaves earlier statements of a transaction
    // standing. The unchanged counts below therefore depend on postsettlement rolling back the
    // settled flags and the ledger row itself.
    setup().exec("CREATE TRIGGER nobank BEFORE INSERT ON banktable BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_THROW(assets::postsettlement(setup(), rows, file()), db::error);
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM cardtable WHERE ispay = 1"), 0);
    EXPECT_EQ(book().scalar("SELECT count(*) FROM nayegtable") - before, 2);
    EXPECT_EQ(testkit::keptsumsmismatch(book()), "");
}

TEST_F(cardsettle, aquotasettledmeanwhileisrefusedandnothingiswritten) {
    const auto bank = addbank("Main", 1);
    const auto first = quota("100", "5"), second = quota("200", nullptr, 2);
    // Two settle lists read before either is posted (two windows, two copies of the program).
    auto mine = settlelist({first, second});
    auto theirs = settlelist({second});
    for (auto* rows : {&mine, &theirs})
        for (auto& r : *rows) {
            assets::applybank(r, QStringLiteral("Main"), bank, d("2024-05-01"));
            assets::applycode(r, QStringLiteral("1a"), QStringLiteral("Food"), d("2024-05-01"));
        }
    const auto ledgerbefore = book().scalar("SELECT count(*) FROM nayegtable");

    // The other list is settled through a connection of its own.
    {
        db::connection other;
        other.open(setup().path(), folder.key());
        const assets::settleoutcome o = assets::postsettlement(other, theirs, file());
        EXPECT_FALSE(o.stale);
        EXPECT_TRUE(o.ledger);
    }
    const assets::settleoutcome o = assets::postsettlement(setup(), mine, file());
    ASSERT_TRUE(o.stale);
    // stale holds the zero-based index of the refused row in the posted vector, whereas the
    // message counts from 1 and says row 2.
    EXPECT_EQ(*o.stale, 1u);
    EXPECT_FALSE(o.ledger);
    EXPECT_EQ(assets::staletext(mine[1]),
              QStringLiteral("The quota in row 2 (Shop, 24-04-14) has been settled or deleted in the "
                             "meantime. Nothing was settled."));
    // The bank was charged once, the ledger written once, and the first quota is still open.
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM banktable"), 1);
    EXPECT_EQ(setup().scalar("SELECT outmoney FROM banktable"), money::fromwhole(200).raw());
    EXPECT_EQ(book().scalar("SELECT count(*) FROM nayegtable") - ledgerbefore, 1);
    EXPECT_EQ(setup().scalar("SELECT ispay FROM cardtable WHERE idx = ?", first), 0);

    // A quota deleted meanwhile is refused alike; set aside, the rest settles.
    setup().exec("DELETE FROM cardtable WHERE idx = ?", second);
    EXPECT_EQ(assets::postsettlement(setup(), mine, file()).stale, std::optional<std::size_t>(1));
    // The refused post left the row copies usable, so dropping the stale one is enough to post the
    // rest without reading the list again.
    mine.pop_back();
    EXPECT_FALSE(assets::postsettlement(setup(), mine, file()).stale);
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM banktable"), 2);
    EXPECT_EQ(setup().scalar("SELECT ispay FROM cardtable WHERE idx = ?", first), 1);
}
