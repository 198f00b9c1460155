#include "search/pielabels.h"

#include <algorithm>
#include <cmath>

namespace gildfern::search {

namespace {

// The direction from the centre to the middle of a slice: its sine (right positive) and the
// negative of its cosine (down positive).
QPointF middleof(const pieslice& s) {
    const double a = (s.start + s.span / 2) * M_PI / 180;
    return QPointF(std::sin(a), -std::cos(a));
}

} // namespace

std::vector<pielabel> pielabels(const QPointF& centre, double radius, const std::vector<pieslice>& slices,
                                const QRectF& room, double arm, double gap, const QRectF& legend) {
    std::vector<pielabel> out(slices.size());
    const double halo = radius + arm; // no label comes nearer the centre than this
    for (const bool right : {true, false}) {
        // The slices of this side, the larger first: their labels are the ones a reader looks for
        // and take the side's height first.
        std::vector<std::size_t> side;
        for (std::size_t i = 0; i < slices.size(); ++i)
            if ((middleof(slices[i]).x() >= 0) == right) side.push_back(i);
        std::stable_sort(side.begin(), side.end(),
                         [&](std::size_t a, std::size_t b) { return slices[a].span > slices[b].span; });
        // Where each label would sit at its slice's middle: above the arm's end over the middle of
        // the pie's upper half, below it on the lower half.
        std::vector<double> ideal(slices.size());
        std::vector<std::size_t> placed;
        double height = 0;
        for (std::size_t i : side) {
            const double h = slices[i].label.height();
            const double need = height + h + (placed.empty() ? 0 : gap);
            if (h <= 0 || need > room.height()) continue; // the larger slices' labels fill the side
            height = need;
            placed.push_back(i);
            const QPointF m = middleof(slices[i]);
            ideal[i] = centre.y() + m.y() * halo - h * (1 - m.y()) / 2;
        }
        // Down the side in the order of their slices' middles, each as near its place as the
        // others let it: pushed down past the one above, then up from the room's bottom.
        std::stable_sort(placed.begin(), placed.end(), [&](std::size_t a, std::size_t b) {
            const double ya = middleof(slices[a]).y(), yb = middleof(slices[b]).y();
            return ya != yb ? ya < yb : (right ? a < b : a > b);
        });
        std::vector<double> top(placed.size());
        for (std::size_t k = 0; k < placed.size(); ++k) {
            top[k] = std::max(ideal[placed[k]], room.top());
            if (k > 0) top[k] = std::max(top[k], top[k - 1] + slices[placed[k - 1]].label.height() + gap);
        }
        for (std::size_t k = placed.size(); k-- > 0;) {
            const double h = slices[placed[k]].label.height();
            top[k] = std::min(top[k], room.bottom() - h);
            if (k + 1 < placed.size()) top[k] = std::min(top[k], top[k + 1] - gap - h);
        }
        for (std::size_t k = 0; k < placed.size(); ++k) {
            const pieslice& s = slices[placed[k]];
            pielabel& l = out[placed[k]];
            const double h = s.label.height(), t = top[k];
            // Beside the pie at this height, clear of the ring `arm` out from its edge.
            const double dy = (t <= centre.y() && centre.y() <= t + h)
                                  ? 0
                                  : std::min(std::abs(t - centre.y()), std::abs(t + h - centre.y()));
            const double reach = std::max(dy < halo ? std::sqrt(halo * halo - dy * dy) : 0.0, gap / 2);
            const double inner = right ? centre.x() + reach : centre.x() - reach;
            // To the room's side, or to the legend where it lies at this height on this side.
            double far = right ? room.right() : room.left();
            if (!legend.isEmpty() && legend.top() < t + h + gap && legend.bottom() > t - gap) {
                if (right && legend.left() >= inner) far = std::min(far, legend.left() - gap);
                if (!right && legend.right() <= inner) far = std::max(far, legend.right() + gap);
            }
            const double across = right ? far - inner : inner - far;
            const double w = std::min(s.label.width(), across);
            const double least = s.least > 0 ? s.least : s.label.width();
            l.shown = across > 0 && w >= least && w > 0;
            l.box = QRectF(right ? inner : inner - w, t, w, h);
            l.edge = centre + middleof(s) * radius;
            l.anchor = QPointF(inner, t + h / 2);
            // Around the pie halfway out to the labels, in steps of at most 5 degrees, so that
            // the arm never crosses another slice.
            const double from = std::atan2(l.edge.y() - centre.y(), l.edge.x() - centre.x());
            const double to = std::atan2(l.anchor.y() - centre.y(), l.anchor.x() - centre.x());
            const double turn = std::remainder(to - from, 2 * M_PI);
            const int steps = std::max(1, int(std::ceil(std::abs(turn) / (5 * M_PI / 180))));
            l.arm = {l.edge};
            for (int step = 0; step <= steps; ++step) {
                const double a = from + turn * step / steps;
                l.arm.push_back(centre + QPointF(std::cos(a), std::sin(a)) * (radius + arm / 2));
            }
            l.arm.push_back(l.anchor);
        }
    }
    return out;
}

QRectF pieroom(const QRectF& plot, double chartwidth) {
    return QRectF(QPointF(0, plot.top()), QPointF(std::max(0.0, chartwidth), plot.bottom()));
}

} // namespace gildfern::search
