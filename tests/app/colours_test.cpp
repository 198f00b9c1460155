/*
 * Checks how colour entry numbers map to fields of the table usercolor1, and how colours move
 * between that table and the array md().usercolor. Loading a set fills the array from its row,
 * storing writes one array element back to its field, and resetting puts the default in both. The
 * tests that touch the table start from a fresh data folder, while the slot and default checks
 * need none.
 */
#include "app/colours.h"
#include "support/datafolder.h"

#include <gtest/gtest.h>

using namespace gildfern;
using colours::colourset;
using colours::rgb;

namespace {

struct coloursfixture : ::testing::Test {
    testkit::datafolder data;
    coloursfixture() { data.openmaster(); }
    // Field colorN of a row, or -1 when Null; -2 when the row is missing.
    std::int64_t field(const char* row, int n) {
        // The column number goes into the text because an SQL parameter can stand for a value but
        // not for a column name; the row name is bound. Desc is quoted because it is an SQL
        // keyword.
        db::statement s = md().setupconn.query(
            QString("SELECT color%1 AS v FROM usercolor1 WHERE \"Desc\" = ?").arg(n), row);
        if (!s.next()) return -2;
        return s.isnull("v") ? -1 : s.integer("v");
    }
    std::int64_t rows() { return md().setupconn.scalar("SELECT count(*) FROM usercolor1"); }
};

} // namespace

TEST(colours, slotsanddefaults) {
    // The rows' entries start 20 apart: entry 25 is field 25 - 20 = 5 of row "2", and entry 51 is
    // field 51 - 40 = 11 of row "3".
    struct {
        int entry;
        const char* row;
        int field;
    } cases[] = {{1, "1", 1},  {12, "1", 12}, {25, "2", 5}, {30, "2", 10},
                 {41, "3", 1}, {49, "3", 9},  {51, "3", 11}};
    for (const auto& c : cases) {
        auto s = colours::slotof(c.entry);
        ASSERT_TRUE(s) << c.entry;
        EXPECT_EQ(s->row, c.row);
        EXPECT_EQ(s->field, c.field);
    }
    // These lie just outside the ranges 1 to 12, 21 to 32 and 41 to 51, except 48, a gap inside
    // the last. That leaves 12 + 12 + 10 = 34 entries.
    for (int unused : {0, 13, 20, 33, 40, 48, 52, 100})
        EXPECT_FALSE(colours::slotof(unused)) << unused;
    EXPECT_EQ(colours::userentries().size(), 34u);
    EXPECT_EQ(colours::defaultcolor(5), rgb(0, 0, 255));
    EXPECT_EQ(colours::defaultcolor(29), rgb(223, 239, 255));
    EXPECT_EQ(colours::defaultcolor(30), rgb(45, 45, 172));
    // Red is the lowest byte, so this sum equals rgb(239, 235, 239).
    EXPECT_EQ(colours::defaultcolor(25), 239u + 256u * 235 + 65536u * 239);
    colours::fillbasecolor();
    EXPECT_EQ(md().basecolor[7], rgb(240, 248, 255));
    EXPECT_EQ(md().basecolor[12], rgb(211, 223, 249));
    EXPECT_EQ(md().basecolor[2], 0u);
}

TEST_F(coloursfixture, loadcreatesmissingrowsonceandreadsthemafter) {
    for (auto s : {colourset::general, colourset::calendar, colourset::assets})
        colours::loadcolorset(s);
    EXPECT_EQ(rows(), 3);
    for (const auto& u : colours::userentries()) {
        auto at = colours::slotof(u.entry);
        EXPECT_EQ(field(at->row.toLatin1(), at->field), u.defaultcolour) << u.entry;
        EXPECT_EQ(md().usercolor[u.entry], u.defaultcolour);
    }
    EXPECT_EQ(field("3", 8), -1); // color8 of row "3" carries no colour
    EXPECT_EQ(field("3", 12), -1);

    md().setupconn.exec("UPDATE usercolor1 SET color5 = 123456 WHERE \"Desc\" = '2'");
    // With the array cleared, 123456 can only come from the row, not from the first load.
    md().usercolor.fill(0);
    for (auto s : {colourset::general, colourset::calendar, colourset::assets})
        colours::loadcolorset(s);
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(md().usercolor[25], 123456u);
    EXPECT_EQ(md().usercolor[1], rgb(244, 250, 255));
    EXPECT_EQ(md().usercolor[48], 0u);
}

TEST_F(coloursfixture, storeandresetwriteonlytheirfields) {
    for (auto s : {colourset::general, colourset::calendar, colourset::assets})
        colours::loadcolorset(s);
    md().usercolor[25] = 77;
    colours::storecolor(25);
    md().usercolor[49] = 88;
    colours::storecolor(49);
    md().usercolor[48] = 99;
    colours::storecolor(48); // not in use: nothing stored
    EXPECT_EQ(field("2", 5), 77);
    EXPECT_EQ(field("3", 9), 88);
    EXPECT_EQ(field("3", 8), -1);
    EXPECT_EQ(field("2", 4), rgb(45, 45, 172));

    colours::resetcolor(25);
    EXPECT_EQ(md().usercolor[25], rgb(239, 235, 239));
    EXPECT_EQ(field("2", 5), rgb(239, 235, 239));

    // Fields 9 and 10 of row "2" belong to entries 29 and 30. Both the row and the array are
    // spoilt, so the reset has to restore each of them.
    md().setupconn.exec("UPDATE usercolor1 SET color9 = 1, color10 = 2 WHERE \"Desc\" = '2'");
    md().usercolor[29] = 1;
    md().usercolor[30] = 2;
    colours::resetcolorset(colourset::calendar); // the hidden entries too
    EXPECT_EQ(field("2", 9), rgb(223, 239, 255));
    EXPECT_EQ(field("2", 10), rgb(45, 45, 172));
    EXPECT_EQ(md().usercolor[29], rgb(223, 239, 255));
    EXPECT_EQ(field("3", 9), 88); // other rows untouched
}

TEST_F(coloursfixture, storingintoamissingrowaddsit) {
    // No set was loaded, so row "3" does not exist yet.
    md().usercolor[41] = 5;
    colours::storecolor(41);
    EXPECT_EQ(field("3", 1), 5);
    EXPECT_EQ(rows(), 1);
}
