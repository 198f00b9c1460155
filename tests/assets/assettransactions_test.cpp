/*
 * Exercises the transaction registers of the stock, insurance and real-estate families, from typed
 * text to stored row to displayed list and Excel sheet. Rows go in through writeassettx on the
 * setup database, which can put a copy into the account book's ledger in the same unit of work,
 * and come back through readassetlist with a running balance. The tests compare the formatted
 * cells, or query the tables directly where NULL and exact amounts matter. The entry checks turn
 * text into an assettx before anything is written. The closing export test works from a fixed grid
 * instead.
 */
#include "assetbook.h"
#include "assets/assetregisterexport.h"
#include "assets/assettransactions.h"
#include "books/listcodes.h"
#include "platform/sheetlayout.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QJsonArray>

using namespace gildfern;
using assets::family;
using testkit::assetbook;

namespace {
// These patterns decide how an amount is printed, not how it is summed: with this one 10.4 prints
// as 10 and 20.8 as 21, while cents gives 10.40 and 20.80.
const QString whole = QStringLiteral("###,###,###,##0");
const QString cents = QStringLiteral("###,###,###,##0.00");
} // namespace

class assettransactions : public assetbook {
  protected:
    void SetUp() override {
        assetbook::SetUp();
        // The ledger copies below use these two codes. A copy under "1a" ends up in jichul and one
        // under "0a" in suip, so one of each is registered.
        listcodes::namesub(book(), "1a", "Food");
        listcodes::namesub(book(), "0a", "Salary");
    }
    // The writer is given the book's path and key instead of the book() connection, and book()
    // then serves the tests as a separate reader of the result.
    assets::bookfile file() { return {book().path(), folder.key()}; }
    std::int64_t ledgerrows() { return book().scalar("SELECT count(*) FROM nayegtable"); }
    // A nullptr for in or out means no amount at all, which is stored as NULL and is not the same
    // as a "0".
    assets::assettx tx(std::int64_t owner, const char* day, const char* in, const char* out,
                       const char* item = "Pay", const char* memo = "") {
        assets::assettx t;
        t.owner = owner;
        t.day = d(day);
        t.item = QString::fromUtf8(item);
        t.in = m(in);
        t.out = m(out);
        t.memo = QString::fromUtf8(memo);
        return t;
    }
    void add(family f, const assets::assettx& t) {
        assets::writeassettx(setup(), f, t, std::nullopt, file());
    }
};

TEST_F(assettransactions, runningbalanceinbothordersforeveryfamily) {
    for (family f : {family::stock, family::insurance, family::realestate}) {
        // The rows go in out of date order, so the balance has to follow the date: 1 March gives
        // 100, 2 March 100 - 30 = 70, 3 March 70 + 50 = 120. Listing the newest first turns the
        // rows round but not the sum, so the top row then carries 120.
        add(f, tx(7, "2024-03-03", "50", nullptr));
        add(f, tx(7, "2024-03-01", "100", nullptr, "Pay", "two\r\nlines"));
        add(f, tx(7, "2024-03-02", nullptr, "30"));
        add(f, tx(8, "2024-03-02", nullptr, "999")); // another record
        auto v = assets::readassetlist(setup(), f, 7, true, whole);
        ASSERT_EQ(v.cells.size(), 4u);
        EXPECT_EQ(v.cells[0].join('|'), QStringLiteral("1|2024-03-03|Pay|50||120|"));
        EXPECT_EQ(v.cells[1][5], QStringLiteral("70"));
        // The line break in the memo comes out as one space, and the row number follows the
        // displayed position, so the oldest row is number 3 here.
        EXPECT_EQ(v.cells[2].join('|'), QStringLiteral("3|2024-03-01|Pay|100||100|two lines"));
        EXPECT_EQ(v.cells[3].join('|'), QStringLiteral("4||Total amount|150|30|120|"));
        v = assets::readassetlist(setup(), f, 7, false, whole);
        EXPECT_EQ(v.cells[0][5], QStringLiteral("100"));
        EXPECT_EQ(v.cells[2][5], QStringLiteral("120"));
        EXPECT_EQ(v.cells[3].join('|'), QStringLiteral("4||Total amount|150|30|120|"));
        // An owner without rows gets an empty list, not a lone total row, so code that takes the
        // last row must test for empty first.
        EXPECT_TRUE(assets::readassetlist(setup(), f, 9, false, whole).cells.empty());
    }
}

TEST_F(assettransactions, balanceisexactwhatevertheshownpattern) {
    add(family::stock, tx(1, "2024-01-02", "10.4", nullptr));
    add(family::stock, tx(1, "2024-01-02", "10.4", nullptr)); // same date: by key
    auto v = assets::readassetlist(setup(), family::stock, 1, false, whole);
    EXPECT_EQ(v.cells[0][3], QStringLiteral("10"));
    EXPECT_EQ(v.cells[1][5], QStringLiteral("21")); // 20.8, not 10 + 10
    EXPECT_EQ(v.balance, *money::parse("20.8"));
    v = assets::readassetlist(setup(), family::stock, 1, true, cents);
    EXPECT_GT(v.keys[0], v.keys[1]); // newer key first on one date
    EXPECT_EQ(v.cells[1][5], QStringLiteral("10.40"));
    EXPECT_EQ(v.cells[2].join('|'), QStringLiteral("3||Total amount|20.80|0.00|20.80|"));
    add(family::stock, tx(2, "2024-01-02", nullptr, "-5"));
    EXPECT_EQ(assets::readassetlist(setup(), family::stock, 2, false, whole).cells[0][5],
              QStringLiteral("5"));
}

// The bank register and the asset registers keep one balance rule: a row adds its deposit when it
// has one and else takes off its payment; the total row counts every deposit and every payment.
// Rows with both amounts or neither are never written by the program; an old or foreign file may
// hold them.
TEST_F(assettransactions, onebalanceruleforthebankandtheassetregisters) {
    // The balance column is the running balance after that row: 0 + 100 = 100, 100 - 30 = 70, 70 +
    // 20 = 90 with the 5 left out, and 90 again for the empty row.
    const struct {
        const char *in, *out, *balance;
    } rows[] = {
        {"100", nullptr, "100"},  // a deposit
        {nullptr, "30", "70"},    // a payment
        {"20", "5", "90"},        // both: the deposit counts
        {nullptr, nullptr, "90"}, // neither: the balance stays
    };
    // The total row adds up the columns on their own: 100 + 20 = 120 and 30 + 5 = 35, hence 85. It
    // differs from the last running balance, 90, by the 5 that the row with both amounts does not
    // subtract.
    const QString total = QStringLiteral("5||Total amount|120|35|85|");
    const std::int64_t bank = addbank("Main", 1);
    int day = 1;
    for (const auto& r : rows) {
        const QString on = QStringLiteral("2024-03-0%1").arg(day++);
        addtx(bank, on.toLatin1().constData(), r.in, r.out);
        for (family f : {family::stock, family::insurance, family::realestate})
            add(f, tx(1, on.toLatin1().constData(), r.in, r.out));
    }
    // ASSERT_EQ returns from the function it stands in, here just the lambda, so a wrong row count
    // ends this check before it indexes past the cells, and the other registers are still tested.
    auto check = [&](const std::vector<QStringList>& cells, bool newestfirst, const char* where) {
        SCOPED_TRACE(where);
        ASSERT_EQ(cells.size(), std::size(rows) + 1);
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            const std::size_t at = newestfirst ? std::size(rows) - 1 - i : i;
            EXPECT_EQ(cells[at][5], QString::fromLatin1(rows[i].balance)) << "row " << i;
        }
        EXPECT_EQ(cells.back().join('|'), total);
    };
    for (bool newestfirst : {false, true}) {
        const auto b = assets::readregister(setup(), bank, newestfirst, whole);
        check(b.cells, newestfirst, "bank");
        EXPECT_EQ(b.balance, *money::parse("90"));
        for (family f : {family::stock, family::insurance, family::realestate}) {
            const auto a = assets::readassetlist(setup(), f, 1, newestfirst, whole);
            check(a.cells, newestfirst, "asset");
            EXPECT_EQ(a.balance, *money::parse("90"));
        }
    }
}

TEST_F(assettransactions, entryandeditchecksinorder) {
    // The cases take the refusals in turn: item, missing amount, two amounts, number format.
    // Blanks count as empty, a lone sign is not a number, and the focus goes to the field with the
    // faulty text.
    const struct {
        const char *payee, *in, *out, *message;
        assets::box focus;
    } cases[] = {
        {"  ", "1", "", "Please enter the item field!", assets::box::payee},
        {"Rent", " ", "", "Please enter the deposit or payment field!", assets::box::deposit},
        {"Rent", "1", "2", "Please enter only one, either deposit or payment field", assets::box::deposit},
        {"Rent", "-", "", "Please use numbers only!", assets::box::deposit},
        {"Rent", "", "+", "Please use numbers only!", assets::box::payment},
        {"Rent", "", "-x", "Please use numbers only!", assets::box::payment},
        {"Rent", "", "500", "", assets::box::none},
    };
    for (const auto& c : cases) {
        assets::assettx t;
        const auto r = assets::checkassetentry(c.payee, c.in, c.out, t);
        EXPECT_EQ(r.message, QString::fromLatin1(c.message)) << c.payee << c.in << c.out;
        EXPECT_EQ(r.focus, c.focus);
    }
    assets::assettx t;
    // The edit check differs from the entry check in where it sends the user: a missing amount
    // puts the focus on payment here, on deposit there.
    auto r = assets::checkassetedit(family::stock, "x", "", "", t);
    EXPECT_EQ(r.message, QStringLiteral("Please enter the deposit or payment field!"));
    EXPECT_EQ(r.focus, assets::box::payment);
    for (family f : {family::insurance, family::realestate}) {
        EXPECT_EQ(assets::checkassetedit(f, "x", "", " ", t).message,
                  QStringLiteral("Please enter the Income or Expense field!"));
        r = assets::checkassetedit(f, "x", "1", "2", t);
        EXPECT_EQ(r.message, QStringLiteral("Please enter only one, either Income or Expense field"));
        EXPECT_EQ(r.focus, assets::box::payment);
    }
    // A false result means nothing was refused. The item keeps its outer blanks, a negative amount
    // is accepted, and the empty text leaves out unset instead of zero.
    EXPECT_FALSE(assets::checkassetedit(family::stock, " x ", "-5", "", t));
    EXPECT_EQ(t.item, QStringLiteral(" x "));
    EXPECT_EQ(t.in, money::fromwhole(-5));
    EXPECT_FALSE(t.out);
}

TEST_F(assettransactions, ledgercopysidefollowsthecodeandbothrowsarewritten) {
    auto t = tx(3, "2024-03-01", "100", nullptr, "It's", "a\nb");
    // The asset row is a deposit, yet the "1a" copy lands in jichul with suip NULL: the code picks
    // the ledger side, not the side of the transaction.
    assets::writeassettx(setup(), family::realestate, t,
                         assets::ledgercopy{t.day, t.item, money::fromwhole(100), "1a"}, file());
    EXPECT_EQ(
        book().scalar("SELECT count(*) FROM nayegtable WHERE iday = '2024-03-01' AND Item = ? AND suip IS "
                      "NULL AND jichul = ? AND code = '1a'",
                      QStringLiteral("It's"), money::fromwhole(100)),
        1);
    EXPECT_EQ(
        setup().scalar("SELECT count(*) FROM realtable WHERE realnum = 3 AND readday = '2024-03-01' AND "
                       "inmoney = ? AND outmoney IS NULL AND Memo = ?",
                       money::fromwhole(100), QStringLiteral("a\nb")),
        1);
    t = tx(3, "2024-03-02", nullptr, "7");
    assets::writeassettx(setup(), family::insurance, t,
                         assets::ledgercopy{t.day, t.item, money::fromwhole(7), "0a"}, file());
    EXPECT_EQ(book().scalar("SELECT count(*) FROM nayegtable WHERE suip = ? AND jichul IS NULL",
                            money::fromwhole(7)),
              1);
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM instable WHERE Memo IS NULL AND outmoney = ?",
                             money::fromwhole(7)),
              1);
    add(family::stock, t);
    EXPECT_EQ(ledgerrows(), 2);
    EXPECT_EQ(count("certitable"), 1);
}

TEST_F(assettransactions, afailingtransactionwriteleavesnoledgerrow) {
    const auto t = tx(1, "2024-03-01", nullptr, "5");
    // RAISE(ABORT) undoes its own INSERT but leaves the surrounding transaction open in SQLite, so
    // taking back the ledger row is up to writeassettx. The trigger is TEMP and belongs to this
    // connection, so the insert it blocks must run through setup().
    setup().exec(
        "CREATE TEMP TRIGGER failing BEFORE INSERT ON certitable BEGIN SELECT RAISE(ABORT, 'full'); END");
    EXPECT_THROW(assets::writeassettx(setup(), family::stock, t,
                                      assets::ledgercopy{t.day, "x", money::fromwhole(5), "1a"}, file()),
                 db::error);
    EXPECT_EQ(ledgerrows(), 0);
    EXPECT_EQ(count("certitable"), 0);
    EXPECT_FALSE(setup().intransaction());
    setup().exec("DROP TRIGGER failing");
    assets::writeassettx(setup(), family::stock, t, assets::ledgercopy{t.day, "x", money::fromwhole(5), "1a"},
                         file());
    EXPECT_EQ(ledgerrows(), 1);
}

TEST_F(assettransactions, editanddeletebykey) {
    add(family::realestate, tx(4, "2024-01-01", "10", nullptr, "p", "m"));
    const auto k = setup().lastid();
    auto t = assets::loadassettx(setup(), family::realestate, k);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->owner, 4);
    EXPECT_EQ(t->day, d("2024-01-01"));
    EXPECT_EQ(t->in->plain(), QStringLiteral("10"));
    // The deposit becomes a payment, the memo goes and the owner changes from 4 to 5, so the
    // update has to write the emptied fields as NULL as well as the new values.
    t->in.reset();
    t->out = money::fromwhole(4);
    t->memo.clear();
    t->owner = 5;
    EXPECT_TRUE(assets::updateassettx(setup(), family::realestate, k, *t));
    EXPECT_EQ(setup().scalar(
                  "SELECT count(*) FROM realtable WHERE realnum = 5 AND inmoney IS NULL AND outmoney = ? "
                  "AND Memo IS NULL",
                  money::fromwhole(4)),
              1);
    EXPECT_FALSE(assets::updateassettx(setup(), family::realestate, k + 1, *t));
    assets::deleteassettx(setup(), family::realestate, k);
    EXPECT_EQ(count("realtable"), 0);
    EXPECT_FALSE(assets::loadassettx(setup(), family::realestate, k));
}

TEST_F(assettransactions, familynames) {
    EXPECT_EQ(assets::saveboxfield(family::stock), 2);
    EXPECT_EQ(assets::saveboxfield(family::insurance), 3);
    EXPECT_EQ(assets::saveboxfield(family::realestate), 4);
    EXPECT_EQ(assets::codemode(family::stock), 6);
    EXPECT_EQ(assets::codemode(family::insurance), 7);
    EXPECT_EQ(assets::codemode(family::realestate), 8);
    EXPECT_EQ(assets::registercaption(family::realestate),
              QStringLiteral("Real-Estate/Others related transaction"));
}

TEST(assetregisterexport, realestatetitlereadsback) {
    testkit::recordingopener opener;
    testkit::scriptedresponder boxes;
    boxes.answer(msgbox::answer::ok);
    // The first line is the heading. The title takes row 1 of the sheet, which puts this heading
    // in row 2, the transaction in row 3 and the total in row 4.
    const assets::gridtexts grid = {
        {"Num", "Date", "Payee", "Deposit", "Payment", "Balance", "memo"},
        {"1", "2024-03-01", "123", "1,000", "", "1,000", "12"},
        {"2", "", "Total amount", "1,000", "0", "1,000", ""},
    };
    ASSERT_TRUE(assets::make_assetregister_excel(family::realestate, grid));
    EXPECT_EQ(boxes.texts(), QStringList{sheet::excelsaved});
    ASSERT_EQ(opener.opened.size(), 1);
    const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    EXPECT_EQ(s.cell("A1")["value"].toString(), QStringLiteral("Real-Estate/Others related transaction"));
    EXPECT_EQ(s.cell("A1")["font"].toString(), QStringLiteral("궁서체"));
    EXPECT_EQ(s.cell("A1")["size"].toDouble(), 16);
    EXPECT_EQ(s.cell("B3")["type"].toString(), QStringLiteral("s"));
    // The memo 12 is read back as text and the payee 123 as a number: digits in the payee column
    // turn into a number cell, while the memo column stays text.
    EXPECT_EQ(s.cell("G3")["value"].toString(), QStringLiteral("12"));
    EXPECT_EQ(s.cell("C3")["value"].toDouble(), 123);
    EXPECT_EQ(s.cell("C4")["value"].toString(), QStringLiteral("Total amount"));
    EXPECT_EQ(s["merged"].toArray().first().toString(), QStringLiteral("A1:G1"));
    EXPECT_EQ(s.cell("G4")["bottom"].toString(), QStringLiteral("hair"));

    sheet::workbook wb;
    // The sheet can be filled without saving a file; cells are then addressed by row and column,
    // with the title at 1, 1. The title font checked above belongs to the real-estate sheet and
    // must not reach this one.
    assets::fillassetregisterexcel(wb, family::stock, grid);
    EXPECT_EQ(std::get<QString>(wb.activesheet().valueat(1, 1)), QStringLiteral("Stock related transaction"));
    EXPECT_NE(wb.activesheet().styleat(1, 1).fontname, QStringLiteral("궁서체"));
}
