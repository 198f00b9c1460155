#include "search/chartlabels.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

QString fitname(const QString& name, const QString& figure, double width,
                const std::function<double(const QString&)>& advance, int keep) {
    const QString tail = figure.isEmpty() ? QString() : QStringLiteral(": ") + figure;
    if (advance(name + tail) <= width) return name + tail;
    static const QString cut = QStringLiteral("\u2026");
    // Counted in characters, not in UTF-16 units: a character is never split.
    const QList<uint> chars = name.toUcs4();
    qsizetype n = chars.size();
    const auto text = [&](qsizetype k) {
        QString kept = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), k);
        while (kept.endsWith(u' '))
            kept.chop(1);
        return kept + cut + tail;
    };
    if (n > keep && advance(text(keep)) > width) return text(keep); // no room: the least
    while (n > keep && advance(text(n)) > width)
        --n;
    return n >= chars.size() ? name + tail : text(n);
}

namespace {

double widthat(const legendsize& e, double cap, double room) {
    return std::min({e.whole, std::max(e.least, cap), room});
}

legendplan rowsbelow(const std::vector<double>& widths, double across, double line, double gap) {
    legendplan p;
    const std::vector<legendplace> flow = legendflow(widths, across, gap);
    const int rows = flow.empty() ? 0 : flow.back().row + 1;
    std::vector<double> rowwidth(std::size_t(rows), 0);
    for (std::size_t i = 0; i < flow.size(); ++i)
        rowwidth[std::size_t(flow[i].row)] = flow[i].left + widths[i];
    for (std::size_t i = 0; i < flow.size(); ++i)
        p.at.push_back({(across - rowwidth[std::size_t(flow[i].row)]) / 2 + flow[i].left, flow[i].row * line,
                        widths[i], true});
    p.extent = rows * line;
    return p;
}

legendplan columnsbeside(const std::vector<double>& widths, double height, double line, double gap) {
    legendplan p;
    p.beside = true;
    const std::size_t perrow = std::size_t(std::max(1.0, std::floor(height / line)));
    double x = gap; // clear of the plot
    for (std::size_t first = 0; first < widths.size(); first += perrow) {
        const std::size_t end = std::min(widths.size(), first + perrow);
        const double widest =
            *std::max_element(widths.begin() + std::ptrdiff_t(first), widths.begin() + std::ptrdiff_t(end));
        for (std::size_t i = first; i < end; ++i)
            p.at.push_back({x, double(i - first) * line, widths[i], true});
        x += widest + gap;
    }
    p.extent = widths.empty() ? 0 : x;
    return p;
}

// What the plot keeps beside the legend: a pie's size (its square's side), else the plot's height.
double plotkept(const legendplan& p, QSizeF plot, bool pie) {
    const double w = plot.width() - (p.beside ? p.extent : 0), h = plot.height() - (p.beside ? 0 : p.extent);
    return pie ? std::min(w, h) : h;
}

} // namespace

legendplan planlegend(const std::vector<legendsize>& entries, QSizeF plot, double across, double line,
                      double gap, bool pie) {
    line = std::max(line, 1.0);
    across = std::max(across, 1.0);
    const double full = pie ? std::min(plot.width(), plot.height()) : plot.height();
    // The widths an entry may be narrowed to: the entries' own, and those that let k share a row.
    std::vector<double> caps{std::numeric_limits<double>::infinity(), 0};
    for (const legendsize& e : entries)
        caps.insert(caps.end(), {e.whole, e.least});
    for (std::size_t k = 1; k <= entries.size(); ++k)
        caps.push_back((across - double(k - 1) * gap) / double(k));
    std::sort(caps.begin(), caps.end(), std::greater<>());
    const auto trial = [&](double cap, bool beside) {
        std::vector<double> widths;
        const double room = beside ? plot.width() : across;
        for (const legendsize& e : entries)
            widths.push_back(widthat(e, cap, room));
        return beside ? columnsbeside(widths, plot.height(), line, gap)
                      : rowsbelow(widths, across, line, gap);
    };
    for (double cap : caps) {
        std::optional<legendplan> best;
        for (bool beside : {false, true}) {
            if (beside && !pie) continue;
            legendplan p = trial(cap, beside);
            if (plotkept(p, plot, pie) < full / 2) continue;
            if (!best || plotkept(p, plot, pie) > plotkept(*best, plot, pie)) best = std::move(p);
        }
        if (best) return *best;
    }
    // Not even the least entries leave the plot its half: the legend takes up to three quarters,
    // at their least, and what does not fit there does not show.
    legendplan p = trial(0, false);
    if (pie) {
        legendplan side = trial(0, true);
        if (plotkept(side, plot, pie) > plotkept(p, plot, pie)) p = std::move(side);
    }
    const double most = (p.beside ? plot.width() : plot.height()) * 3 / 4;
    double extent = 0;
    for (legendspot& s : p.at) {
        s.shown = (p.beside ? s.x + s.width : s.y + line) <= most;
        if (s.shown) extent = std::max(extent, p.beside ? s.x + s.width + gap : s.y + line);
    }
    p.extent = extent;
    return p;
}

} // namespace gildfern::search
