#pragma once
// Where a pie writes the labels of its slices: each outside the pie on the side of its slice's
// middle, as near its middle as the labels of the other slices on that side let it, with an arm
// from the slice to it. A label that the room's height cannot hold beside the larger slices' ones,
// or whose least text is wider than the room beside the pie at its place, is not written (its
// slice keeps its name and amount in the legend).
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace gildfern::search {

// A slice: its start and span in degrees, clockwise from twelve o'clock, its label's size when
// whole, and the least width the label may be cut to (0: it is never cut).
struct pieslice {
    double start = 0, span = 0;
    QSizeF label;
    double least = 0;
};

// A slice's label: whether it shows, its box (no wider than the room there, never below its
// least), and the arm from the pie's edge at the slice's middle to the box's side: out from the
// edge, around the pie clear of it where the label sits away from its slice, then to the box.
struct pielabel {
    bool shown = false;
    QRectF box;
    QPointF edge, anchor;
    std::vector<QPointF> arm; // from edge to anchor
};

// The labels of the slices of a pie at `centre` with `radius`, at least `arm` pixels out from its
// edge, each kept `gap` pixels clear of the others and wholly inside `room`. On each side the
// larger slices' labels are placed first; the labels keep the order of their slices down the
// side, so that no two arms cross. A label reaches across the room beside its slice up to the
// side it faces or, where `legend` (a legend beside the pie; empty: none) lies at the label's
// height, up to the legend: a legend a few lines high takes none of the room below it.
std::vector<pielabel> pielabels(const QPointF& centre, double radius, const std::vector<pieslice>& slices,
                                const QRectF& room, double arm, double gap, const QRectF& legend = {});

// The room a pie's labels may take in a chart `chartwidth` pixels wide: across the whole chart,
// from its left edge to its right edge, and as high as the plot, below the title and above a
// legend below it. The pie takes only a square of the plot, and the plot not all of the chart:
// the room beside them is the labels' too (a legend beside the pie bounds them in pielabels,
// only at its own height).
QRectF pieroom(const QRectF& plot, double chartwidth);

} // namespace gildfern::search
