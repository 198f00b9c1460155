#include "search/gui/chartdraw.h"

#include "platform/moneysum.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <algorithm>

namespace gildfern::search {

namespace {

double number(money m) {
    return double(m.raw()) / double(money::scale);
}

bool wholevalues(const chartview& v) {
    for (const auto& s : v.series)
        for (money m : s.values)
            if (m.raw() % money::scale != 0) return false;
    return true;
}

// The pie: with one series a slice per row, else a slice per series holding its sum over the
// rows. Slices without a positive amount are left out.
void drawpie(QChart* chart, const chartview& v) {
    auto* pie = new QPieSeries;
    const auto slice = [&](const QString& label, money m) {
        if (m.raw() <= 0) return;
        QPieSlice* s = pie->append(label + QStringLiteral(": ") + m.plain(), number(m));
        s->setLabelVisible(true);
    };
    if (v.series.size() == 1) {
        for (int r = 0; r < v.rowlabels.size() && r < int(v.series[0].values.size()); ++r)
            slice(v.rowlabels[r], v.series[0].values[std::size_t(r)]);
    } else {
        for (const auto& s : v.series) {
            moneysum sum; // drawn at the edge of the range when it passes it
            for (money m : s.values)
                sum += m;
            slice(s.label, sum.clamped());
        }
    }
    chart->addSeries(pie);
}

} // namespace

chartpainter::chartpainter(QChart* c) : chart(c) {
    connect(chart, &QChart::plotAreaChanged, this, [this] { placelabels(); });
}

chartpainter::~chartpainter() = default;

void chartpainter::clear() {
    for (label& l : labels)
        delete l.item;
    labels.clear();
    chart->removeAllSeries();
    for (QAbstractAxis* a : chart->axes()) {
        chart->removeAxis(a);
        delete a;
    }
}

void chartpainter::draw(const chartview& v, const graphtype& t) {
    clear();
    chart->setTitle(v.title);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    if (v.series.empty()) return;
    if (t.family == chartfamily::pie) {
        drawpie(chart, v);
        return;
    }

    auto* x = new QBarCategoryAxis;
    x->append(v.rowlabels);
    auto* y = new QValueAxis;
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    double lo = 0, hi = 0;
    for (const auto& s : v.series)
        for (money m : s.values) {
            lo = std::min(lo, number(m));
            hi = std::max(hi, number(m));
        }
    if (hi == lo) hi = lo + 1;

    QBarSeries* bars = nullptr;
    std::vector<std::pair<QAbstractSeries*, std::size_t>> xys; // series and its view series
    for (std::size_t i = 0; i < v.series.size(); ++i) {
        const auto& s = v.series[i];
        const bool asbar =
            t.family == chartfamily::bar || (t.family == chartfamily::combination && i % 2 == 0);
        if (asbar) {
            if (!bars) bars = new QBarSeries;
            auto* set = new QBarSet(s.label);
            set->setLabelColor(Qt::black);
            for (money m : s.values)
                set->append(number(m));
            bars->append(set);
            continue;
        }
        auto* line = new QLineSeries;
        line->setName(s.label);
        for (std::size_t r = 0; r < s.values.size(); ++r) {
            const double val = number(s.values[r]);
            if (t.family == chartfamily::step) {
                line->append(double(r) - 0.5, val);
                line->append(double(r) + 0.5, val);
            } else {
                line->append(double(r), val);
            }
        }
        if (t.family == chartfamily::area) {
            auto* area = new QAreaSeries(line);
            area->setName(s.label);
            area->setOpacity(0.6);
            xys.emplace_back(area, i);
        } else {
            xys.emplace_back(line, i);
        }
    }
    if (bars) {
        bars->setLabelsVisible(true);
        bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        bars->setLabelsPrecision(15);
        chart->addSeries(bars);
        bars->attachAxis(x);
        bars->attachAxis(y);
    }
    for (auto& [series, i] : xys) {
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
        labelpoints(series, v.series[i].values);
    }
    y->setRange(lo, hi);
    y->applyNiceNumbers();
    y->setLabelFormat(wholevalues(v) ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
    placelabels();
}

void chartpainter::labelpoints(QAbstractSeries* s, const std::vector<money>& values) {
    // The chart's own point labels write large amounts with an exponent; these keep the amount.
    for (std::size_t r = 0; r < values.size(); ++r) {
        auto* item = new QGraphicsSimpleTextItem(values[r].plain(), chart);
        item->setZValue(100);
        labels.push_back({s, QPointF(double(r), number(values[r])), item});
    }
}

void chartpainter::placelabels() {
    for (label& l : labels) {
        const QPointF at = chart->mapToPosition(l.point, l.series);
        const QRectF box = l.item->boundingRect();
        l.item->setPos(at.x() - box.width() / 2, at.y() - box.height() - 2);
    }
}

} // namespace gildfern::search
