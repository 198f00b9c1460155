#include "search/chartlabels.h"

#include <QList>
#include <gtest/gtest.h>

using namespace gildfern;
using search::legendplan;
using search::legendsize;
using search::legendspot;
using search::planlegend;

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

// One pixel per character, as a fixed-pitch face would measure.
double perchar(const QString& s) {
    return double(s.toUcs4().size());
}

TEST(chartlabels, names_are_cut_to_the_room_but_keep_twelve_characters) {
    struct tc {
        const char* name;
        const char* figure;
        double width;
        const char* shown;
    };
    const tc cases[] = {
        {"(0) Income", "1,234,608,641.63", 1e9, "(0) Income: 1,234,608,641.63"},
        {"(0) Income", "1,234,608,641.63", 28, "(0) Income: 1,234,608,641.63"},
        {"(12) Household goods and repairs", "42", 24, "(12) Household good\u2026: 42"},
        // No room: the first twelve characters and the figure, whatever the width.
        {"(12) Household goods and repairs", "42", 0, "(12) Househo\u2026: 42"},
        {"(3) Travel and holidays abroad", "", 16, "(3) Travel and\u2026"},
        {"(1) \U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600", "",
         0, "(1) \U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\u2026"},
    };
    for (const tc& c : cases)
        EXPECT_EQ(search::fitname(QString::fromUtf8(c.name), QString::fromUtf8(c.figure), c.width, perchar),
                  QString::fromUtf8(c.shown))
            << c.name << " in " << c.width;
}

// Where the legend goes and how wide its entries are, for bars (rows below the plot) and pies
// (rows below or columns beside, whichever leaves the larger pie).
TEST(chartlabels, legend_uses_the_room_the_plot_leaves) {
    struct tc {
        const char* what;
        std::vector<legendsize> entries;
        QSizeF plot;
        bool pie;
        bool beside;
        int whole; // entries shown whole
    };
    const std::vector<legendsize> three{{100, 80}, {200, 90}, {150, 80}};
    const std::vector<legendsize> many(33, legendsize{260, 180});
    const std::vector<legendsize> manylong(33, legendsize{900, 180});
    const tc cases[] = {
        {"three bars in one row", three, {1000, 600}, false, false, 3},
        {"a wide pie takes the three beside it", three, {1000, 600}, true, true, 3},
        {"a tall pie takes them below it", three, {600, 1000}, true, false, 3},
        // 33 entries of 260: 23 rows beside a plot of 600, two columns of 260 + 16.
        {"33 slices beside a wide pie, whole", many, {1000, 600}, true, true, 33},
        {"33 bars in rows, whole", many, {1000, 600}, false, false, 33},
        // 33 long names: the pie keeps half its size, the names are cut, never below the least.
        // Three to a row below leave the pie more than half; beside, the names would be narrower.
        {"33 long slice names cut", manylong, {1000, 600}, true, false, 0},
        {"33 long bar names cut", manylong, {1000, 600}, false, false, 0},
    };
    const double line = 24, gap = 16, across = 1000;
    for (const tc& c : cases) {
        const legendplan p = planlegend(c.entries, c.plot, across, line, gap, c.pie);
        EXPECT_EQ(p.beside, c.beside) << c.what;
        ASSERT_EQ(p.at.size(), c.entries.size()) << c.what;
        int wholes = 0;
        std::vector<QRectF> boxes;
        for (std::size_t i = 0; i < p.at.size(); ++i) {
            const legendspot& s = p.at[i];
            EXPECT_TRUE(s.shown) << c.what << " " << i;
            EXPECT_GE(s.width, c.entries[i].least) << c.what << " " << i;
            EXPECT_LE(s.width, c.entries[i].whole) << c.what << " " << i;
            wholes += s.width == c.entries[i].whole;
            const QRectF box(s.x, s.y, s.width, line);
            // Inside the legend's room and clear of the others.
            EXPECT_GE(box.left(), 0) << c.what;
            EXPECT_LE(box.right(), c.beside ? p.extent : across) << c.what;
            EXPECT_LE(box.bottom(), c.beside ? c.plot.height() : p.extent) << c.what;
            for (const QRectF& b : boxes)
                EXPECT_FALSE(b.intersects(box.adjusted(0, 0, -0.5, -0.5))) << c.what << " " << i;
            boxes.push_back(box);
        }
        EXPECT_EQ(wholes, c.whole) << c.what;
        // The plot keeps half its height, a pie half its size.
        const double pw = c.plot.width() - (p.beside ? p.extent : 0);
        const double ph = c.plot.height() - (p.beside ? 0 : p.extent);
        const double full = c.pie ? std::min(c.plot.width(), c.plot.height()) : c.plot.height();
        EXPECT_GE(c.pie ? std::min(pw, ph) : ph, full / 2) << c.what;
    }
    // Too many for any room: up to three quarters of the plot, the rest not shown.
    const legendplan p =
        planlegend(std::vector<legendsize>(400, legendsize{300, 250}), {1000, 600}, across, line, gap, false);
    EXPECT_LE(p.extent, 600 * 3 / 4.0);
    EXPECT_FALSE(p.at.back().shown);
    EXPECT_TRUE(p.at.front().shown);
}
