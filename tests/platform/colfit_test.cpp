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

// A yearly report: its two captions (the group and the sub list) name the rows, then eleven
// figure columns that never give way.
std::vector<column> yearly(int group, int sub) {
    std::vector<column> cols = {
        {.set = 100, .content = group, .least = 110, .gives = true, .when = colfit::naming, .caption = true},
        {.set = 100, .content = sub, .least = 120, .gives = true, .when = colfit::naming, .caption = true},
    };
    for (int m = 0; m < 11; ++m)
        cols.push_back({.set = 80, .content = 90, .least = 90, .gives = false, .when = colfit::plain});
    return cols;
}

// A list with two phone columns filled in few rows, an e-mail and a memo.
std::vector<column> phones() {
    return {
        {.set = 100, .content = 105, .least = 105, .gives = true, .when = colfit::naming},
        {.set = 80, .content = 110, .least = 80, .gives = true, .when = colfit::numeric},
        {.set = 80, .content = 110, .least = 80, .gives = true, .when = colfit::numeric},
        {.set = 140, .content = 300, .least = 90, .gives = true, .when = colfit::plain},
        {.set = 200, .content = 400, .least = 90, .gives = true, .when = colfit::plain},
    };
}

// The address book with a phone number and its extension in each of four columns: numbers
// written as text, beside a long e-mail, home page, address and memo.
std::vector<column> extensions() {
    const auto text = [](int set, int content, colfit::order when) {
        return column{.set = set, .content = content, .least = 95, .gives = true, .when = when};
    };
    std::vector<column> cols = {
        {.set = 40, .content = 30, .least = 30, .gives = false, .when = colfit::plain}, // Num
        {.set = 100, .content = 110, .least = 110, .gives = true, .when = colfit::naming},
    };
    for (int i = 0; i < 4; ++i)
        cols.push_back(text(80, 160, colfit::numeric)); // "02-1234-5678 ext. 2201"
    for (const int content : {330, 420, 450})
        cols.push_back(text(140, content, colfit::plain));
    cols.push_back({.set = 60, .content = 55, .least = 55, .gives = false, .when = colfit::plain}); // Zip
    cols.push_back(text(200, 400, colfit::plain));
    return cols;
}

std::vector<int> yearlywidths(int group, int sub) {
    std::vector<int> w = {group, sub};
    w.resize(13, 90);
    return w;
}

} // namespace

// The rule, case by case: what each column shows in a view so wide.
TEST(colfit, widthsbycase) {
    std::vector<column> longname = addressbook();
    longname[1].content = 260;
    std::vector<column> fewfigures = yearly(700, 220);
    fewfigures.resize(3);
    const struct {
        const char* what;
        std::vector<column> cols;
        int room;
        std::vector<int> want;
    } cases[] = {
        {"room for everything", addressbook(), 4000, {40, 150, 130, 430, 380, 90}},
        {"the empty column's room goes first, then the widest texts together",
         addressbook(),
         1000,
         {30, 150, 45, 345, 345, 85}},
        {"the others at their least, the name whole", addressbook(), 490, {30, 150, 45, 90, 90, 85}},
        {"a name gives way last, down to its least", longname, 500, {30, 160, 45, 90, 90, 85}},
        {"a scroll even so: every text at its least, as the next wider view shows it",
         longname,
         450,
         {30, 120, 45, 90, 90, 85}},
        {"captions past their share give way together to what the figures leave",
         fewfigures,
         500,
         {205, 205, 90}},
        {"captions within half the view stay whole and the report scrolls", yearly(210, 220), 1250,
         yearlywidths(210, 220)},
        {"a caption past its share of half the view is cut to it", yearly(700, 220), 1250,
         yearlywidths(405, 220)},
        {"captions whole where everything fits", yearly(210, 220), 1420, yearlywidths(210, 220)},
        {"the e-mail and the memo give way before the phone numbers",
         phones(),
         700,
         {105, 110, 110, 188, 187}},
        {"then the phone numbers, the widest first", phones(), 500, {105, 108, 107, 90, 90}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(colfit::widths(k.cols, k.room, true), k.want) << k.what;
    // Unfitted, every column at its set width or its texts', whichever is wider, but the last
    // gives up its width above its texts.
    EXPECT_EQ(colfit::widths(addressbook(), 400, false), (std::vector<int>{40, 150, 130, 430, 380, 85}));
}

// From a narrow view to a wide one, pixel by pixel: no column of any kind shows narrower in a
// wider view; the grid scrolls only with every text column at its least; a naming column is
// cut only when everything that gives way before it is at its least, and a caption while it is
// cut lets the grid scroll only with the captions holding half the view; figures and dates are
// never cut; the columns fill the room unless all are whole.
TEST(colfit, nocolumnnarrowerinawiderview) {
    std::vector<column> longname = addressbook();
    longname[1].content = 260;
    const std::vector<std::vector<column>> grids = {addressbook(),    longname,         yearly(210, 220),
                                                    yearly(700, 220), yearly(130, 420), phones(),
                                                    extensions()};
    for (size_t gi = 0; gi < grids.size(); ++gi) {
        const std::vector<column>& cols = grids[gi];
        std::vector<int> before;
        for (int room = 100; room <= 2500; ++room) {
            const std::vector<int> got = colfit::widths(cols, room, true);
            for (size_t c = 0; c < before.size(); ++c)
                ASSERT_GE(got[c], before[c]) << gi << ": column " << c << " at " << room;
            long long naming = 0;
            bool othersatleast = true, namecut = false;
            for (size_t c = 0; c < cols.size(); ++c) {
                const column& k = cols[c];
                const int least = std::min(k.least, k.content);
                EXPECT_GE(got[c], k.gives ? least : k.content) << gi << " at " << room;
                if (k.when == colfit::naming && k.gives) {
                    naming += got[c];
                    namecut = namecut || got[c] < k.content;
                } else if (k.gives && got[c] > least) {
                    othersatleast = false;
                }
            }
            if (sum(got) > room) {
                const std::vector<int> least = colfit::leasts(cols, room);
                for (size_t c = 0; c < cols.size(); ++c)
                    if (cols[c].gives) {
                        EXPECT_EQ(got[c], std::min(least[c], got[c])) << gi << " at " << room;
                    }
            }
            if (namecut) {
                EXPECT_TRUE(othersatleast || sum(got) > room) << gi << " at " << room;
                EXPECT_TRUE(sum(got) <= room || !cols[0].caption || naming >= room / 2 - 2)
                    << gi << " at " << room; // a report's captions lead its columns
            }
            // Short of the room only where every column is whole at its widest.
            if (sum(got) < room - int(cols.size())) {
                EXPECT_EQ(got, colfit::widths(cols, 100000, true)) << gi << " at " << room;
            }
            before = got;
        }
    }
}

// Phone numbers with their extensions give way as numbers do, after the other texts: whole in
// the larger screen's view; in the smaller's cut only with the other texts at their least.
TEST(colfit, extensionsgivewayafterthetexts) {
    const std::vector<column> cols = extensions();
    const std::vector<int> small = colfit::widths(cols, 1000, true), large = colfit::widths(cols, 1260, true);
    for (size_t c = 0; c < cols.size(); ++c) {
        EXPECT_GE(large[c], small[c]) << c;
        if (cols[c].when == colfit::numeric) {
            EXPECT_EQ(large[c], cols[c].content) << c;
        }
        if (cols[c].when == colfit::plain && cols[c].gives) {
            EXPECT_EQ(small[c], cols[c].least) << c;
        }
    }
}

TEST(colfit, orderof) {
    const struct {
        bool names, numbers;
        int filled, rows;
        colfit::order want;
    } cases[] = {
        {true, false, 0, 10, colfit::naming},  {true, true, 1, 10, colfit::naming},
        {false, true, 1, 10, colfit::numeric}, {false, true, 10, 10, colfit::numeric},
        {false, false, 2, 10, colfit::sparse}, {false, false, 3, 10, colfit::plain},
        {false, false, 0, 0, colfit::plain},
    };
    for (const auto& k : cases)
        EXPECT_EQ(colfit::orderof(k.names, k.numbers, k.filled, k.rows), k.want)
            << k.names << k.numbers << k.filled << "/" << k.rows;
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

TEST(colfit, isnumber) {
    const struct {
        const char* text;
        bool number;
    } cases[] = {
        {"+46 70 123 45 67", true},
        {"010-1234-5678", true},
        {"(02) 123-4567", true},
        {"02.123.4567", true},
        {"12345", true},
        {"", false},
        {"-", false},
        {"+", false},
        {"ext. 12", false},
        {"010-1234-5678 ext", true},
        {"02-1234-5678 ext. 2201", true},
        {"Tel 02-123-4567", true},
        {"110-234-567890", true},
        {"#1203", true},
        {"12 Main Street", false},
        {"Room 12", false},
        {"010-1234-5678 ext_2", false},
        {"SW1A 1AA", false},
        {"1,234.00", false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(colfit::isnumber(QString::fromLatin1(k.text)), k.number) << k.text;
}
