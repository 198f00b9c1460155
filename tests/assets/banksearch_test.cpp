/*
 * Runs bank searches over a small set of rows in two accounts, plus one row whose account does not
 * exist. runsearch first checks the criteria and returns a message when it refuses them; otherwise
 * it fills the cells, the row keys, the count and a total row. Criteria that are not set do not
 * narrow the search, but a search with none set is refused.
 */
#include "assetbook.h"
#include "assets/banksearch.h"

using namespace gildfern;
using testkit::assetbook;

namespace {
const QString plain = QStringLiteral("###,###,###,##0");
}

class banksearch : public assetbook {
  protected:
    void SetUp() override {
        assetbook::SetUp();
        a = addbank("Main", 1);
        b = addbank("Second", 2);
        addtx(a, "2024-01-02", "0.4", nullptr, "Salary 100%");
        addtx(a, "2024-01-03", nullptr, "50", "Rent");
        addtx(b, "2024-01-03", "70", nullptr, "Rent back");
        // No account has the key 999, so a search must keep this row even though it finds no
        // account name for it.
        addtx(999, "2024-01-04", "0.4", nullptr, "Orphan");
    }
    QStringList payees(const assets::searchresult& r) {
        QStringList out;
        // count leaves out the total row that follows the found rows in cells, so the loop stops
        // before it.
        for (int i = 0; i < r.count; ++i)
            out << r.cells[i][2];
        return out;
    }
    std::int64_t a = 0, b = 0;
};

TEST_F(banksearch, criteriaandtheirrefusals) {
    assets::searchcriteria c;
    EXPECT_EQ(assets::runsearch(setup(), c, plain).message, QStringLiteral("No search option found"));
    c.usedates = true;
    c.from = d("2024-01-03");
    c.to = d("2024-01-02");
    EXPECT_EQ(assets::runsearch(setup(), c, plain).message,
              QStringLiteral("Starting date must be the same or before the ending date."));
    c.to = c.from; // one day
    EXPECT_EQ(payees(assets::runsearch(setup(), c, plain)), QStringList({"Rent", "Rent back"}));

    assets::searchcriteria p;
    p.payee = "ent"; // anywhere in the payee
    EXPECT_EQ(payees(assets::runsearch(setup(), p, plain)), QStringList({"Rent", "Rent back"}));
    p.payee = "0%"; // a "%" typed matches itself
    EXPECT_EQ(payees(assets::runsearch(setup(), p, plain)), QStringList({"Salary 100%"}));
    p.payee = "O'Neil"; // a quote is only a character
    EXPECT_EQ(assets::runsearch(setup(), p, plain).count, 0);
    p.payee.clear();
    p.bank = b;
    EXPECT_EQ(payees(assets::runsearch(setup(), p, plain)), QStringList({"Rent back"}));
}

TEST_F(banksearch, amountconditions) {
    // Column 0 is income, 1 expense and 2 either one. The stored amounts are 50, 70 and 0.4 twice,
    // so "smaller than 50" finds the two 0.4 rows and leaves out the 50 itself.
    const struct {
        int column, condition;
        const char* amount;
        QStringList want;
    } cases[] = {
        {1, 0, "50", {"Rent"}},                  // Expense, exact
        {0, 1, "50", {"Rent back"}},             // Income, same or greater
        {2, 1, "50", {"Rent", "Rent back"}},     // either side
        {2, 4, "50", {"Salary 100%", "Orphan"}}, // smaller
        {2, 3, "70", {}},
    };
    for (const auto& c : cases) {
        assets::searchcriteria s;
        s.column = c.column;
        s.condition = c.condition;
        s.amount = c.amount;
        EXPECT_EQ(payees(assets::runsearch(setup(), s, plain)), c.want) << c.column << c.condition;
    }
    assets::searchcriteria s;
    s.amount = "-";
    EXPECT_EQ(assets::runsearch(setup(), s, plain).message, QStringLiteral("Please use numbers only!"));
}

TEST_F(banksearch, rowsnamesorderandtotal) {
    assets::searchcriteria c;
    c.usedates = true;
    c.from = d("2024-01-01");
    c.to = d("2024-12-31");
    c.newestfirst = true;
    const auto r = assets::runsearch(setup(), c, plain);
    ASSERT_EQ(r.count, 4);
    EXPECT_EQ(r.caption(), QStringLiteral("Search result   (found :4)"));
    // The stored 0.4 prints as 0, so adding up the printed texts would give 70; the total row
    // below shows 70.8 rounded to 71.
    EXPECT_EQ(r.cells[0].join('|'), QStringLiteral("1|2024-01-04|Orphan|0||")); // no account name
    EXPECT_EQ(r.cells[1][2], QStringLiteral("Rent"));                           // one date: ascending key
    EXPECT_EQ(r.cells[2][5], QStringLiteral("Bank-Second"));
    // The total sums the stored amounts: 0.4 + 70 + 0.4.
    EXPECT_EQ(r.cells[4].join('|'), QStringLiteral("||Total amount|71|50|"));
    EXPECT_EQ(r.keys.size(), 4u);
}
