#include "search/chartlabels.h"

#include <gtest/gtest.h>

using namespace gildfern;

namespace {

money w(std::int64_t v) {
    return money::fromwhole(v);
}

const QString whole = QStringLiteral("###,###,###,##0");
const QString cents = QStringLiteral("###,###,###,##0.00");

} // namespace

TEST(chartlabels, axis_ticks_are_round_and_cover_the_values) {
    struct tc {
        money lo, hi;
        QString format;
        money first, step;
        int steps;
    };
    const tc cases[] = {
        // Eight-digit amounts: steps of 20,000,000 up to 120,000,000.
        {w(0), w(105605432), whole, w(0), w(20000000), 6},
        {w(0), w(150000000), whole, w(0), w(20000000), 8},
        // Losses below zero: the axis takes zero and both ends.
        {w(-3500), w(12000), whole, w(-4000), w(2000), 8},
        // Nothing but zeros: one step of the finest unit the format writes.
        {w(0), w(0), whole, w(0), w(1), 1},
        {w(0), w(0), cents, w(0), money::fromraw(100), 1},
        // Small amounts never step finer than the format's last decimal.
        {w(0), w(3), whole, w(0), w(1), 3},
        {money::fromraw(0), money::fromraw(3000), cents, w(0), money::fromraw(500), 6},
        // All values above zero still start the axis at zero.
        {w(500), w(900), whole, w(0), w(200), 5},
    };
    for (const tc& c : cases) {
        const search::axisticks t = search::niceticks(c.lo, c.hi, c.format);
        EXPECT_EQ(t.first, c.first) << c.hi.raw();
        EXPECT_EQ(t.step, c.step) << c.hi.raw();
        EXPECT_EQ(t.steps, c.steps) << c.hi.raw();
        EXPECT_LE(t.first, std::min(c.lo, money()));
        EXPECT_GE(t.last(), std::max(c.hi, money()));
        EXPECT_LE(t.steps, 8);
    }
    // The axis writes its ticks with thousands separators.
    EXPECT_EQ(search::niceticks(w(0), w(150000000), whole).last().format(whole), QString("160,000,000"));
}

TEST(chartlabels, extreme_amounts_keep_within_range) {
    const search::axisticks t = search::niceticks(money::smallest(), money::largest(), whole);
    EXPECT_GT(t.steps, 0);
    EXPECT_LE(t.steps, 8);
    EXPECT_GT(t.step, money());
}

TEST(chartlabels, labels_that_would_cover_another_are_left_out) {
    // Twelve labels 80 px wide, 50 px apart on one line: every other one shows.
    std::vector<QRectF> row;
    for (int i = 0; i < 12; ++i)
        row.emplace_back(i * 50.0, 100.0, 80.0, 14.0);
    const std::vector<bool> keep = search::thinlabels(row);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(keep[std::size_t(i)], i % 2 == 0) << i;

    // A second series close below the first loses the labels that touch it; far below it keeps all.
    std::vector<QRectF> two = {QRectF(0, 100, 80, 14), QRectF(0, 108, 80, 14), QRectF(0, 200, 80, 14)};
    EXPECT_EQ(search::thinlabels(two), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(search::thinlabels({}).empty());
}

TEST(chartlabels, legend_entries_wrap_into_rows_and_never_shrink) {
    struct row {
        std::vector<double> widths;
        double room;
        std::vector<int> rows;
        std::vector<double> lefts;
    };
    const row cases[] = {
        {{100, 100, 100}, 400, {0, 0, 0}, {0, 110, 220}},            // all fit in one row
        {{150, 150, 150, 150}, 400, {0, 0, 1, 1}, {0, 160, 0, 160}}, // two to a row
        {{100, 500, 100}, 400, {0, 1, 2}, {0, 0, 0}},                // one wider than the room stands alone
        {{390}, 400, {0}, {0}},
        {{}, 400, {}, {}},
    };
    for (const row& c : cases) {
        const auto at = search::legendflow(c.widths, c.room, 10);
        ASSERT_EQ(at.size(), c.widths.size());
        for (std::size_t i = 0; i < at.size(); ++i) {
            EXPECT_EQ(at[i].row, c.rows[i]) << i;
            EXPECT_DOUBLE_EQ(at[i].left, c.lefts[i]) << i;
        }
    }
}

TEST(chartlabels, value_axis_leaves_room_over_the_highest_value) {
    struct tc {
        money lo, hi;
        money last; // the axis top
    };
    const tc cases[] = {
        // 120,000 sits on a round tick: the axis goes a step beyond it.
        {w(0), w(120000), w(140000)},
        {w(0), w(105605432), w(120000000)},
        {w(-3500), w(12000), w(15000)},
        // Nothing above zero: nothing to write over the top.
        {w(-3500), w(0), w(0)},
        {w(0), w(0), w(1)},
    };
    for (const tc& c : cases) {
        const search::axisticks t = search::valueticks(c.lo, c.hi, whole);
        EXPECT_EQ(t.last(), c.last) << c.hi.raw();
        EXPECT_LE(t.first, std::min(c.lo, money())) << c.hi.raw();
        EXPECT_LE(t.steps, 8);
    }
    const search::axisticks t = search::valueticks(money::smallest(), money::largest(), whole);
    EXPECT_GT(t.steps, 0);
    EXPECT_LE(t.steps, 8);
}

TEST(chartlabels, names_fold_onto_one_line) {
    const std::pair<QString, QString> cases[] = {
        {"Food", "Food"},
        {"Food\nand drink", "Food and drink"},
        {"Food \r\n\r\n  and\tdrink ", "Food and drink"},
        {QString("\n").repeated(50) + "Rent" + QString("\n").repeated(50), "Rent"},
        {QString::fromUtf8("식비\u2028외식"), QString::fromUtf8("식비 외식")},
        {"two  spaces kept", "two  spaces kept"},
        {"\n\n", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(search::foldlines(in), out) << in.toStdString();
}

TEST(chartlabels, legend_fits_the_room_and_its_rows) {
    struct tc {
        std::vector<double> widths;
        int maxrows;
        double widest; // the widest an entry may be
        int rows;
    };
    // A room of 900 pixels, entries 16 apart, none narrower than 80.
    const tc cases[] = {
        {{100, 200, 300}, 4, 900, 1},          // short names whole, on one row
        {{3000}, 4, 900, 1},                   // a very long name no wider than the room
        {{3000, 3000}, 1, (900 - 16) / 2., 1}, // two long names halved onto the one row
        // 36 names of 400: two to a row would take 18 rows; narrowed, nine share a row.
        {std::vector<double>(36, 400), 4, (900 - 8 * 16) / 9., 4},
        // Not even the narrowest fit the rows: as narrow as allowed, on as many rows as needed.
        {std::vector<double>(36, 400), 1, 80, 4},
        {{}, 4, 900, 0},
    };
    for (const tc& c : cases) {
        const search::legendfitting f = search::legendfit(c.widths, 900, 16, c.maxrows, 80);
        EXPECT_DOUBLE_EQ(f.widest, c.widest) << c.widths.size();
        EXPECT_EQ(f.rows, c.rows) << c.widths.size();
        ASSERT_EQ(f.at.size(), c.widths.size());
        for (std::size_t i = 0; i < f.at.size(); ++i)
            EXPECT_LE(f.at[i].left + std::min(c.widths[i], f.widest), 900.0) << i;
    }
}
