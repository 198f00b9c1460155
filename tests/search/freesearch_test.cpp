/*
 * Runs the item search end to end against a small account book filled afresh for its tests. Small
 * builder functions make the search options, which go through runsearch or preparesearch, and the
 * results are compared with lists written out by hand. Other tests follow a found item onwards,
 * into the rows of the result grid and into deletion by its key, or read the group and sub-list
 * entries a search can choose from. The expected lists depend on the exact rows the fixture
 * inserts, so a change to one row can shift the results of several tests.
 */
#include "search/codelists.h"
#include "search/freesearch.h"
#include "support/datafolder.h"

#include <gtest/gtest.h>

using namespace gildfern;
using search::amountkind;
using search::comparison;
using search::refusal;

namespace {

struct searchfixture : ::testing::Test {
    testkit::datafolder data;
    db::connection& book() { return md().jangbuconn; }

    // The book must be open before fill() runs, since book() hands out the connection that fill()
    // writes through.
    void SetUp() override {
        data.openall();
        fill();
    }
    // Inserts plain rows without clearing anything first, so a caller that runs it again has to
    // empty the three tables beforehand, as the delete test does. Group 3 and the sub lists 1c and
    // 2b have a NULL name on purpose: they exist but are unnamed, which is a different case from a
    // code with no row at all.
    void fill() {
        book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('0', 'Income'), ('1', 'Food'), "
                    "('2', 'Car'), ('3', NULL)");
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('0b', 'Bonus'), "
                    "('1a', 'Lunch'), ('1b', 'Dinner'), ('1c', NULL), ('2a', 'Fuel'), ('2b', NULL)");
        add("2024-01-05", "Salary Jan", 3000, 0, "0a");
        add("2024-01-10", "Lunch", 0, 12, "1a");
        add("2024-02-01", "O'Brien's pub", 0, 40, "1b");
        // This item and the next hold % and _, which LIKE would take as wildcards. Searched
        // unescaped, either sign would list far more than the one item that really contains it.
        add("2024-02-01", "100% juice", 0, 5, "1a");
        add("2024-02-15", "a_b", 0, 500, "2a");
        add("2024-03-01", "axb", 0, 7, "2a");
        add("2024-03-01", "Bonus", 500, 0, "0b");
        add("2024-03-02", "Nameless", 0, 9, "1c");
        add("2024-03-03", "Orphan", 0, 11, "9z"); // no sub list row: never found
    }
    // An amount of 0 is stored as NULL, not as zero, so an item has a value only on its income or
    // its expense side. This is why a search for expenses smaller than 12 lists 9, 7 and 5 but
    // neither of the two incomes.
    void add(const char* day, const char* item, int suip, int jichul, const char* code) {
        book().exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)",
                    QDate::fromString(day, Qt::ISODate), item,
                    suip ? std::optional<money>(money::fromwhole(suip)) : std::nullopt,
                    jichul ? std::optional<money>(money::fromwhole(jichul)) : std::nullopt, code);
    }
    // Gives the item texts in the order the search listed them. The check on the refusal keeps a
    // refused search from passing as one that merely found nothing.
    QStringList items(const search::options& o, bool newestfirst = true) {
        const search::result r = search::runsearch(book(), o, newestfirst);
        EXPECT_EQ(r.refused, refusal::none);
        QStringList l;
        for (const auto& f : r.rows)
            l << f.item;
        return l;
    }
};

search::options dates(const char* from, const char* to) {
    search::options o;
    o.usedate = true;
    o.from = QDate::fromString(from, Qt::ISODate);
    o.to = QDate::fromString(to, Qt::ISODate);
    return o;
}
// An empty sub code asks for the whole group; a full code such as 1a narrows it to one sub list.
search::options code(const char* group, const char* sub = "") {
    search::options o;
    o.usecode = true;
    o.group = group;
    o.subcode = sub;
    return o;
}
search::options item(const char* text) {
    search::options o;
    o.item = QString::fromUtf8(text);
    return o;
}
search::options amount(const char* text, amountkind k, comparison c) {
    search::options o;
    o.amount = text;
    o.kind = k;
    o.cmp = c;
    return o;
}
// Lays the options set in b over those of a. An item or amount counts as set when its text is not
// empty, and the kind and comparison travel with the amount text. Where both sides set the same
// option, b wins.
search::options both(search::options a, const search::options& b) {
    if (b.usedate) a.usedate = true, a.from = b.from, a.to = b.to;
    if (b.usecode) a.usecode = true, a.group = b.group, a.subcode = b.subcode;
    if (!b.item.isEmpty()) a.item = b.item;
    if (!b.amount.isEmpty()) a.amount = b.amount, a.kind = b.kind, a.cmp = b.cmp;
    return a;
}

} // namespace

// Newest day first; the items of one day by their text.
TEST_F(searchfixture, optionsaloneandcombined) {
    // The order within a day ignores case: on 2024-03-01 axb comes before Bonus, while a plain
    // byte order would put the capital B first. Nameless is found although its sub list has no
    // name, because the row for 1c exists; Orphan is not, because 9z has no row.
    const struct {
        const char* name;
        search::options o;
        QStringList want;
    } cases[] = {
        {"date range", dates("2024-02-01", "2024-02-15"), {"a_b", "100% juice", "O'Brien's pub"}},
        {"equal dates", dates("2024-03-01", "2024-03-01"), {"axb", "Bonus"}},
        {"whole income group", code("0"), {"Bonus", "Salary Jan"}},
        {"one sub list", code("1", "1a"), {"100% juice", "Lunch"}},
        {"group with an unnamed sub list", code("1"), {"Nameless", "100% juice", "O'Brien's pub", "Lunch"}},
        {"item ignores case", item("lunch"), {"Lunch"}},
        {"apostrophe", item("'"), {"O'Brien's pub"}},
        {"percent is literal", item("%"), {"100% juice"}},
        {"underscore is literal", item("_"), {"a_b"}},
        {"no sub list row", item("Orphan"), {}},
        {"exact expense", amount("12", amountkind::expense, comparison::exact), {"Lunch"}},
        {"smaller expense",
         amount("12", amountkind::expense, comparison::smaller),
         {"Nameless", "axb", "100% juice"}},
        {"at most income, grouped", amount("1,000", amountkind::income, comparison::atmost), {"Bonus"}},
        {"greater income", amount("500", amountkind::income, comparison::greater), {"Salary Jan"}},
        {"at least, either amount",
         amount("500", amountkind::both, comparison::atleast),
         {"Bonus", "a_b", "Salary Jan"}},
        {"date and code",
         both(dates("2024-02-01", "2024-02-29"), code("1")),
         {"100% juice", "O'Brien's pub"}},
        {"item and amount",
         both(item("b"), amount("100", amountkind::both, comparison::greater)),
         {"Bonus", "a_b"}},
        {"all four",
         both(both(dates("2024-01-01", "2024-12-31"), code("2", "2a")),
              both(item("a"), amount("7", amountkind::expense, comparison::exact))),
         {"axb"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(items(c.o), c.want) << c.name;
}

// Turning the direction flips the days only. The result is therefore not the newest-first list
// reversed: juice still precedes O'Brien's pub, and axb still precedes Bonus.
TEST_F(searchfixture, oldestfirstkeepstheitemorderwithinaday) {
    EXPECT_EQ(items(dates("2024-02-01", "2024-03-01"), false),
              QStringList({"100% juice", "O'Brien's pub", "a_b", "axb", "Bonus"}));
}

TEST_F(searchfixture, piecesfollowtheoptionorderandvaluesarebound) {
    // The code is given first and the dates are merged in after it, yet the date condition has to
    // come first in the SQL.
    const search::prepared p =
        search::preparesearch(both(code("1"), dates("2024-01-01", "2024-01-31")), true);
    ASSERT_EQ(p.refused, refusal::none);
    EXPECT_TRUE(p.sql.contains("(A.iday >= ? AND A.iday <= ?) AND A.code LIKE ?")) << p.sql.toStdString();
    // The quote in this text would end a string literal if the text were pasted into the SQL, and
    // the OR would then match every row. As a bound value it is just an item text that no row
    // contains.
    const search::prepared q = search::preparesearch(item("x' OR 1=1 --"), true);
    EXPECT_FALSE(q.sql.contains("OR 1=1"));
    EXPECT_TRUE(items(item("x' OR 1=1 --")).isEmpty());
}

TEST_F(searchfixture, refusedsearches) {
    const struct {
        const char* name;
        search::options o;
        refusal want;
    } cases[] = {
        {"no option", search::options{}, refusal::nooption},
        {"reversed dates", dates("2024-02-02", "2024-02-01"), refusal::reverseddates},
        {"reversed dates before a bad amount", both(dates("2024-02-02", "2024-02-01"), amount("x", {}, {})),
         refusal::reverseddates},
        {"letters", amount("12a", amountkind::expense, comparison::exact), refusal::badamount},
        {"lone minus", amount("-", amountkind::expense, comparison::exact), refusal::badamount},
        {"lone plus", amount("+", amountkind::income, comparison::exact), refusal::badamount},
    };
    // A refusal must also leave the rows empty, so a caller never sees items beside an error.
    for (const auto& c : cases) {
        const search::result r = search::runsearch(book(), c.o, true);
        EXPECT_EQ(r.refused, c.want) << c.name;
        EXPECT_TRUE(r.rows.empty()) << c.name;
    }
    EXPECT_EQ(search::refusalmessage(refusal::badamount), QString("Please use numbers only!"));
    EXPECT_EQ(search::refusalmessage(refusal::nooption), QString("No search option found"));
    EXPECT_EQ(search::refusalmessage(refusal::reverseddates),
              QString("Starting date must be the same or before the ending date."));
}

// Group 0 holds two incomes, so the grid has two numbered rows and a totals row. A missing expense
// is blank in an item's row, but the expense total is written as 0.00.
TEST_F(searchfixture, gridrowsendwithexacttotals) {
    const search::result r = search::runsearch(book(), code("0"), true);
    const auto rows = search::gridrows(r.rows, "###,###,###,##0.00");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], QStringList({"1", "2024-03-01", "Bonus", "500.00", "", "Bonus"}));
    EXPECT_EQ(rows[2], QStringList({"", "", "Total amount", "3,500.00", "0.00", ""}));
    EXPECT_EQ(r.rows[0].codename, QString("Bonus"));
    EXPECT_EQ(search::heading(r.rows.size()), QString("Search result  (found :2)"));
    // With no items there is no totals row either.
    EXPECT_TRUE(search::gridrows({}, "###,###,###,##0").empty());

    // The totals add the stored amounts, not the rounded texts: 10.4 + 10.4 shows 21.
    std::vector<search::founditem> two(2);
    // The sum is 20.8, which rounds to 21; adding the two shown texts of 10 would give 20.
    two[0].suip = two[1].suip = money::parse("10.4");
    EXPECT_EQ(search::gridrows(two, "###,###,###,##0").back()[3], QString("21"));
    EXPECT_EQ(search::gridrows(two, "###,###,###,##0")[0][5], QString());
}

// The second delete with the same key finds nothing and reports false. Eight of the nine inserted
// items remain.
TEST_F(searchfixture, deletebykey) {
    const search::result r = search::runsearch(book(), item("Lunch"), true);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_TRUE(search::deleteitem(book(), r.rows[0].idx));
    EXPECT_FALSE(search::deleteitem(book(), r.rows[0].idx));
    EXPECT_TRUE(items(item("Lunch")).isEmpty());
    EXPECT_EQ(book().scalar("SELECT count(*) FROM nayegtable"), 8);
}

// A delete from the list acts on the item as the list showed it: exactly its key, and only while
// the book holds it as it was listed.
TEST_F(searchfixture, deleteasseen) {
    // Renaming the sub list counts as a change although the item's own row is untouched, because
    // the name was part of what the list showed. Likewise an item whose code loses its sub list is
    // changed, not gone: its key is still in the book.
    const struct {
        const char* name;
        const char* meanwhile; // written between the search and the delete
        books::asseen found;
    } cases[] = {
        {"unchanged", nullptr, books::asseen::same},
        {"another item changed", "UPDATE nayegtable SET Item = 'x' WHERE Item = 'Bonus'",
         books::asseen::same},
        {"its day", "UPDATE nayegtable SET iday = '2024-01-11' WHERE Item = 'Lunch'", books::asseen::changed},
        {"its item text", "UPDATE nayegtable SET Item = 'Brunch' WHERE Item = 'Lunch'",
         books::asseen::changed},
        {"its expense", "UPDATE nayegtable SET jichul = 130000 WHERE Item = 'Lunch'", books::asseen::changed},
        {"its income added", "UPDATE nayegtable SET suip = 1 WHERE Item = 'Lunch'", books::asseen::changed},
        {"its sub list", "UPDATE nayegtable SET code = '1b' WHERE Item = 'Lunch'", books::asseen::changed},
        {"its sub list renamed", "UPDATE codesub SET CodeName = 'Meal' WHERE code = '1a'",
         books::asseen::changed},
        {"its code without a sub list", "UPDATE nayegtable SET code = '9z' WHERE Item = 'Lunch'",
         books::asseen::changed},
        {"deleted", "DELETE FROM nayegtable WHERE Item = 'Lunch'", books::asseen::gone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case alters or deletes rows, so the tables are emptied and filled again to give the
        // next one the same start.
        for (const char* table : {"nayegtable", "codesub", "codekindtable"})
            book().exec(QStringLiteral("DELETE FROM ") + table);
        fill();
        const search::result r = search::runsearch(book(), dates("2024-01-10", "2024-01-10"), true);
        ASSERT_EQ(r.rows.size(), 1u);
        const search::founditem seen = r.rows[0];
        if (c.meanwhile) book().exec(c.meanwhile);
        // Counted after the interim write, since the last case has already removed a row by then.
        const std::int64_t before = book().scalar("SELECT count(*) FROM nayegtable");
        EXPECT_EQ(search::deleteasseen(book(), seen), c.found);
        const bool deleted = c.found == books::asseen::same;
        EXPECT_EQ(book().scalar("SELECT count(*) FROM nayegtable"), deleted ? before - 1 : before);
        // The total alone would not show which row went, so the listed key is looked up too: it
        // must survive only when the item was found changed.
        EXPECT_EQ(book().scalar("SELECT count(*) FROM nayegtable WHERE idx = ?", seen.idx),
                  deleted || c.found == books::asseen::gone ? 0 : 1);
    }
}

TEST_F(searchfixture, listsofgroupsandsublists) {
    const QStringList groups = search::groupentries(book());
    // The list runs from 0 to z whether or not a group is stored. Group 3 has a NULL name and
    // group 4 no row, and both show as the bare character.
    ASSERT_EQ(groups.size(), 36);
    EXPECT_EQ(groups.mid(0, 5), QStringList({"0 Income", "1 Food", "2 Car", "3", "4"}));
    EXPECT_EQ(groups[35], QString("z"));
    const auto subs = search::namedsubs(book(), "1");
    // Unnamed sub lists are left out here, so 1c is missing although a search of group 1 still
    // finds its items.
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(search::subentry(subs[0]), QString("Lunch(1a)"));
    EXPECT_EQ(subs[1].code, QString("1b"));
    EXPECT_TRUE(search::namedsubs(book(), "3").empty());
    EXPECT_EQ(search::namedsubs(book(), "2").size(), 1u);
}

// A date range over most of the book is read in one pass and sorted rather than through the
// date index: the same items in the same order, within a day by their text and then by key.
TEST_F(searchfixture, onepassreadlistswhattheindexreadlists) {
    add("2024-02-01", "lunch", 0, 3, "1a"); // same day and text but for case: by key
    add("2024-02-01", "LUNCH", 0, 4, "1a");
    // Runs a prepared search directly and returns the keys from column 0. Bind positions start at
    // 1, hence the offset from the index.
    const auto run = [&](const search::prepared& p) {
        db::statement s = book().prepare(p.sql);
        for (std::size_t i = 0; i < p.values.size(); ++i)
            std::visit([&](const auto& v) { s.bind(int(i) + 1, v); }, p.values[i]);
        std::vector<std::int64_t> keys;
        while (s.next())
            keys.push_back(s.integer(0));
        return keys;
    };
    const search::options cases[] = {dates("2024-01-01", "2024-12-31"), dates("2024-02-01", "2024-02-01"),
                                     both(dates("2023-01-01", "2025-12-31"), code("1")),
                                     both(dates("2024-01-01", "2024-03-31"), item("u"))};
    for (const search::options& o : cases)
        for (const bool newestfirst : {true, false}) {
            const search::prepared index = search::preparesearch(o, newestfirst, false),
                                   onepass = search::preparesearch(o, newestfirst, true);
            // If both statements were the same, the comparison below would only test one reading
            // against itself; the check for a non-empty list likewise keeps two empty results from
            // passing.
            EXPECT_NE(index.sql, onepass.sql);
            const std::vector<std::int64_t> want = run(index);
            EXPECT_FALSE(want.empty());
            EXPECT_EQ(run(onepass), want) << onepass.sql.toStdString();
        }
}
