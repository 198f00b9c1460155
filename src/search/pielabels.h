#pragma once
// Where a pie writes the labels of its slices: each outside the pie at the middle of its slice,
// the larger slices first; a label that would cover another, the pie or leave the room is not
// written (its slice keeps its name and amount in the legend).
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace gildfern::search {

// A slice: its start and span in degrees, clockwise from twelve o'clock, and its label's size.
struct pieslice {
    double start = 0, span = 0;
    QSizeF label;
};

// A slice's label: whether it shows, its box, and the short arm from the pie's edge to the box.
struct pielabel {
    bool shown = false;
    QRectF box;
    QPointF edge, anchor;
};

// The labels of the slices of a pie at `centre` with `radius`, `arm` pixels out from its edge,
// each kept `gap` pixels clear of the others and wholly inside `room`.
std::vector<pielabel> pielabels(const QPointF& centre, double radius, const std::vector<pieslice>& slices,
                                const QRectF& room, double arm, double gap);

// The room a pie's labels may take in a chart `chartwidth` pixels wide: across the whole chart,
// from its left edge to its right edge or, where the legend stands beside the pie, to
// `legendleft`; and as high as the plot, below the title and above a legend below it. The pie
// takes only a square of the plot, and the plot not all of the chart: the room beside them is
// the labels' too.
QRectF pieroom(const QRectF& plot, double chartwidth, std::optional<double> legendleft);

// How wide the label of slice `s` may be: from the end of its arm to the side of the room the
// label faces (as pielabels places it: the right for a slice whose middle lies on the right
// half, else the left); 0 when there is no room.
double pielabelwidth(const QPointF& centre, double radius, double arm, const pieslice& s, const QRectF& room);

} // namespace gildfern::search
