#include "search/pielabels.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace gildfern;

namespace {

// A pie of radius 150 in the middle of a 900 x 500 room; labels 12 out, 2 apart.
const QPointF centre(450, 250);
const QRectF room(0, 0, 900, 500);

std::vector<search::pielabel> place(const std::vector<search::pieslice>& slices) {
    return search::pielabels(centre, 150, slices, room, 12, 2);
}

// No shown label covers another, the pie or the room's edge, and no arm crosses the pie.
void expectclear(const std::vector<search::pielabel>& labels, const QRectF& within = room) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i].shown) continue;
        EXPECT_TRUE(within.contains(labels[i].box)) << i;
        const QRectF b = labels[i].box;
        const double x = std::clamp(centre.x(), b.left(), b.right()),
                     y = std::clamp(centre.y(), b.top(), b.bottom());
        EXPECT_GE(std::hypot(x - centre.x(), y - centre.y()), 150.0) << i;
        ASSERT_GE(labels[i].arm.size(), std::size_t(2)) << i;
        EXPECT_EQ(labels[i].arm.front(), labels[i].edge) << i;
        EXPECT_EQ(labels[i].arm.back(), labels[i].anchor) << i;
        for (std::size_t k = 1; k < labels[i].arm.size(); ++k) {
            // The middle of each piece of the arm lies outside the pie.
            const QPointF m = (labels[i].arm[k - 1] + labels[i].arm[k]) / 2;
            EXPECT_GT(std::hypot(m.x() - centre.x(), m.y() - centre.y()), 150.0) << i << " " << k;
        }
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(labels[j].shown && b.intersects(labels[j].box)) << i << " " << j;
    }
}

} // namespace

TEST(pielabels, many_small_slices_never_overlap) {
    // One slice of 300 degrees and thirty of two each, their labels 140 x 16.
    std::vector<search::pieslice> slices{{0, 300, QSizeF(140, 16)}};
    for (int i = 0; i < 30; ++i)
        slices.push_back({300 + 2.0 * i, 2, QSizeF(140, 16)});
    const auto labels = place(slices);
    expectclear(labels);
    EXPECT_TRUE(labels[0].shown); // the large slice is labelled
    const auto shown = std::count_if(labels.begin(), labels.end(), [](const auto& l) { return l.shown; });
    EXPECT_GT(shown, 1);
    EXPECT_LT(shown, 31); // the rest keep their names in the legend
}

TEST(pielabels, labels_face_away_from_the_pie) {
    // Four quarters: each label shows, on the side of its slice, its arm from the pie's edge.
    std::vector<search::pieslice> slices;
    for (int i = 0; i < 4; ++i)
        slices.push_back({90.0 * i, 90, QSizeF(100, 16)});
    const auto labels = place(slices);
    expectclear(labels);
    for (const auto& l : labels) {
        EXPECT_TRUE(l.shown);
        EXPECT_NEAR(std::hypot(l.edge.x() - centre.x(), l.edge.y() - centre.y()), 150, 1e-9);
        EXPECT_GE(std::hypot(l.anchor.x() - centre.x(), l.anchor.y() - centre.y()), 162 - 1e-9);
    }
    EXPECT_GE(labels[0].box.left(), centre.x()); // upper right
    EXPECT_LE(labels[0].box.bottom(), centre.y());
    EXPECT_GE(labels[1].box.top(), centre.y());    // lower right
    EXPECT_LE(labels[2].box.right(), centre.x());  // lower left
    EXPECT_LE(labels[3].box.bottom(), centre.y()); // upper left
}

TEST(pielabels, a_label_the_room_cannot_hold_is_not_written) {
    // A label wider than the room beside the pie, and one that would rise past the room's top:
    // the first is not written, the second comes down into the room.
    const QRectF low(0, 90, 900, 320);
    const auto labels =
        search::pielabels(centre, 150, {{45, 90, QSizeF(400, 16)}, {350, 20, QSizeF(40, 16)}}, low, 12, 2);
    EXPECT_FALSE(labels[0].shown);
    EXPECT_TRUE(labels[1].shown);
    expectclear(labels, low);
    EXPECT_TRUE(place({{45, 90, QSizeF(200, 16)}})[0].shown);
}

// Slices crowded on one side: their labels move apart along it, each as near its slice as the
// others let it, in their slices' order down the side, and all show where the side is high enough.
TEST(pielabels, crowded_labels_move_apart_and_all_show) {
    const struct {
        const char* what;
        double start;
    } cases[] = {{"right, at the top", 0},
                 {"right, at the middle", 60},
                 {"left, at the bottom", 185},
                 {"left, at the top", 300}};
    for (const auto& c : cases) {
        std::vector<search::pieslice> slices;
        for (int i = 0; i < 12; ++i)
            slices.push_back({c.start + 4.0 * i, 4, QSizeF(120, 16)});
        slices.push_back({c.start + 48, 312, QSizeF(120, 16)});
        const auto labels = place(slices);
        expectclear(labels);
        for (std::size_t i = 0; i < labels.size(); ++i)
            EXPECT_TRUE(labels[i].shown) << c.what << " " << i;
        // Clockwise on the right runs down the side, on the left up it.
        const bool right = c.start < 180;
        for (std::size_t i = 1; i < 12; ++i)
            EXPECT_TRUE(right ? labels[i].box.top() > labels[i - 1].box.top()
                              : labels[i].box.top() < labels[i - 1].box.top())
                << c.what << " " << i;
    }
}

// The labels' room reaches the chart's edge over the plot's height: a plot narrower than the
// chart does not narrow it, nor does a legend beside the pie (see the next test).
TEST(pielabels, the_room_reaches_the_charts_edge) {
    const QRectF plot(150, 60, 500, 400);
    EXPECT_EQ(search::pieroom(plot, 900), QRectF(0, 60, 900, 400));
    EXPECT_EQ(search::pieroom(plot, -5), QRectF(0, 60, 0, 400));
}

// A legend beside the pie bounds a label only where it lies at the label's height: below a
// legend of a few lines a label reaches the chart's edge; one level with the legend stops short
// of it, a gap clear; a legend on the right leaves the left side's labels alone.
TEST(pielabels, a_legend_bounds_the_labels_at_its_height_only) {
    const QPointF middle(400, 260);
    const QRectF chart(0, 60, 1000, 400);
    const QRectF legend(700, 60, 300, 40); // two lines at the top right
    const QRectF tall(700, 60, 300, 400);  // a column down the whole side
    const struct {
        const char* what;
        double start, span;
        QRectF legend;
        double far; // the edge of the label away from the pie; whole it would be 600 wide
    } cases[] = {
        {"right, below a short legend", 80, 20, legend, 1000},
        {"right, beside a tall legend", 80, 20, tall, 698},
        {"right, no legend", 80, 20, QRectF(), 1000},
        {"right top, level with a short legend", 0, 20, legend, 698},
        {"left, a legend on the right", 260, 20, tall, 0},
    };
    for (const auto& c : cases) {
        const auto l = search::pielabels(middle, 150, {{c.start, c.span, QSizeF(600, 16), 100}}, chart, 10, 2,
                                         c.legend)[0];
        ASSERT_TRUE(l.shown) << c.what;
        EXPECT_FALSE(l.box.intersects(c.legend)) << c.what;
        EXPECT_TRUE(chart.contains(l.box)) << c.what;
        EXPECT_NEAR(c.start < 180 ? l.box.right() : l.box.left(), c.far, 1e-9) << c.what;
    }
}

// A label may be as wide as the room from the pie's side to the side of the room it faces: cut
// to it when its least fits, not written when it does not.
TEST(pielabels, a_label_takes_the_room_up_to_the_side_it_faces) {
    const QPointF middle(400, 260);
    const QRectF chart(0, 60, 900, 400);
    const struct {
        const char* what;
        double start, span;
        double whole, least;
        bool shown;
        double width;
    } cases[] = {
        {"right, whole", 45, 90, 300, 100, true, 300},
        {"right, cut", 45, 90, 400, 100, true, 900 - 560}, // its side is 400 + 160
        {"right, no room", 45, 90, 400, 350, false, 0},
        {"left, cut", 225, 90, 400, 100, true, 240}, // at 400 - 160
        {"top, cut", -10, 20, 600, 100, true, 499},  // straight up: from the middle, rightwards
        {"never cut", 45, 90, 400, 0, false, 0},
    };
    for (const auto& c : cases) {
        const auto l = search::pielabels(middle, 150, {{c.start, c.span, QSizeF(c.whole, 16), c.least}},
                                         chart, 10, 2)[0];
        EXPECT_EQ(l.shown, c.shown) << c.what;
        if (c.shown) {
            EXPECT_NEAR(l.box.width(), c.width, 1e-9) << c.what;
            EXPECT_TRUE(chart.contains(l.box)) << c.what;
        }
    }
    // A label that wide reaches past a plot that holds only the pie.
    const QRectF plot(240, 100, 320, 320);
    const auto labels = search::pielabels(middle, 150, {{45, 90, QSizeF(340, 16)}}, chart, 10, 2);
    EXPECT_TRUE(labels[0].shown);
    EXPECT_FALSE(plot.contains(labels[0].box));
}
