/*
 * Covers a recurring rule from the editor to the exported sheet. checkrule validates the typed
 * fields, and its result goes with the same input into saverule, which adds or rewrites a myautoin
 * row that loadrule reads back. The list functions read rules and their generated entries and turn
 * them into display cells, and fillautoexcel lays such a grid out on a worksheet. Stored values
 * and shown text differ on purpose in several places, and the tests check both.
 */
#include "recurring/posting.h"
#include "recurring/ruleeditor.h"
#include "recurring/ruleexport.h"
#include "recurring/rulelist.h"
#include "rulebook.h"

using namespace gildfern;
using recurring::rulebox;
using testkit::rulebook;

namespace {

// Shows no decimals, so a stored 1.6 appears as 2 while sums still use 1.6.
const QString wholes = QStringLiteral("###,###,###,##0");

// Rows are filled by position, so a new field must go at the same place in every initializer,
// including those in the save test.
struct editcase {
    const char *item, *income, *expense, *code;
    bool noend;
    const char *stday, *endday;
    const char* message; // nullptr: passes
    rulebox focus;
};

const char* const datemessage = "Starting Date is the Same as Ending Date or the Dates are in wrong order.";
// Expected for a code without a sub list (1z), for one whose name is NULL (1c), and for a code
// with a quote in it, which must end in this message and not in an SQL error.
const char* const inuse = "Please fill in the Code List that is currently being used on the field!";

// A row with two faults fixes which check comes first: both amounts filled and an empty code
// reports the amounts. An empty or one-character code is "wrong", while two blanks get as far as
// the "fill in" message. Equal dates fail only when the rule has an end date; with noend even
// reversed dates pass.
const editcase edits[] = {
    {"", "", "5", "1a", true, "2024-01-01", "2024-01-01", "Please fill in the Item field", rulebox::item},
    {"   ", "", "5", "1a", true, "2024-01-01", "2024-01-01", "Please fill in the Item field", rulebox::item},
    {"Rent", " ", "", "1a", true, "2024-01-01", "2024-01-01",
     "Please fill in the Income or the Expense field!", rulebox::expense},
    {"Rent", "5", "5", "", true, "2024-01-01", "2024-01-01",
     "Please fill in one of the following fields : Income, Expense!", rulebox::expense},
    {"Rent", "", "5", "", true, "2024-01-01", "2024-01-01", "The entered List Code is wrong!", rulebox::code},
    {"Rent", "", "5", "1", true, "2024-01-01", "2024-01-01", "The entered List Code is wrong!",
     rulebox::code},
    {"Rent", "", "5", "  ", true, "2024-01-01", "2024-01-01", "Please fill in the Code List field!",
     rulebox::code},
    {"Rent", "", "5", "1z", true, "2024-01-01", "2024-01-01", inuse, rulebox::code},
    {"Rent", "", "5", "1c", true, "2024-01-01", "2024-01-01", inuse, rulebox::code},
    {"Rent", "", "5", "1'", true, "2024-01-01", "2024-01-01", inuse, rulebox::code},
    {"Rent", "", "5", "0a", true, "2024-01-01", "2024-01-01",
     "The entered or selected Code List is an Income. Please enter the Code List on the Income field.",
     rulebox::expense},
    {"Rent", "5", "", "1a", true, "2024-01-01", "2024-01-01",
     "The entered or selected Code List is an Expense. Please enter the Code List on the Expense field.",
     rulebox::income},
    {"Rent", "", "-", "1a", true, "2024-01-01", "2024-01-01", "Please use numbers only!", rulebox::expense},
    {"Rent", "+", "", "0a", true, "2024-01-01", "2024-01-01", "Please use numbers only!", rulebox::income},
    {"Rent", "", "5", "1a", false, "2024-01-01", "2024-01-01", datemessage, rulebox::none},
    {"Rent", "", "5", "1a", false, "2024-01-02", "2024-01-01", datemessage, rulebox::none},
    {"Rent", "", "5", "1a", false, "2024-01-01", "2024-01-02", nullptr, rulebox::none},
    {"Rent", "", "5", "1a", true, "2024-01-02", "2024-01-01", nullptr, rulebox::none},
};

// autoday and memo keep their defaults, so a test that saves the input sets them itself. message
// and focus are expectations and are not copied.
recurring::ruleinput input(const editcase& c) {
    recurring::ruleinput in;
    in.item = QString::fromUtf8(c.item);
    in.income = QString::fromLatin1(c.income);
    in.expense = QString::fromLatin1(c.expense);
    in.code = QString::fromLatin1(c.code);
    in.noend = c.noend;
    in.stday = rulebook::d(c.stday);
    in.endday = rulebook::d(c.endday);
    return in;
}

} // namespace

TEST_F(rulebook, editorchecksruninorder) {
    for (const editcase& c : edits) {
        SCOPED_TRACE(std::string(c.item) + "|" + c.income + "|" + c.expense + "|" + c.code + "|" + c.stday +
                     "|" + c.endday);
        const recurring::rulecheck r = recurring::checkrule(book(), input(c));
        EXPECT_EQ(r.ok, c.message == nullptr);
        // A null QString equals an empty one, so a passing check just needs an empty message.
        EXPECT_EQ(r.message, c.message ? QString::fromLatin1(c.message) : QString());
        EXPECT_EQ(r.focus, c.message ? c.focus : rulebox::none);
    }
}

TEST_F(rulebook, editorsavesaddsandrewrites) {
    clock::settoday(d("2024-04-10"));
    recurring::ruleinput in =
        input({" Rent ", "", "12.5", "1A", false, "2024-01-15", "2024-12-31", nullptr, {}});
    in.autoday = 31;
    in.memo = QStringLiteral("line one\nline two");
    const recurring::rulecheck c = recurring::checkrule(book(), in);
    ASSERT_TRUE(c.ok);
    // Key 0 asks for a new row, and the return value is its key; any other key rewrites that row.
    const auto n = recurring::saverule(book(), in, c, clock::today(), 0);
    ASSERT_GT(n, 0);
    EXPECT_EQ(recurring::saverule(book(), in, c, clock::today(), 0), n + 1); // same contents: a new row

    std::optional<recurring::rule> r = recurring::loadrule(book(), n);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->item, QStringLiteral(" Rent ")); // blanks kept
    EXPECT_EQ(r->code, QStringLiteral("1a"));     // the sub list's spelling
    EXPECT_EQ(r->jichul, money::parse("12.5"));
    EXPECT_FALSE(r->suip);
    EXPECT_EQ(r->autoday, 31);
    EXPECT_EQ(r->inputtype, 1);
    EXPECT_EQ(r->stday, d("2024-01-15"));
    EXPECT_EQ(r->endday, d("2024-12-31"));
    EXPECT_EQ(r->bigo, QStringLiteral("line one\nline two"));

    // Rewritten in place, regday today; "No End Date" keeps the picked end date.
    recurring::ruleinput again =
        input({"Salary", "3000", "", "0a", true, "2024-02-01", "2024-01-01", nullptr, {}});
    again.autoday = 5;
    const recurring::rulecheck c2 = recurring::checkrule(book(), again);
    ASSERT_TRUE(c2.ok);
    // The clock moves after the check and before the save, so a regday of 2024-05-01 can only come
    // from the rewrite.
    clock::settoday(d("2024-05-01"));
    EXPECT_EQ(recurring::saverule(book(), again, c2, clock::today(), n), n);
    r = recurring::loadrule(book(), n);
    EXPECT_EQ(r->item, QStringLiteral("Salary"));
    EXPECT_EQ(r->suip, money::fromwhole(3000));
    // The rule changed from expense to income; if the old 12.5 stayed in jichul, it would have an
    // amount on both sides.
    EXPECT_FALSE(r->jichul);
    EXPECT_EQ(r->inputtype, 0);
    EXPECT_EQ(r->endday, d("2024-01-01"));
    EXPECT_TRUE(r->bigo.isEmpty());
    // An empty memo is stored as NULL, yet loadrule gives it back as an empty string.
    EXPECT_EQ(
        book().scalar(
            "SELECT count(*) FROM myautoin WHERE num = ? AND regday = '2024-05-01' AND bigo IS NULL", n),
        1);
    EXPECT_EQ(count("myautoin"), 2);
    EXPECT_EQ(recurring::saverule(book(), again, c2, clock::today(), 999), 0); // gone: nothing written
}

TEST_F(rulebook, rulelistrowsandtotals) {
    addrule(25, "2024-01-01", "2024-06-30", "0a", "1.6", "Interest");
    addrule(31, "2024-01-15", "", "1a", "500000", "Monthly rent", QStringLiteral("a\r\nb"));
    addrule(25, "2024-02-01", "", "0a", "1.6", "Bonus");
    addrule(3, "2024-01-01", "", "1z"); // counted, not listed
    const recurring::rulelist l = recurring::readrulelist(book());
    // count includes the rule whose code 1z has no sub list, while rules leaves it out, so the two
    // may differ and count must not be used to index rules.
    EXPECT_EQ(l.count, 4);
    ASSERT_EQ(l.rules.size(), 3u);
    // The end date is shown because addrule sets InputType 1 when one is given; the rent rule
    // below has 0 and reads "No end date", though its endday column holds the start date. In that
    // rule's memo the CR and the LF each become a blank, hence two between a and b.
    EXPECT_EQ(recurring::rulecells(l.rules[0], 1, wholes),
              QStringList({"1", "25 Day", "Interest", "2", "", "Salary", "2024-01-01", "2024-06-30", ""}));
    EXPECT_EQ(l.rules[1].item, QStringLiteral("Bonus")); // same day: by key
    EXPECT_EQ(recurring::rulecells(l.rules[2], 3, wholes),
              QStringList({"3", "31 Day", "Monthly rent", "", "500,000", "Rent", "2024-01-15", "No end date",
                           "a  b"}));
    // The total adds the stored 1.6 + 1.6.
    EXPECT_EQ(recurring::totalcells(recurring::totalof(l.rules), 9, 2, wholes),
              QStringList({"", "", "Total amount", "3", "500,000", "", "", "", ""}));
}

TEST_F(rulebook, generatedentriesnewestfirst) {
    const auto n = addrule(25, "2023-11-01");
    // November 2023 to December 2024 makes 14 entries. Day 25 exists in every month, so addMonths
    // never shifts it.
    for (QDate m = d("2023-11-25"); m <= d("2024-12-25"); m = m.addMonths(1))
        made(n, dates::ymd(m).toLatin1().constData());
    made(n, "2024-06-30", "1z"); // counted, not listed
    const recurring::generatedlist g = recurring::readgenerated(book(), n);
    EXPECT_EQ(g.count, 15);
    ASSERT_EQ(g.rows.size(), 14u);
    EXPECT_EQ(recurring::generatedcells(g.rows.front(), 1, wholes),
              QStringList({"1", "24-12-25", "x", "", "1", "Rent"}));
    EXPECT_EQ(g.rows.back().day, d("2023-11-25"));
    // A key without a rule gives an empty list, not an error.
    EXPECT_EQ(recurring::readgenerated(book(), n + 1).count, 0);
}

TEST_F(rulebook, deletingaruletakesitsentriesnotitsledgeritems) {
    const auto rent = addrule(31, "2024-01-15");
    const auto other = addrule(5, "2024-03-01", "", "1b");
    recurring::postdue(book(), recurring::duelist(book(), d("2024-04-10")));
    // Rent has three due dates up to April 10 and the other rule two, March 5 and April 5.
    ASSERT_EQ(count("myautode"), 5);
    EXPECT_TRUE(recurring::deleterule(book(), rent));
    EXPECT_EQ(count("myautoin"), 1);
    EXPECT_EQ(book().scalar("SELECT count(*) FROM myautode WHERE janum = ?", rent), 0);
    EXPECT_EQ(book().scalar("SELECT count(*) FROM myautode WHERE janum = ?", other), 2);
    // The ledger keeps all five items: what was posted stays in the book when its rule goes.
    EXPECT_EQ(count("nayegtable"), 5);
    EXPECT_FALSE(recurring::deleterule(book(), rent));
}

TEST(ruleexport, layoutofthesheet) {
    std::vector<QStringList> grid = {
        {"Num", "Applying Date", "Item", "Income", "Expense", "List Code", "Starting Date", "Ending Date",
         "Memo"},
        {"1", "15 Day", "Rent", "", "500,000", "Rent", "2024-01-15", "No end date", ""},
        {"2", "20 Day", "Pay", "3,000", "", "Salary", "2024-01-01", "2024-12-31", "memo"},
        {"3", "25 Day", "Food", "", "7", "Food", "2024-02-01", "No end date", ""},
        {"", "", "Total amount", "3,000", "500,007", "", "", "", ""},
    };
    sheet::workbook wb;
    // The title takes sheet row 1, so the grid's header lands on row 2 and its total on row 6.
    recurring::fillautoexcel(wb, recurring::rulelisttitle, grid);
    ASSERT_TRUE(wb.failure().isEmpty()) << wb.failure().toStdString();
    sheet::worksheet& ws = wb.activesheet();
    EXPECT_EQ(ws.merges(), std::vector<sheet::area>({{1, 1, 1, 9}}));
    EXPECT_EQ(ws.valueat(1, 1), sheet::value(QStringLiteral("Pre registered Inc/Exp List")));
    EXPECT_EQ(ws.styleat(1, 1).fontsize, 16);
    const double widths[] = {4, 9, 16, 11, 11, 10, 10, 10, 14};
    // Sheet columns count from 1, the array from 0.
    for (int c = 1; c <= 9; ++c)
        EXPECT_EQ(ws.columnwidth(c), widths[c - 1]) << c;
    using v = sheet::value;
    EXPECT_EQ(ws.valueat(2, 7), v(QStringLiteral("Starting Date")));
    EXPECT_EQ(ws.valueat(3, 2), v(QStringLiteral("15 Day")));
    // Dates stay text in the sheet, so they can share a column with "No end date".
    EXPECT_EQ(ws.valueat(3, 7), v(QStringLiteral("2024-01-15")));
    EXPECT_EQ(ws.valueat(3, 8), v(QStringLiteral("No end date")));
    EXPECT_EQ(ws.valueat(4, 8), v(QStringLiteral("2024-12-31")));
    // The grid's text "500,000" has become a number here.
    EXPECT_EQ(ws.valueat(3, 5), v(500000.0));
    EXPECT_EQ(ws.valueat(6, 3), v(QStringLiteral("Total amount")));
    // The hair lines frame rows 2 to 6 only; the title above and row 7 below have none.
    EXPECT_EQ(ws.styleat(6, 9).bottom, sheet::line::hair);
    EXPECT_EQ(ws.styleat(2, 1).top, sheet::line::hair);
    EXPECT_EQ(ws.styleat(7, 1).top, sheet::line::none);
    EXPECT_EQ(ws.styleat(1, 1).bottom, sheet::line::none);
    EXPECT_EQ(ws.styleat(4, 4).fontsize, 9);
    EXPECT_EQ(ws.page().leftmargin, 0.33);
    EXPECT_EQ(ws.page().rightmargin, 0.33);
    EXPECT_EQ(ws.page().topmargin, 0.5);
    EXPECT_EQ(ws.page().bottommargin, 0.49);
}
