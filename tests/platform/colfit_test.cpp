#include "platform/colfit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

using namespace gildfern;
using colfit::column;

namespace {

int sum(const std::vector<int>& w) {
    return std::accumulate(w.begin(), w.end(), 0);
}

// An address book's columns: the name names the rows, an empty fax column set wide, a long
// e-mail and a long address. Widths in pixels.
std::vector<column> addressbook() {
    return {
        {.set = 40, .content = 30, .least = 30, .gives = false, .when = colfit::plain},    // Num
        {.set = 100, .content = 150, .least = 120, .gives = true, .when = colfit::naming}, // Name
        {.set = 130, .content = 45, .least = 45, .gives = true, .when = colfit::sparse},   // Fax
        {.set = 140, .content = 430, .least = 90, .gives = true, .when = colfit::plain},   // E-mail
        {.set = 200, .content = 380, .least = 90, .gives = true, .when = colfit::plain},   // Address
        {.set = 90, .content = 85, .least = 85, .gives = false, .when = colfit::plain},    // Date
    };
}

} // namespace

// The room shrinks step by step: the empty width goes first, then the widest text columns are
// cut back together, and the name not while they have anything to give; the figures and the
// date never. The columns fill the room whenever cutting can spare the scroll.
TEST(colfit, namegiveswaylastanddatesnever) {
    const std::vector<column> cols = addressbook();
    const std::vector<int> whole = colfit::widths(cols, 4000, true);
    ASSERT_EQ(whole, (std::vector<int>{40, 150, 130, 430, 380, 90}));
    const int atleast = 30 + 120 + 45 + 90 + 90 + 85;
    for (const int room : {1220, 1135, 1130, 1000, 800, 600, atleast + 30, atleast + 15, atleast}) {
        const std::vector<int> got = colfit::widths(cols, room, true);
        EXPECT_LE(sum(got), room) << room;
        EXPECT_GE(sum(got), room - 2) << room;
        // The name whole while the others have anything to give, then down to its floor.
        EXPECT_EQ(got[1], std::clamp(150 - (atleast + 30 - room), 120, 150)) << room;
        EXPECT_GE(got[5], 85) << room; // the date whole
        if (room <= 1135) {
            EXPECT_EQ(got[2], 45) << room;
        }
        if (room <= 1070) {
            EXPECT_EQ(got[3], got[4]) << "cut together at " << room;
        }
    }
    EXPECT_EQ(colfit::widths(cols, 1000, true), (std::vector<int>{30, 150, 45, 345, 345, 85}));
}

// A name with a shorter floor gives way once the other text columns are at their least, and
// stops at it; below that the grid scrolls and the texts keep what half the view holds.
TEST(colfit, namestopsatitsfloor) {
    std::vector<column> cols = addressbook();
    cols[1].content = 260;
    cols[1].least = 120;
    const int atleast = 30 + 120 + 45 + 90 + 90 + 85;
    std::vector<int> got = colfit::widths(cols, atleast + 40, true);
    EXPECT_EQ(got, (std::vector<int>{30, 160, 45, 90, 90, 85}));
    got = colfit::widths(cols, atleast - 10, true);
    EXPECT_GT(sum(got), atleast - 10);     // scrolls
    EXPECT_EQ(got[1], (atleast - 10) / 2); // what half the view holds
    EXPECT_EQ(got[5], 85);
}

TEST(colfit, orderof) {
    EXPECT_EQ(colfit::orderof(true, 0, 10), colfit::naming);
    EXPECT_EQ(colfit::orderof(false, 2, 10), colfit::sparse);
    EXPECT_EQ(colfit::orderof(false, 3, 10), colfit::plain);
    EXPECT_EQ(colfit::orderof(false, 0, 0), colfit::plain);
}

TEST(colfit, isdate) {
    const struct {
        const char* text;
        bool date;
    } cases[] = {
        {"2026-12-05", true},     {"26-12-05 10:30 (Sat)", true}, {"2026.1.5", true},  {"Dec 5 (Sat)", false},
        {"010-1234-5678", false}, {"02-123-4567", false},         {"1,234.00", false}, {"", false},
        {"2026-12-055", false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(colfit::isdate(QString::fromLatin1(k.text)), k.date) << k.text;
}
