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

// No shown label covers another, the pie or the room's edge.
void expectclear(const std::vector<search::pielabel>& labels) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i].shown) continue;
        EXPECT_TRUE(room.contains(labels[i].box)) << i;
        const QRectF b = labels[i].box;
        const double x = std::clamp(centre.x(), b.left(), b.right()),
                     y = std::clamp(centre.y(), b.top(), b.bottom());
        EXPECT_GE(std::hypot(x - centre.x(), y - centre.y()), 150.0) << i;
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
        EXPECT_NEAR(std::hypot(l.anchor.x() - centre.x(), l.anchor.y() - centre.y()), 162, 1e-9);
    }
    EXPECT_GE(labels[0].box.left(), centre.x()); // upper right
    EXPECT_LE(labels[0].box.bottom(), centre.y());
    EXPECT_GE(labels[1].box.top(), centre.y());    // lower right
    EXPECT_LE(labels[2].box.right(), centre.x());  // lower left
    EXPECT_LE(labels[3].box.bottom(), centre.y()); // upper left
}

TEST(pielabels, a_label_the_room_cannot_hold_is_not_written) {
    // A label wider than the room beside the pie, and one that would rise past the room's top.
    const auto labels = search::pielabels(centre, 150, {{45, 90, QSizeF(400, 16)}, {350, 20, QSizeF(40, 16)}},
                                          QRectF(0, 90, 900, 320), 12, 2);
    EXPECT_FALSE(labels[0].shown);
    EXPECT_FALSE(labels[1].shown);
    EXPECT_TRUE(place({{45, 90, QSizeF(200, 16)}})[0].shown);
}

// The labels' room reaches the chart's edge, or the legend beside the pie, over the plot's
// height: a plot narrower than the chart does not narrow it.
TEST(pielabels, the_room_reaches_the_charts_edge) {
    const QRectF plot(150, 60, 500, 400);
    const struct {
        const char* what;
        std::optional<double> legend;
        QRectF room;
    } cases[] = {
        {"legend below", std::nullopt, QRectF(0, 60, 900, 400)},
        {"legend beside", 700.0, QRectF(0, 60, 700, 400)},
        {"legend past the edge", 950.0, QRectF(0, 60, 900, 400)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(search::pieroom(plot, 900, c.legend), c.room) << c.what;
}

// A label may be as wide as the room from its arm's end to the side it faces.
TEST(pielabels, a_label_takes_the_room_up_to_the_side_it_faces) {
    const QPointF middle(400, 260);
    const QRectF chart(0, 60, 900, 400);
    const struct {
        const char* what;
        double start, span;
        double width;
    } cases[] = {
        {"right", 45, 90, 900 - 560}, // the arm ends at 400 + 160
        {"left", 225, 90, 240},       // at 400 - 160
        {"top", -10, 20, 900 - 400},  // straight up: it starts at the middle, rightwards
        {"bottom", 170, 20, 900 - 400},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(search::pielabelwidth(middle, 150, 10, {c.start, c.span, {}}, chart), c.width, 1e-9)
            << c.what;
    EXPECT_EQ(search::pielabelwidth(middle, 150, 10, {45, 90, {}}, QRectF(0, 60, 500, 400)), 0); // none

    // A label that wide shows, reaching past a plot that holds only the pie.
    const QRectF plot(240, 100, 320, 320);
    const double w = search::pielabelwidth(middle, 150, 10, {45, 90, {}}, chart);
    const auto labels = search::pielabels(middle, 150, {{45, 90, QSizeF(w, 16)}}, chart, 10, 2);
    EXPECT_TRUE(labels[0].shown);
    EXPECT_FALSE(plot.contains(labels[0].box));
    EXPECT_FALSE(search::pielabels(middle, 150, {{45, 90, QSizeF(w + 1, 16)}}, chart, 10, 2)[0].shown);
}
