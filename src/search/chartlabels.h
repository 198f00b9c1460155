#pragma once
// How the chart writes its figures: the value axis at round steps written in the book's money
// format, and the values at their points thinned so that no two labels cover each other.
#include "platform/money.h"

#include <QRectF>
#include <QString>
#include <vector>

namespace gildfern::search {

// Ticks of the value axis from at most lo to at least hi (0 included): a round step (1, 2 or 5
// times a power of ten) never finer than what the money format shows, with at most `most`
// steps. lo <= hi.
struct axisticks {
    money first, step;
    int steps = 0; // ticks at first, first + step, ... first + steps * step
    money last() const { return first + step * steps; }
};
axisticks niceticks(money lo, money hi, const QString& moneyformat, int most = 8);

// The ticks of the chart's value axis: as niceticks, with the top raised by an eighth of the
// span so that the value written over the highest point stays inside the plot, clear of the
// title above it.
axisticks valueticks(money lo, money hi, const QString& moneyformat);

// Of the label boxes, in the order given (earlier ones first), those that can show: each box is
// kept when it keeps `gap` pixels clear of every box kept before it.
std::vector<bool> thinlabels(const std::vector<QRectF>& boxes, double gap = 2);

// A name on one line, as a legend or a label writes it: each run of line breaks, tabs and other
// control characters (with the blanks around it) becomes one space; the ends are trimmed.
QString foldlines(const QString& name);

// Places legend entries of the given widths in rows of at most `room` pixels, in order, `gap`
// pixels apart: an entry goes to a new row when it does not fit after the one before it. An
// entry wider than the room stands alone on its row. Gives each entry's row and left edge.
struct legendplace {
    int row = 0;
    double left = 0;
};
std::vector<legendplace> legendflow(const std::vector<double>& widths, double room, double gap);

// Legend entries fitted into the room: no entry wider than `widest` (the room at most), and when
// the rows would pass `maxrows`, entries narrowed so that two, three, ... share a row, down to
// `least` pixels. Entries keep their widths where they fit, so short names stay whole. Rows past
// `maxrows` remain only when even the narrowest entries need them.
struct legendfitting {
    double widest = 0;
    std::vector<legendplace> at;
    int rows = 0;
};
legendfitting legendfit(const std::vector<double>& widths, double room, double gap, int maxrows,
                        double least);

} // namespace gildfern::search
