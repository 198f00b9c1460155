#include "search/gui/chartdraw.h"

#include "platform/gui/controls.h"
#include "platform/moneysum.h"
#include "search/chartcolours.h"
#include "search/chartlabels.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCursor>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QPieSeries>
#include <QPieSlice>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace gildfern::search {

namespace {

// The chart renders its titles, legend and labels as markup: a stored name is escaped so that it
// shows as written.
QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

double number(money m) {
    return double(m.raw()) / double(money::scale);
}

// The pie: with one series a slice per row (each row its own colour), else a slice per series
// holding its sum over the rows, in the series' colour. Slices without a positive amount are
// left out.
template <class Named> void drawpie(QChart* chart, const chartview& v, const QString& format, Named named) {
    auto* pie = new QPieSeries;
    const auto slice = [&](const QString& label, money m, const QColor& colour) {
        if (m.raw() <= 0) return;
        const QString text = label + QStringLiteral(": ") + m.format(format);
        QPieSlice* s = pie->append(escaped(text), number(m));
        s->setLabelVisible(true);
        s->setColor(colour);
        named(text, colour);
    };
    if (v.series.size() == 1) {
        for (int r = 0; r < v.rowlabels.size() && r < int(v.series[0].values.size()); ++r)
            slice(v.rowlabels[r], v.series[0].values[std::size_t(r)], chartcolour(r));
    } else {
        for (const auto& s : v.series) {
            moneysum sum; // drawn at the edge of the range when it passes it
            for (money m : s.values)
                sum += m;
            slice(s.label, sum.clamped(), s.colour);
        }
    }
    chart->addSeries(pie);
}

// The value axis at round steps, each written in the money format.
QCategoryAxis* valueaxis(const chartview& v, const QString& format) {
    money lo, hi;
    for (const auto& s : v.series)
        for (money m : s.values) {
            lo = std::min(lo, m);
            hi = std::max(hi, m);
        }
    const axisticks t = niceticks(lo, hi, format);
    auto* y = new QCategoryAxis;
    y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    y->setStartValue(number(t.first));
    for (int i = 0; i <= t.steps; ++i) {
        const money at = t.first + t.step * i;
        y->append(at.format(format), number(at));
    }
    y->setRange(number(t.first), number(t.last()));
    return y;
}

} // namespace

chartpainter::chartpainter(QChart* c) : chart(c), margins(c->margins()) {
    // The chart's own legend lays its names out in one row and cuts them to fit.
    chart->legend()->setVisible(false);
    connect(chart, &QChart::plotAreaChanged, this, [this] { placelabels(); });
    connect(chart, &QGraphicsWidget::geometryChanged, this, [this] { placelegend(); });
}

chartpainter::~chartpainter() = default;

void chartpainter::clear() {
    for (label& l : labels)
        delete l.item;
    labels.clear();
    for (legendentry& e : entries) {
        delete e.swatch;
        delete e.text;
    }
    entries.clear();
    chart->removeAllSeries();
    for (QAbstractAxis* a : chart->axes()) {
        chart->removeAxis(a);
        delete a;
    }
}

void chartpainter::tell(const QString& series, money value) const {
    QToolTip::showText(QCursor::pos(), plaintip(series + QStringLiteral(": ") + value.format(format)));
}

void chartpainter::draw(const chartview& v, const graphtype& t, const QString& moneyformat) {
    clear();
    format = moneyformat;
    chart->setTitle(escaped(v.title));
    chart->legend()->setVisible(false);
    if (v.series.empty()) {
        placelegend();
        return;
    }
    if (t.family == chartfamily::pie) {
        drawpie(chart, v, format, [this](const QString& name, const QColor& c) { addlegend(name, c); });
        placelegend();
        return;
    }

    auto* x = new QBarCategoryAxis;
    for (const QString& r : v.rowlabels)
        x->append(escaped(r));
    QCategoryAxis* y = valueaxis(v, format);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    QBarSeries* bars = nullptr;
    std::vector<std::size_t> barseries;                        // the view series of each bar set
    std::vector<std::pair<QAbstractSeries*, std::size_t>> xys; // series and its view series
    for (std::size_t i = 0; i < v.series.size(); ++i) {
        const auto& s = v.series[i];
        addlegend(s.label, s.colour);
        const bool asbar =
            t.family == chartfamily::bar || (t.family == chartfamily::combination && i % 2 == 0);
        if (asbar) {
            if (!bars) bars = new QBarSeries;
            auto* set = new QBarSet(escaped(s.label));
            set->setColor(s.colour);
            // The default border is drawn over the fill: thin bars would show only the border.
            set->setBorderColor(s.colour);
            for (money m : s.values)
                set->append(number(m));
            bars->append(set);
            barseries.push_back(i);
            connect(set, &QBarSet::hovered, this, [this, values = s.values, label = s.label](bool on, int r) {
                if (on && r >= 0 && r < int(values.size())) tell(label, values[std::size_t(r)]);
            });
            continue;
        }
        auto* line = new QLineSeries;
        line->setName(escaped(s.label));
        line->setColor(s.colour);
        for (std::size_t r = 0; r < s.values.size(); ++r) {
            const double val = number(s.values[r]);
            if (t.family == chartfamily::step) {
                line->append(double(r) - 0.5, val);
                line->append(double(r) + 0.5, val);
            } else {
                line->append(double(r), val);
            }
        }
        // The value of the row nearest the mouse shows while the mouse rests on the series.
        const auto hover = [this, values = s.values, label = s.label](QPointF p, bool on) {
            const int r = int(std::lround(p.x()));
            if (on && r >= 0 && r < int(values.size())) tell(label, values[std::size_t(r)]);
        };
        QAbstractSeries* shown = line;
        if (t.family == chartfamily::area) {
            auto* area = new QAreaSeries(line);
            area->setName(escaped(s.label));
            area->setOpacity(0.6);
            area->setColor(s.colour);
            area->setBorderColor(s.colour);
            connect(area, &QAreaSeries::hovered, this, hover);
            shown = area;
        } else {
            connect(line, &QLineSeries::hovered, this, hover);
        }
        xys.emplace_back(shown, i);
    }
    if (bars) {
        chart->addSeries(bars);
        bars->attachAxis(x);
        bars->attachAxis(y);
        // Each set's bars stand side by side within the bar width around their row.
        const double width = bars->barWidth(), n = double(bars->count());
        for (std::size_t k = 0; k < barseries.size(); ++k) {
            const auto& values = v.series[barseries[k]].values;
            std::vector<double> xs(values.size());
            for (std::size_t r = 0; r < values.size(); ++r)
                xs[r] = double(r) - width / 2 + width * (double(k) + 0.5) / n;
            labelpoints(bars, values, xs);
        }
    }
    for (auto& [series, i] : xys) {
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
        const auto& values = v.series[i].values;
        std::vector<double> xs(values.size());
        for (std::size_t r = 0; r < values.size(); ++r)
            xs[r] = double(r);
        labelpoints(series, values, xs);
    }
    placelegend();
    placelabels();
}

void chartpainter::addlegend(const QString& name, const QColor& colour) {
    // Plain text items: a stored name shows as written.
    auto* swatch = new QGraphicsRectItem(chart);
    swatch->setBrush(colour);
    swatch->setPen(QPen(colour.darker(130)));
    auto* text = new QGraphicsSimpleTextItem(name, chart);
    text->setFont(chart->legend()->font());
    text->setBrush(chart->legend()->labelColor());
    swatch->setZValue(100);
    text->setZValue(100);
    entries.push_back({name, colour, swatch, text});
}

void chartpainter::placelegend() {
    const double side = 12, gap = 16, pad = 6;
    const QSizeF size = chart->size();
    const double room = std::max(1.0, size.width() - margins.left() - margins.right());
    std::vector<double> widths;
    double line = side;
    for (const legendentry& e : entries) {
        const QRectF box = e.text->boundingRect();
        widths.push_back(side + pad + box.width());
        line = std::max(line, box.height());
    }
    const std::vector<legendplace> at = legendflow(widths, room, gap);
    const int rows = at.empty() ? 0 : at.back().row + 1;
    const double height = rows * (line + pad);
    const QMargins want(margins.left(), margins.top(), margins.right(),
                        margins.bottom() + int(std::ceil(height)));
    if (chart->margins() != want) chart->setMargins(want); // lays the chart out again, and this with it

    // Each row centred under the plot.
    std::vector<double> rowwidth(std::size_t(rows), 0);
    for (std::size_t i = 0; i < at.size(); ++i)
        rowwidth[std::size_t(at[i].row)] = at[i].left + widths[i];
    const double top = size.height() - margins.bottom() - height;
    for (std::size_t i = 0; i < at.size(); ++i) {
        const double x = margins.left() + (room - rowwidth[std::size_t(at[i].row)]) / 2 + at[i].left;
        const double y = top + at[i].row * (line + pad);
        entries[i].swatch->setRect(x, y + (line - side) / 2, side, side);
        entries[i].text->setPos(x + side + pad, y);
    }
}

void chartpainter::labelpoints(QAbstractSeries* s, const std::vector<money>& values,
                               const std::vector<double>& xs) {
    for (std::size_t r = 0; r < values.size(); ++r) {
        auto* item = new QGraphicsSimpleTextItem(values[r].format(format), chart);
        item->setZValue(100);
        labels.push_back({s, QPointF(xs[r], number(values[r])), item});
    }
}

void chartpainter::placelabels() {
    std::vector<QRectF> boxes;
    boxes.reserve(labels.size());
    for (label& l : labels) {
        const QPointF at = chart->mapToPosition(l.point, l.series);
        const QRectF box = l.item->boundingRect();
        l.item->setPos(at.x() - box.width() / 2, at.y() - box.height() - 2);
        boxes.push_back(l.item->mapRectToParent(box));
    }
    // A label that would cover one before it, or run out of the chart, stays hidden: its value
    // shows when the mouse rests on its point.
    const std::vector<bool> keep = thinlabels(boxes);
    const QRectF room = chart->rect();
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i].item->setVisible(keep[i] && room.contains(boxes[i]));
}

int chartpainter::shownlabels() const {
    return int(
        std::count_if(labels.begin(), labels.end(), [](const label& l) { return l.item->isVisible(); }));
}

QStringList chartpainter::axislabels() const {
    for (QAbstractAxis* a : chart->axes(Qt::Vertical))
        if (auto* y = qobject_cast<QCategoryAxis*>(a)) return y->categoriesLabels();
    return {};
}

} // namespace gildfern::search
