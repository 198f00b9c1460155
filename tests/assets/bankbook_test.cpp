/*
 * Covers the bank side: registers with running balances, the checks on typed entries, transfers
 * and ledger codes, and the write path that stores bank rows with an optional copy in the account
 * book. A check parses text into a banktx or transferrows and returns a refusal that reads as
 * false when nothing is wrong; writebank then stores the rows, and the register is read back from
 * the setup database. Bank rows and ledger copy stand or fall together, which the failing-trigger
 * and missing-account tests pin down. Balance limits are a separate question, answered by
 * checkbalances.
 */
#include "app/md.h"
#include "assetbook.h"
#include "assets/bankbook.h"
#include "books/listcodes.h"
#include "platform/numbercheck.h"
#include "support/datafolder.h"

using namespace gildfern;
using testkit::assetbook;

namespace {
const QString plain = QStringLiteral("###,###,###,##0");
}

class bankbook : public assetbook {
  protected:
    void SetUp() override {
        assetbook::SetUp();
        listcodes::namesub(book(), "1a", "Food");
        listcodes::namesub(book(), "0a", "Salary");
    }
    assets::bookfile file() { return {book().path(), folder.key()}; }
    std::int64_t ledgerrows() { return book().scalar("SELECT count(*) FROM nayegtable"); }
};

TEST_F(bankbook, registerrunningbalanceinbothorders) {
    const auto a = addbank("Main", 1);
    // Inserted out of date order, so the register has to sort: 10.4, then 20.8, then 20.8 - 30 =
    // -9.2, printed as 10, 21 and -9 in whole units.
    addtx(a, "2024-01-05", nullptr, "30", "Rent");
    addtx(a, "2024-01-02", "10.4", nullptr);
    addtx(a, "2024-01-02", "10.4", nullptr); // same date: by key
    auto v = assets::readregister(setup(), a, false, plain);
    ASSERT_EQ(v.cells.size(), 4u);
    EXPECT_EQ(v.cells[0].join('|'), QStringLiteral("1|2024-01-02|Pay|10||10|"));
    EXPECT_EQ(v.cells[1][5], QStringLiteral("21")); // 20.8 from the stored amounts
    EXPECT_EQ(v.cells[2].join('|'), QStringLiteral("3|2024-01-05|Rent||30|-9|"));
    EXPECT_EQ(v.cells[3].join('|'), QStringLiteral("4||Total amount|21|30|-9|"));
    EXPECT_EQ(v.caption(), QStringLiteral("Main Account transaction  "));
    EXPECT_EQ(v.balance, *money::parse("-9.2"));

    v = assets::readregister(setup(), a, true, plain);
    EXPECT_EQ(v.cells[0][2], QStringLiteral("Rent"));
    EXPECT_EQ(v.cells[0][5], QStringLiteral("-9"));
    EXPECT_GT(v.keys[1], v.keys[2]);                // newer key first on one date
    EXPECT_EQ(v.cells[2][5], QStringLiteral("10")); // the oldest row carries its own amount
    EXPECT_EQ(v.cells[3][2], QStringLiteral("Total amount"));

    // An account without transactions yields no cells at all, not even a total row, while its
    // balance is a usable zero.
    const auto empty = assets::readregister(setup(), addbank("None", 2), false, plain);
    EXPECT_TRUE(empty.cells.empty());
    EXPECT_EQ(empty.balance.format(plain), QStringLiteral("0"));
}

TEST_F(bankbook, entrychecksinorder) {
    // The cases take the refusals in turn, with blanks counted as empty and a lone sign as no
    // number. The focus names the field to correct; box::none goes with the empty message of an
    // accepted entry.
    const struct {
        const char *payee, *in, *out, *message;
        assets::box focus;
    } cases[] = {
        {"  ", "1", "", "Please enter the item field!", assets::box::payee},
        {"Rent", " ", "", "Please enter the deposit or payment field!", assets::box::deposit},
        {"Rent", "1", "2", "Please enter only one, either deposit or payment field", assets::box::deposit},
        {"Rent", "-", "", "Please use numbers only!", assets::box::deposit},
        {"Rent", "", "+", "Please use numbers only!", assets::box::payment},
        {"Rent", "", "500", "", assets::box::none},
    };
    for (const auto& c : cases) {
        assets::banktx tx;
        const auto r = assets::checkentry(c.payee, c.in, c.out, tx);
        EXPECT_EQ(r.message, QString::fromLatin1(c.message)) << c.payee << c.in << c.out;
        EXPECT_EQ(r.focus, c.focus);
    }
    assets::banktx tx;
    EXPECT_EQ(assets::checkedit("x", "", "", tx).focus, assets::box::payment);
    EXPECT_FALSE(assets::checkedit(" x ", "-5", "", tx));
    EXPECT_EQ(tx.item, QStringLiteral(" x "));
    EXPECT_EQ(tx.in, money::fromwhole(-5));
    EXPECT_FALSE(tx.out);
}

TEST_F(bankbook, ledgercodechecks) {
    // The two codes shorter than two characters get the first message, two blanks the second, and
    // a two-character code that the book does not hold the third. Letter case is ignored in the
    // lookup, so "1A" finds "1a".
    const struct {
        const char *code, *message;
    } cases[] = {
        {"", "The entered List Code is wrong!"},
        {"1", "The entered List Code is wrong!"},
        {"  ", "Please fill in the Code List field!"},
        {"1b", "Please fill in the code that is currently being used!"},
        {"1A", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(assets::checkledgercode(book(), c.code).no.message, QString::fromLatin1(c.message))
            << c.code;
    EXPECT_EQ(assets::checkledgercode(book(), "1A").stored, QStringLiteral("1a")); // the book's spelling

    // No book open: refused before the code is looked at, nothing handed on to write.
    db::connection none{db::filewords{nobookopen}};
    const assets::codecheck c = assets::checkledgercode(none, "1a");
    EXPECT_EQ(c.no.message, QStringLiteral("No account book is open."));
    EXPECT_EQ(c.no.focus, assets::box::book);
    EXPECT_TRUE(c.stored.isEmpty());
}

TEST_F(bankbook, ledgercopysidefollowsthecode) {
    const auto a = addbank("Main", 1);
    assets::banktx tx;
    tx.banknum = a;
    tx.day = d("2024-03-01");
    tx.item = "It's";
    tx.in = money::fromwhole(100);
    assets::writebank(setup(), {tx}, assets::ledgercopy{tx.day, tx.item, money::fromwhole(100), "1a"},
                      file());
    // The copy brings its own amount: the bank row is again the deposit of 100, while the ledger
    // gets 7. Under "0a" it goes to suip, under "1a" above to jichul, although the bank row is a
    // deposit both times.
    assets::writebank(setup(), {tx}, assets::ledgercopy{tx.day, tx.item, money::fromwhole(7), "0a"}, file());
    EXPECT_EQ(count("banktable"), 2);
    EXPECT_EQ(book().scalar(
                  "SELECT count(*) FROM nayegtable WHERE iday = '2024-03-01' AND Item = ? AND suip IS NULL "
                  "AND jichul = ? AND code = '1a'",
                  QStringLiteral("It's"), money::fromwhole(100)),
              1);
    EXPECT_EQ(
        book().scalar("SELECT count(*) FROM nayegtable WHERE suip = ? AND jichul IS NULL AND code = '0a'",
                      money::fromwhole(7)),
        1);
    // Without a copy only the bank row is written.
    assets::writebank(setup(), {tx}, std::nullopt, file());
    EXPECT_EQ(ledgerrows(), 2);
    EXPECT_EQ(count("banktable"), 3);
}

TEST_F(bankbook, afailingbankwriteleavesnoledgerrow) {
    const auto a = addbank("Main", 1);
    assets::banktx tx;
    tx.banknum = a;
    tx.day = d("2024-03-01");
    tx.item = "x";
    tx.out = money::fromwhole(5);
    // The trigger makes the bank INSERT fail in the middle of the write. ABORT takes back that one
    // statement and keeps the transaction open, so an empty ledger afterwards shows that writebank
    // itself rolled back.
    setup().exec(
        "CREATE TEMP TRIGGER failing BEFORE INSERT ON banktable BEGIN SELECT RAISE(ABORT, 'full'); END");
    EXPECT_THROW(
        assets::writebank(setup(), {tx}, assets::ledgercopy{tx.day, "x", money::fromwhole(5), "1a"}, file()),
        db::error);
    EXPECT_EQ(ledgerrows(), 0);
    EXPECT_EQ(count("banktable"), 0);
    EXPECT_FALSE(setup().intransaction());
    // The book is detached again: a later copy works.
    setup().exec("DROP TRIGGER failing");
    assets::writebank(setup(), {tx}, assets::ledgercopy{tx.day, "x", money::fromwhole(5), "1a"}, file());
    EXPECT_EQ(ledgerrows(), 1);
}

TEST_F(bankbook, norowwithoutitsaccount) {
    // No account at all (key 0), and an account deleted since the register read it.
    const auto gone = addbank("Gone", 1);
    setup().exec("DELETE FROM bankinfo");
    for (const std::int64_t key : {std::int64_t(0), gone}) {
        assets::banktx tx;
        tx.banknum = key;
        tx.day = d("2024-03-01");
        tx.item = "x";
        tx.out = money::fromwhole(5);
        // A missing account is reported by false, not by an exception, and the ledger copy is held
        // back with the bank row; otherwise the book would show an amount that no register has.
        EXPECT_FALSE(assets::writebank(setup(), {tx},
                                       assets::ledgercopy{tx.day, "x", money::fromwhole(5), "1a"}, file()));
        EXPECT_FALSE(assets::writebank(setup(), {tx}, std::nullopt, file()));
    }
    EXPECT_EQ(count("banktable"), 0);
    EXPECT_EQ(ledgerrows(), 0);
}

TEST_F(bankbook, transferrowsandchecks) {
    const auto a = addbank("A", 1), b = addbank("B", 2);
    assets::transferentry e;
    e.day = d("2024-02-02");
    e.payee = " Move ";
    // The amount reaches the receiving account in full and the charge falls on the sender, so A
    // pays 1000 + 20 = 1020 and B receives 1000.
    e.amount = "1000";
    e.charge = "20";
    e.memo = "m";
    e.from = a;
    e.to = b;
    assets::transferrows out;
    ASSERT_FALSE(assets::checktransfer(e, out));
    EXPECT_EQ(out.total, money::fromwhole(1020));
    assets::writebank(setup(), out.rows, std::nullopt, file());
    EXPECT_EQ(setup().scalar(
                  "SELECT count(*) FROM banktable WHERE banknum = ? AND outmoney = ? AND inmoney IS NULL "
                  "AND Item = ' Move ' AND Memo = 'm' AND guraday = '2024-02-02'",
                  a, money::fromwhole(1020)),
              1);
    EXPECT_EQ(setup().scalar(
                  "SELECT count(*) FROM banktable WHERE banknum = ? AND inmoney = ? AND outmoney IS NULL", b,
                  money::fromwhole(1000)),
              1);

    // The flags from and to tell whether that account stays chosen. A charge may be empty but not
    // a lone sign, and a negative amount passes.
    const struct {
        const char *payee, *amount, *charge;
        bool from, to;
        const char* message;
    } cases[] = {
        {" ", "1", "", true, true, "Please enter the item field!"},
        {"p", " ", "", true, true, "Please enter transfer amount!"},
        {"p", "-", "", true, true, "Please use numbers only!"},
        {"p", "1", "+", true, true, "Please use numbers only!"},
        {"p", "1", "", false, true, "Please select account you want to transfer money from(From account)!"},
        {"p", "1", "", true, false, "Please select account you want to transfer money to(To account)!"},
        {"p", "-5", "", true, true, ""},
    };
    for (const auto& c : cases) {
        // Starting from the valid entry e leaves the field under test as the one thing that can be
        // refused.
        assets::transferentry x = e;
        x.payee = c.payee;
        x.amount = c.amount;
        x.charge = c.charge;
        if (!c.from) x.from.reset();
        if (!c.to) x.to.reset();
        EXPECT_EQ(assets::checktransfer(x, out).message, QString::fromLatin1(c.message))
            << c.payee << c.amount;
    }
}

TEST_F(bankbook, editanddelete) {
    const auto a = addbank("A", 1);
    const auto t = addtx(a, "2024-01-01", "10", nullptr);
    auto tx = assets::loadbanktx(setup(), t);
    ASSERT_TRUE(tx);
    // The loaded row is changed and written back whole, so banknum, left untouched here, must
    // survive the update.
    tx->in.reset();
    tx->out = money::fromwhole(4);
    tx->memo.clear();
    EXPECT_TRUE(assets::updatebanktx(setup(), t, *tx));
    EXPECT_EQ(setup().scalar(
                  "SELECT count(*) FROM banktable WHERE inmoney IS NULL AND outmoney = ? AND banknum = ?",
                  money::fromwhole(4), a),
              1);
    assets::deletebanktx(setup(), t);
    EXPECT_FALSE(assets::loadbanktx(setup(), t));
    EXPECT_FALSE(assets::updatebanktx(setup(), t, *tx));
}

TEST_F(bankbook, savebox) {
    // A box that was never stored reads as 0, the same as one stored as 0.
    EXPECT_EQ(assets::readsavebox(setup(), 1), 0);
    assets::storesavebox(setup(), 1, 1);
    assets::storesavebox(setup(), 3, 1);
    EXPECT_EQ(assets::readsavebox(setup(), 1), 1);
    EXPECT_EQ(assets::readsavebox(setup(), 2), 0);
    assets::storesavebox(setup(), 1, 0);
    EXPECT_EQ(assets::readsavebox(setup(), 1), 0);
    // The boxes share one row, which later stores update; a new row per store would leave three
    // here.
    EXPECT_EQ(count("setupval"), 1);
}

// A deposit, an edit or a transfer whose account balance would pass the largest amount is
// refused; the balance of an account already past it may move back towards zero.
TEST_F(bankbook, balancespasttherangearerefused) {
    const auto a = addbank("A", 1), b = addbank("B", 2);
    // One amount of this size fits within the range and two, 1,200,000,000,000,000, do not, which
    // lets a single extra row cross the limit.
    const money big = money::fromwhole(600'000'000'000'000);
    const auto tx = [](std::int64_t bank, std::optional<money> in, std::optional<money> out) {
        assets::banktx t;
        t.banknum = bank;
        t.day = QDate(2024, 2, 2);
        t.item = QStringLiteral("x");
        t.in = in;
        t.out = out;
        return t;
    };
    assets::writebank(setup(), {tx(a, big, std::nullopt)}, std::nullopt, file());
    // Kept for the edit case below, and read at once because a later insert would change lastid().
    const std::int64_t first = setup().lastid();
    EXPECT_EQ(assets::checkbalances(setup(), {tx(a, big, std::nullopt)}).message, totaltoolarge);
    EXPECT_FALSE(assets::checkbalances(setup(), {tx(b, big, std::nullopt)}));
    // Naming the key takes the stored row out of the sum, so the new balance is one big and not
    // two.
    EXPECT_FALSE(assets::checkbalances(setup(), {tx(a, big, std::nullopt)}, first)); // the row replaced
    // A transfer from A to B moves the amount from one balance to the other.
    EXPECT_FALSE(assets::checkbalances(setup(), {tx(a, std::nullopt, big), tx(b, big, std::nullopt)}));
    // An old file whose balance already passed the range.
    setup().exec("INSERT INTO banktable (banknum, guraday, Item, inmoney) VALUES (?, '2024-02-03', 'y', ?)",
                 a, big);
    EXPECT_EQ(assets::checkbalances(setup(), {tx(a, money::fromwhole(1), std::nullopt)}).message,
              totaltoolarge);
    EXPECT_FALSE(assets::checkbalances(setup(), {tx(a, std::nullopt, money::fromwhole(1))}));
    // The register does not fail on such a balance; the total row prints the outofrange text in
    // place of a number.
    EXPECT_EQ(assets::readregister(setup(), a, false, plain).cells.back()[5], outofrange);
}
