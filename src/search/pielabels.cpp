#include "search/pielabels.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace gildfern::search {

namespace {

// The direction from the centre to the middle of a slice: its sine (right positive) and the
// negative of its cosine (down positive).
QPointF middleof(const pieslice& s) {
    const double a = (s.start + s.span / 2) * M_PI / 180;
    return QPointF(std::sin(a), -std::cos(a));
}

// Whether a box reaches into the disc: its nearest point lies within the radius.
bool touchesdisc(const QRectF& box, const QPointF& centre, double radius) {
    const double x = std::clamp(centre.x(), box.left(), box.right());
    const double y = std::clamp(centre.y(), box.top(), box.bottom());
    return std::hypot(x - centre.x(), y - centre.y()) < radius;
}

} // namespace

std::vector<pielabel> pielabels(const QPointF& centre, double radius, const std::vector<pieslice>& slices,
                                const QRectF& room, double arm, double gap) {
    std::vector<pielabel> out(slices.size());
    std::vector<std::size_t> order(slices.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // The larger slices speak first: their labels are the ones a reader looks for.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return slices[a].span > slices[b].span; });
    std::vector<QRectF> kept;
    for (std::size_t i : order) {
        const pieslice& s = slices[i];
        const QPointF m = middleof(s);
        const double sx = m.x(), cy = m.y();
        pielabel& l = out[i];
        l.edge = centre + QPointF(sx, cy) * radius;
        l.anchor = centre + QPointF(sx, cy) * (radius + arm);
        // On the right half the label starts at the arm, on the left it ends there; above the
        // middle it sits over the arm's end, below under it, so it always faces away from the pie.
        const double w = s.label.width(), h = s.label.height();
        const double x = sx >= 0 ? l.anchor.x() : l.anchor.x() - w;
        const double y = l.anchor.y() - h * (1 - cy) / 2;
        l.box = QRectF(x, y, w, h);
        const QRectF clear = l.box.adjusted(-gap, -gap, gap, gap);
        l.shown =
            room.contains(l.box) && !touchesdisc(l.box, centre, radius + gap) &&
            std::none_of(kept.begin(), kept.end(), [&](const QRectF& k) { return k.intersects(clear); });
        if (l.shown) kept.push_back(l.box);
    }
    return out;
}

QRectF pieroom(const QRectF& plot, double chartwidth, std::optional<double> legendleft) {
    const double right = std::max(0.0, legendleft ? std::min(*legendleft, chartwidth) : chartwidth);
    return QRectF(QPointF(0, plot.top()), QPointF(right, plot.bottom()));
}

double pielabelwidth(const QPointF& centre, double radius, double arm, const pieslice& s,
                     const QRectF& room) {
    const QPointF m = middleof(s);
    const double anchor = centre.x() + m.x() * (radius + arm);
    return std::max(0.0, m.x() >= 0 ? room.right() - anchor : anchor - room.left());
}

} // namespace gildfern::search
