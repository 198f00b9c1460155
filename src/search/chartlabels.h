#pragma once
// How the chart writes its figures: the value axis at round steps written in the book's money
// format, and the values at their points thinned so that no two labels cover each other.
#include "platform/money.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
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

// A legend name is never cut to fewer than its first this many characters.
constexpr int leastnamechars = 12;

// A name with its figure after ": " (when there is a figure) in at most `width` pixels, as
// advance(text) measures texts: whole when it fits, else the name cut at its end with "…", but
// never to fewer than its first `keep` characters. The figure is always whole.
QString fitname(const QString& name, const QString& figure, double width,
                const std::function<double(const QString&)>& advance, int keep = leastnamechars);

// A legend entry's widths in pixels: whole, and the least it is cut to (fitname with no room).
struct legendsize {
    double whole = 0, least = 0;
};

// Where a legend entry goes, from the legend's top left corner, and how wide it is.
struct legendspot {
    double x = 0, y = 0, width = 0;
    bool shown = true;
};

// A legend laid out in the room the plot leaves: in rows below the plot (`across` pixels wide,
// each row centred), or, for a pie, in columns beside it (as high as the plot) when that leaves
// the larger pie, since a pie only takes a square of the plot's shorter side. Entries are as
// wide as their own text; they are narrowed, the widest first and never below their least, only
// as far as needed to leave the plot half its height (a pie half its size). When even their least
// does not fit that, the legend takes up to three quarters of the plot's height (or width) and
// the entries past that do not show.
struct legendplan {
    bool beside = false;
    double extent = 0; // the room the legend takes: its width beside the plot, its height below it
    std::vector<legendspot> at;
};
legendplan planlegend(const std::vector<legendsize>& entries, QSizeF plot, double across, double line,
                      double gap, bool pie);

} // namespace gildfern::search
