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
        {.set = 100, .content = group, .least = 110, .gives = true, .when = colfit::naming},
        {.set = 100, .content = sub, .least = 120, .gives = true, .when = colfit::naming},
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

// The main list: the date, the item that names the rows, three figure columns of billions and
// the sub list.
std::vector<column> mainlist() {
    const column figure{.set = 100, .content = 130, .least = 130, .gives = false, .when = colfit::plain};
    return {
        {.set = 90, .content = 85, .least = 85, .gives = false, .when = colfit::plain},    // Date
        {.set = 200, .content = 280, .least = 100, .gives = true, .when = colfit::naming}, // Item
        figure,
        figure,
        figure,
        {.set = 140, .content = 150, .least = 90, .gives = true, .when = colfit::plain}, // Sub List
    };
}

// A list with one text wider than half any screen (a memo), and a name that may be long.
std::vector<column> longmemo(int name = 150) {
    return {
        {.set = 40, .content = 30, .least = 30, .gives = false, .when = colfit::plain},     // Num
        {.set = 100, .content = name, .least = 120, .gives = true, .when = colfit::naming}, // Name
        {.set = 300, .content = 1500, .least = 90, .gives = true, .when = colfit::plain},   // Memo
        {.set = 90, .content = 85, .least = 85, .gives = false, .when = colfit::plain},     // Date
    };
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
        {"room to spare: it goes to the prose columns in equal parts, not to the empty one",
         addressbook(),
         4000,
         {40, 1077, 130, 1357, 1306, 90}},
        {"the empty column's room goes first", addressbook(), 1135, {40, 150, 45, 430, 380, 90}},
        {"then every column's room above its texts, then the widest prose",
         addressbook(),
         1000,
         {30, 150, 45, 345, 345, 85}},
        {"the prose down to its least before the name", addressbook(), 600, {30, 150, 45, 145, 145, 85}},
        {"the name last, and a scroll only with all at their least",
         addressbook(),
         450,
         {30, 120, 45, 90, 90, 85}},
        {"a long name gives way after the e-mail and the address", longname, 590, {30, 250, 45, 90, 90, 85}},
        {"a memo wider than any view: cut to its least and the list scrolls",
         longmemo(),
         300,
         {30, 120, 90, 85}},
        {"wider, the memo takes the room", longmemo(), 800, {30, 150, 535, 85}},
        {"the billions whole, the sub list and the item cut, a scroll",
         mainlist(),
         600,
         {85, 100, 130, 130, 130, 90}},
        {"the billions whole, the sub list at its least, the item in what is left",
         mainlist(),
         800,
         {85, 235, 130, 130, 130, 90}},
        {"the main list wide: the item and the sub list share the spare width",
         mainlist(),
         1200,
         {90, 425, 130, 130, 130, 295}},
        {"captions give way together to what the figures leave", fewfigures, 500, {205, 205, 90}},
        {"captions at their least and the figures scroll", yearly(700, 220), 1000, yearlywidths(110, 120)},
        {"the phone numbers whole, the texts sharing what they leave",
         phones(),
         600,
         {105, 110, 110, 138, 137}},
        {"numbers with their extensions whole, the prose down to its least",
         extensions(),
         1000,
         {30, 110, 160, 160, 160, 160, 95, 95, 95, 55, 95}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(colfit::widths(k.cols, k.room, true), k.want) << k.what;
    // Unfitted, every column at its set width or its texts', whichever is wider.
    EXPECT_EQ(colfit::widths(addressbook(), 400, false), (std::vector<int>{40, 150, 130, 430, 380, 90}));
}

// From a narrow view to a wide one, pixel by pixel: a grid scrolls only where its columns do
// not fit at their least, and then every prose column is at its least; where they fit it does
// not scroll and the columns fill the view exactly, the width to spare going to the prose. A
// naming column is cut only when every other prose column is at its least. No column shows
// narrower in a wider view, so no text whole in a narrower view is cut in a wider one. Figures,
// dates and numbers written as text (phone numbers with their extensions too) are never cut.
TEST(colfit, nocolumnnarrowerinawiderview) {
    std::vector<column> longname = addressbook();
    longname[1].content = 260;
    const std::vector<std::vector<column>> grids = {
        addressbook(), longname,   yearly(210, 220), yearly(700, 220), yearly(130, 420), phones(),
        extensions(),  mainlist(), longmemo(),       longmemo(300),    longmemo(900)};
    for (size_t gi = 0; gi < grids.size(); ++gi) {
        const std::vector<column>& cols = grids[gi];
        const std::vector<int> least = colfit::leasts(cols);
        std::vector<int> before;
        std::vector<char> wasWhole(cols.size(), 0);
        for (int room = 100; room <= 2600; ++room) {
            const std::vector<int> got = colfit::widths(cols, room, true);
            const bool scrolls = sum(got) > room;
            ASSERT_EQ(scrolls, sum(least) > room) << gi << " at " << room;
            if (!scrolls) {
                ASSERT_EQ(sum(got), room) << gi << ": width to spare at " << room;
            }
            for (size_t c = 0; c < before.size(); ++c)
                ASSERT_GE(got[c], before[c]) << gi << ": column " << c << " at " << room;
            bool othersatleast = true, namecut = false;
            for (size_t c = 0; c < cols.size(); ++c) {
                const column& k = cols[c];
                const bool whole = !k.gives || k.when == colfit::numeric;
                ASSERT_GE(got[c], whole ? k.content : std::min(k.least, k.content)) << gi << " at " << room;
                ASSERT_TRUE(!wasWhole[c] || got[c] >= k.content)
                    << gi << ": column " << c << " cut at " << room;
                wasWhole[c] = got[c] >= k.content;
                if (scrolls && !whole) {
                    EXPECT_EQ(got[c], least[c]) << gi << ": column " << c << " at " << room;
                }
                if (k.when == colfit::naming && k.gives)
                    namecut = namecut || got[c] < k.content;
                else if (!whole && got[c] > least[c])
                    othersatleast = false;
            }
            if (namecut) {
                EXPECT_TRUE(othersatleast) << gi << " at " << room;
            }
            before = got;
        }
    }
}

// The step from the widest view that scrolls to the next: in the scrolling one the figures and
// the numbers with their extensions are whole and every prose column is at its least; in the
// next no column is narrower.
TEST(colfit, extensionsgivewayafterthetexts) {
    for (const std::vector<column>& cols :
         {extensions(), yearly(700, 220), mainlist(), longmemo(), longmemo(900)}) {
        const std::vector<int> least = colfit::leasts(cols);
        const int smallroom = sum(least) - 1; // the widest view where the columns do not fit
        const std::vector<int> small = colfit::widths(cols, smallroom, true),
                               large = colfit::widths(cols, smallroom + 1, true);
        EXPECT_GT(sum(small), smallroom);
        EXPECT_EQ(sum(large), smallroom + 1);
        for (size_t c = 0; c < cols.size(); ++c) {
            const column& k = cols[c];
            EXPECT_GE(large[c], small[c]) << c;
            EXPECT_EQ(small[c],
                      !k.gives || k.when == colfit::numeric ? k.content : std::min(k.least, k.content))
                << c;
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

// Every way a number is written as text, and texts that are not numbers.
TEST(colfit, isnumber) {
    const struct {
        const char* text;
        bool number;
    } cases[] = {
        // separators
        {"+46 70 123 45 67", true},
        {"010-1234-5678", true},
        {"(02) 123-4567", true},
        {"02.123.4567", true},
        {"02/123 4567", true},
        {"12345", true},
        {"555-1234", true},
        {"#1203", true},
        // extensions
        {"010-1234-5678 ext", true},
        {"02-1234-5678 ext. 2201", true},
        {"02-1234-5678 x2201", true},
        {"02-1234-5678 #22", true},
        // a word before or after
        {"Tel 02-123-4567", true},
        {"Mobile: 010-1234-5678", true},
        {"010-1234-5678 (work)", true},
        {"Mobile (work): 010-1234-5678 ext. 22", true},
        {"Office 02-3456-7890 ext. 1203 (reception)", true},
        {"휴대폰: 010-1234-5678", true},
        // two in one cell
        {"010-1234-5678, 02-3456-7890", true},
        {"010-1234-5678; 02-3456-7890", true},
        {"010-1234-5678 / 02-3456-7890", true},
        {"Home 02-123-4567, Office 02-987-6543 ext. 12", true},
        // account numbers and figures
        {"110-234-567890", true},
        {"1234-56-789012 (savings)", true},
        {"1,234.00", true},
        // a word of a wide script
        {"내선 2201", true},
        {"02-1234-5678 내선 123", true},
        {"Mobile 010-1234-5678", true},
        {"Acct. 110-234-567890", true},
        {"Tel. +1 (555) 123-4567 ext. 89", true},
        {"Home 02-123-4567 Mobile 010-1234-5678", true},
        {"Fax 02-123-4567 / Mobile 010-1234-5678 ext 3", true},
        {"02-123-4567 (home), 010-1234-5678 (mobile)", true},
        // a phone or an account number with whose it is, where, or its bank: two words before
        // it, or two after it
        {"010-1234-5678 Mom", true},
        {"02-555-0134 home", true},
        {"Work phone 02-555-0134", true},
        {"Mobile Tel. 010-1234-5678", true},
        {"110-234-567890 Kookmin", true},
        {"110-234-567890 Kookmin Bank", true},
        {"Dr Kim 02-555-0134", true},
        {"Call Kim 010-1234-5678", true},
        {"010-1234-5678 after six", true},
        {"Deposit to 110-234-567890 savings", true},
        {"엄마 010-1234-5678", true},
        {"010-1234-5678 김민수", true},
        // not numbers: prose with a number in it
        {"123 Main Street", false},
        {"1600 Riverside Avenue, Apt 4", false},
        {"서울특별시 강남구 테헤란로 152", false},
        {"테헤란로 152", false},
        {"역삼동 123-45", false},
        {"Rent March 2026", false},
        {"Dentist 2026-12-05", false},
        {"Paid 26-12-05", false},
        {"Gift for mom, 150,000", false},
        {"Taxi 12,500", false},
        // prose with a phone or an account number in it
        {"Doctor visit, Dr Kim 02-555-0134 ext 12", false},
        {"Mobile 010-1234-5678, call after six", false},
        {"Paid 1500000 to plumber", false},
        {"Kim family home phone 02-555-0134", false},
        {"010-1234-5678 after six on weekdays", false},
        {"Paid 1234567 to Kim", false},
        // not numbers
        {"", false},
        {"-", false},
        {"+", false},
        {"ext. 12", false},
        {"12 Main Street", false},
        {"Room 12", false},
        {"SW1A 1AA", false},
        {"010-1234-5678 ext_2", false},
        {"kim1234567@mail.example", false},
        {"https://www.example.org/members/12/", false},
        {"Riverside Towers, Apartment 12B, 123 Harbour Road", false},
        {"Call after six, ask for the spare key 12", false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(colfit::isnumber(QString::fromUtf8(k.text)), k.number) << k.text;
}

// The numbers in a text, each with the separators it is written with, and where two stand apart.
TEST(colfit, numberspans) {
    const struct {
        const char* text;
        std::vector<const char*> numbers;
    } cases[] = {
        {"010-1234-5678 Mom", {"010-1234-5678"}},
        {"Tel. +1 (555) 123-4567 ext. 89", {"+1 (555) 123-4567", "89"}},
        {"(02) 123-4567", {"(02) 123-4567"}},
        {"+46 70 123 45 67", {"+46 70 123 45 67"}},
        {"010-1234-5678, 02-3456-7890", {"010-1234-5678", "02-3456-7890"}},
        {"Gift for mom, 150,000", {"150,000"}},
        {"Paid 1,150.00 on 2026-12-05", {"1,150.00", "2026-12-05"}},
        {"Room 12  and 34", {"12", "34"}},
        {"No number", {}},
    };
    for (const auto& k : cases) {
        const QString text = QString::fromUtf8(k.text);
        std::vector<std::string> got, want;
        for (const colfit::span& s : colfit::numberspans(text))
            got.push_back(text.mid(s.from, s.to - s.from).toStdString());
        for (const char* n : k.numbers)
            want.push_back(n);
        EXPECT_EQ(got, want) << k.text;
    }
}

// A cut that would end or start inside a number keeps the number whole; one that cuts through
// none stays as it is.
TEST(colfit, keepnumbers) {
    const struct {
        const char* text;
        const char* cut;
        const char* kept;
    } cases[] = {
        {"010-1234-5678 Mom", "010-1234-567\u2026", "010-1234-5678\u2026"},
        {"Work phone 02-555-0134 home", "Work phone 0\u2026", "Work phone 02-555-0134\u2026"},
        {"Call Kim 010-1234-5678", "Call Kim 010-1\u2026", "Call Kim 010-1234-5678"},
        {"Doctor visit, Dr Kim 02-555-0134 ext 12", "Doctor visit\u2026", "Doctor visit\u2026"},
        {"Property tax 02-555-0134", "Property tax\u20260134", "Property tax\u202602-555-0134"},
        {"Paid 1,150.00 for tyres", "Paid 1,1\u2026", "Paid 1,150.00\u2026"},
        {"Mobile Tel. 010-1234-5678", "Mobile Tel.\u2026", "Mobile Tel.\u2026"},
        {"Whole 123", "Whole 123", "Whole 123"},
        {"Not its cut 123", "Another\u2026", "Another\u2026"},
    };
    for (const auto& k : cases) {
        const auto q = [](const char* s) { return QString::fromUtf8(s); };
        EXPECT_EQ(colfit::keepnumbers(q(k.text), q(k.cut)).toStdString(), q(k.kept).toStdString()) << k.text;
    }
}
