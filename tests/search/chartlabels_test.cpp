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
