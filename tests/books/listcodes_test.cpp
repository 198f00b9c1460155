/*
 * Checks the code alphabet and the naming of groups and sub lists. A sub list code is a group
 * character plus one more, and the index of such a character is the slot where groupnames and
 * subnames place its name, so the numbering in the first test carries the slot checks of the later
 * ones.
 */
#include "books/listcodes.h"
#include "support/datafolder.h"

#include <gtest/gtest.h>

using namespace gildfern;
using namespace gildfern::listcodes;

namespace {

struct listcodesfixture : ::testing::Test {
    testkit::datafolder data;
    db::connection& book() { return md().jangbuconn; }
    void SetUp() override { data.openall(); }
};

} // namespace

TEST(listcodealphabet, ordersdigitsthenletters) {
    EXPECT_EQ(codechar(0), u'0');
    EXPECT_EQ(codechar(9), u'9');
    EXPECT_EQ(codechar(10), u'a');
    EXPECT_EQ(codechar(35), u'z');
    EXPECT_TRUE(codechar(36).isNull());
    for (int k = 0; k < count; ++k)
        EXPECT_EQ(codeindex(codechar(k)), k);
    // Holds the direct neighbours of both ranges (/ and : around the digits, ` and { around the
    // letters), a capital, and characters that SQL treats specially.
    for (QChar c : QStringLiteral("A/:`{ %_'"))
        EXPECT_EQ(codeindex(c), -1) << QString(c).toStdString();
    struct {
        const char* code;
        bool sub;
    } cases[] = {{"0a", true},   {"z9", true},  {"0A", false}, {"0", false},
                 {"0ab", false}, {"0%", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(issubcode(c.code), c.sub) << c.code;
    EXPECT_TRUE(isgroupcode("z"));
    EXPECT_FALSE(isgroupcode("Z"));
    // The first character decides: 0z is income, 10 is not.
    EXPECT_TRUE(isincome("0z"));
    EXPECT_FALSE(isincome("10"));
}

TEST_F(listcodesfixture, incomegroupiscreatedonceandkept) {
    ensureincome(book());
    EXPECT_EQ(groupnames(book())[0], "Income");
    book().exec("UPDATE codekindtable SET \"Desc\" = 'Salary' WHERE codekind = '0'");
    // The second call must find the group by its code and leave the new name alone.
    ensureincome(book());
    EXPECT_EQ(book().scalar("SELECT count(*) FROM codekindtable"), 1);
    EXPECT_EQ(groupnames(book())[0], "Salary");
}

TEST_F(listcodesfixture, namingisanupsertthatkeepsgroupblanksandtrimssubnames) {
    EXPECT_FALSE(namegroup(book(), "3", "   "));
    EXPECT_TRUE(namegroup(book(), "3", " Home's "));
    EXPECT_TRUE(namegroup(book(), "3", " Home "));
    EXPECT_EQ(book().scalar("SELECT count(*) FROM codekindtable WHERE codekind = '3'"), 1);
    EXPECT_EQ(groupnames(book())[3], " Home ");

    book().exec("INSERT INTO codesub (code, CodeName) VALUES ('3b', NULL)"); // a free code's row
    EXPECT_TRUE(namesub(book(), "3b", "  Rent  "));
    EXPECT_TRUE(namesub(book(), "3z", "Water"));
    EXPECT_FALSE(namesub(book(), "3c", ""));
    // 3b had a row that was filled in and 3z got a new one; the refused 3c added none.
    EXPECT_EQ(book().scalar("SELECT count(*) FROM codesub"), 2);
    auto subs = subnames(book(), "3");
    EXPECT_EQ(subs[11], "Rent");
    EXPECT_EQ(subs[35], "Water");
    EXPECT_TRUE(subs[12].isEmpty());
}

TEST_F(listcodesfixture, acodeisinuseonlywithanamedrowandtakesitsspelling) {
    book().exec("INSERT INTO codesub (code, CodeName) VALUES ('1a', 'Food'), ('1b', NULL)");
    EXPECT_EQ(subinuse(book(), "1a"), QString("1a"));
    EXPECT_EQ(subinuse(book(), "1A"), QString("1a"));
    EXPECT_FALSE(subinuse(book(), "1b")); // Null name: free
    EXPECT_FALSE(subinuse(book(), "1c")); // no row: free
    EXPECT_FALSE(subinuse(book(), "1'"));
    // As a LIKE pattern 1% would match 1a; it has to be compared as plain text.
    EXPECT_FALSE(subinuse(book(), "1%"));
}
