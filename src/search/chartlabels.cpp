#include "search/chartlabels.h"

#include <algorithm>

namespace gildfern::search {

namespace {

// The smallest round step (1, 2 or 5 times a power of ten, in ten-thousandths) of at least
// `least`.
std::int64_t roundstep(std::int64_t least) {
    std::int64_t power = 1;
    for (;;) {
        for (std::int64_t f : {1, 2, 5}) {
            std::int64_t s = 0;
            if (__builtin_mul_overflow(power, f, &s)) return INT64_MAX / 4;
            if (s >= least) return s;
        }
        if (__builtin_mul_overflow(power, std::int64_t(10), &power)) return INT64_MAX / 4;
    }
}

std::int64_t floordiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && a < 0 ? 1 : 0);
}

std::int64_t ceildiv(std::int64_t a, std::int64_t b) {
    return a / b + (a % b != 0 && a > 0 ? 1 : 0);
}

} // namespace

axisticks niceticks(money lo, money hi, const QString& moneyformat, int most) {
    most = std::max(most, 1);
    // The axis starts and ends at zero or beyond, the way amounts are read.
    std::int64_t a = std::min<std::int64_t>(lo.raw(), 0), b = std::max<std::int64_t>(hi.raw(), 0);
    // The finest step the format writes apart: one unit of its last decimal.
    std::int64_t unit = money::scale;
    for (int d = std::clamp(money::decimalsof(moneyformat), 0, 4); d > 0; --d)
        unit /= 10;
    // Kept well inside the range, so the ends and sums below cannot overflow.
    a = std::max(a, INT64_MIN / 4);
    b = std::min(b, INT64_MAX / 4);
    const std::int64_t span = std::max<std::int64_t>(b - a, unit);
    std::int64_t step = roundstep(std::max(unit, (span + most - 1) / most));
    std::int64_t first = floordiv(a, step), last = ceildiv(b, step);
    while (last - first > most) { // rounding the ends out can add a step
        step = roundstep(step + 1);
        first = floordiv(a, step);
        last = ceildiv(b, step);
    }
    if (last == first) ++last;
    axisticks t;
    t.first = money::fromraw(first * step);
    t.step = money::fromraw(step);
    t.steps = int(last - first);
    return t;
}

axisticks valueticks(money lo, money hi, const QString& moneyformat) {
    const std::int64_t a = std::min<std::int64_t>(lo.raw(), 0), b = std::max<std::int64_t>(hi.raw(), 0);
    // Far out at the ends of the range the axis just covers the values.
    if (b <= 0 || a < INT64_MIN / 4 || b > INT64_MAX / 4) return niceticks(lo, hi, moneyformat);
    return niceticks(lo, money::fromraw(b + (b - a) / 8), moneyformat);
}

QString foldlines(const QString& name) {
    QString out;
    out.reserve(name.size());
    bool broken = false; // a break met since the last character kept
    for (QChar c : name) {
        const auto cat = c.category();
        if (cat == QChar::Other_Control || cat == QChar::Separator_Line ||
            cat == QChar::Separator_Paragraph) {
            broken = true;
            continue;
        }
        if (broken) {
            // The blanks on either side of a break go with it.
            while (out.endsWith(QLatin1Char(' ')))
                out.chop(1);
            if (c == QLatin1Char(' ')) continue;
            out += QLatin1Char(' ');
            broken = false;
        }
        out += c;
    }
    return out.trimmed();
}

std::vector<bool> thinlabels(const std::vector<QRectF>& boxes, double gap) {
    std::vector<bool> keep(boxes.size(), false);
    std::vector<QRectF> kept;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QRectF room = boxes[i].adjusted(-gap, -gap, gap, gap);
        if (std::none_of(kept.begin(), kept.end(), [&](const QRectF& k) { return k.intersects(room); })) {
            keep[i] = true;
            kept.push_back(boxes[i]);
        }
    }
    return keep;
}

std::vector<legendplace> legendflow(const std::vector<double>& widths, double room, double gap) {
    std::vector<legendplace> at(widths.size());
    int row = 0;
    double x = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (x > 0 && x + widths[i] > room) {
            ++row;
            x = 0;
        }
        at[i] = {row, x};
        x += widths[i] + gap;
    }
    return at;
}

legendfitting legendfit(const std::vector<double>& widths, double room, double gap, int maxrows,
                        double least) {
    room = std::max(room, 1.0);
    least = std::clamp(least, 1.0, room);
    legendfitting f;
    std::vector<double> capped(widths.size());
    // k entries as wide as `widest` fill one row exactly.
    for (int k = 1;; ++k) {
        const double widest = std::max(least, (room - (k - 1) * gap) / k);
        for (std::size_t i = 0; i < widths.size(); ++i)
            capped[i] = std::min(widths[i], widest);
        f.widest = widest;
        f.at = legendflow(capped, room, gap);
        f.rows = f.at.empty() ? 0 : f.at.back().row + 1;
        if (f.rows <= std::max(maxrows, 1) || widest <= least) return f;
    }
}

} // namespace gildfern::search
