#include "search/gui/chartdraw.h"

#include "platform/gui/controls.h"
#include "platform/moneysum.h"
#include "search/chartcolours.h"
#include "search/chartlabels.h"
#include "search/pielabels.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCursor>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPieSeries>
#include <QPieSlice>
#include <QRawFont>
#include <QScreen>
#include <QTextLayout>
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

// How far below its baseline a text's ink reaches, in pixels, as `font` draws it on this screen:
// the lowest row at least half as dark as the text's darkest (a faint edge of smoothing aside).
int inkbottom(const QFont& font, const QString& text) {
    const double dpi =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY() : 96;
    const QFontMetricsF fm(font);
    const int h = int(std::ceil(fm.height())) * 2, w = int(std::ceil(fm.horizontalAdvance(text))) + 8;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::transparent);
    const int baseline = h / 2;
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(4, baseline), text);
    }
    std::vector<int> rows(std::size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[std::size_t(y)] = std::max(rows[std::size_t(y)], qAlpha(image.pixel(x, y)));
    const int darkest = *std::max_element(rows.begin(), rows.end());
    int bottom = -h;
    for (int y = 0; y < h; ++y)
        if (darkest > 0 && rows[std::size_t(y)] * 2 >= darkest) bottom = y - baseline;
    return bottom;
}

// Whether figures drawn in `font` keep their decimal point. Some faces' own hinting (NanumGothic's
// at the usual 11 and 12 pixels, under the slight hinting most desktops use) moves the point a
// pixel below the digits, where it reads as a comma: "1,603.88" looks like "1,603,88".
bool keepspoint(const QFont& font) {
    static QHash<QString, bool> known; // a few faces and sizes, asked at every draw
    const QString key = font.toString() + QLatin1Char('/') + QString::number(int(font.hintingPreference()));
    const auto at = known.constFind(key);
    if (at != known.constEnd()) return *at;
    const bool keeps = inkbottom(font, QStringLiteral(".")) <= inkbottom(font, QStringLiteral("0"));
    known.insert(key, keeps);
    return keeps;
}

// The font with a hinting under which its decimal point stays on the digits' line, when one does;
// the face stays the same.
std::optional<QFont> pointhinted(const QFont& font) {
    for (const auto hinting : {font.hintingPreference(), QFont::PreferFullHinting, QFont::PreferNoHinting}) {
        QFont f(font);
        f.setHintingPreference(hinting);
        if (keepspoint(f)) return f;
    }
    return std::nullopt;
}

// The font figures are written in: as given where its point reads as a point, else hinted so
// that it does.
QFont figureface(const QFont& font) {
    return pointhinted(font).value_or(font);
}

// Whether a face draws every character of the texts.
bool drawsall(const QFont& f, const QList<uint>& chars) {
    const QRawFont raw = QRawFont::fromFont(f);
    return std::all_of(chars.begin(), chars.end(), [&](char32_t c) {
        return QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control || raw.supportsCharacter(c);
    });
}

// One face for every name. A text holding characters its font lacks (Hangul in a Latin font) is
// drawn wholly in a fallback face, digits and all, which is lighter and looks grey beside the
// others; so when any name needs another face, every name takes the one face that has them all.
// Its figures must keep their decimal point: a face that cannot, under any hinting, gives way to
// another installed face that draws every name.
QFont oneface(const QFont& base, const QStringList& texts) {
    const QString all = texts.join(QLatin1Char(' '));
    QTextLayout layout(all, base);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& r : layout.glyphRuns())
        if (!faces.contains(r.rawFont().familyName())) faces << r.rawFont().familyName();
    if (faces.size() <= 1) return figureface(base);
    const QList<uint> chars = all.toUcs4();
    std::optional<QFont> first; // the first face that draws every name
    const auto tryface = [&](const QString& face) -> std::optional<QFont> {
        QFont f(base);
        f.setFamilies({face});
        if (!drawsall(f, chars)) return std::nullopt;
        if (!first) first = f;
        return pointhinted(f);
    };
    for (const QString& face : faces)
        if (const auto f = tryface(face)) return *f;
    if (first) // none of the faces the text falls back to keeps the point: any other face may
        for (const QString& face : QFontDatabase::families())
            if (!faces.contains(face) && !QFontDatabase::isPrivateFamily(face))
                if (const auto f = tryface(face)) return *f;
    return first.value_or(base);
}

// The value axis at round steps, each written in the money format.
QCategoryAxis* valueaxis(const chartview& v, const QString& format) {
    money lo, hi;
    for (const auto& s : v.series)
        for (money m : s.values) {
            lo = std::min(lo, m);
            hi = std::max(hi, m);
        }
    const axisticks t = valueticks(lo, hi, format);
    auto* y = new QCategoryAxis;
    y->setLabelsFont(figureface(y->labelsFont()));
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
    connect(chart, &QChart::plotAreaChanged, this, [this] {
        placelegend();
        placelabels();
        placeslices();
    });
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
    for (slicelabel& l : slices) {
        delete l.text;
        delete l.arm;
    }
    slices.clear();
    pie = nullptr;
    chart->removeAllSeries();
    for (QAbstractAxis* a : chart->axes()) {
        // Removed while shown, an axis leaves its scale and grid drawn behind a pie, which lays
        // out no axis that would clear them; hidden first, they go with it.
        a->hide();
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
    chart->setTitle(escaped(foldlines(v.title)));
    chart->legend()->setVisible(false);
    QStringList names = v.rowlabels; // a pie of one series names its slices by their rows
    for (const auto& s : v.series)
        names << foldlines(s.label);
    legendface = oneface(chart->legend()->font(), names);
    if (v.series.empty()) {
        placelegend();
        return;
    }
    if (t.family == chartfamily::pie) {
        drawpie(v);
        placelegend();
        placeslices();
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
        addlegend(s.label, QString(), s.colour);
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

// The pie: with one series a slice per row (each row its own colour), else a slice per series
// holding its sum over the rows, in the series' colour. Slices without a positive amount are
// left out. The slices' labels are the painter's own, written where they have room.
void chartpainter::drawpie(const chartview& v) {
    pie = new QPieSeries;
    const auto slice = [&](const QString& name, money m, const QColor& colour) {
        if (m.raw() <= 0) return;
        const QString figure = m.format(format);
        QPieSlice* s = pie->append(escaped(name + QStringLiteral(": ") + figure), number(m));
        s->setLabelVisible(false);
        s->setColor(colour);
        auto* text = new QGraphicsSimpleTextItem(chart);
        auto* arm = new QGraphicsPathItem(chart);
        arm->setPen(QPen(colour.darker(130)));
        text->setZValue(100);
        arm->setZValue(100);
        text->setBrush(chart->legend()->labelColor());
        slices.push_back({s, foldlines(name), figure, text, arm});
        addlegend(name, figure, colour);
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
    for (slicelabel& l : slices)
        l.text->setFont(legendface);
}

void chartpainter::placeslices() {
    if (!pie || slices.empty()) return;
    // Where the pie lies: centred in the plot, its size a share of the plot's shorter side.
    const QRectF plot = chart->plotArea();
    const QPointF centre(plot.left() + plot.width() * pie->horizontalPosition(),
                         plot.top() + plot.height() * pie->verticalPosition());
    const double radius = pie->pieSize() * std::min(plot.width(), plot.height()) / 2;
    // The labels may take the chart's room beside the pie, up to its edge or, at the legend's
    // height, to the legend.
    const QRectF room = pieroom(plot, chart->size().width());
    const double arm = 10;
    std::vector<pieslice> at;
    for (slicelabel& l : slices) {
        const QFontMetricsF fm(l.text->font());
        // A pixel to spare: the drawn text can measure a little wider than its advance.
        const auto advance = [&fm](const QString& t) { return fm.horizontalAdvance(t) + 1; };
        l.text->setText(fitname(l.name, l.figure, 1e9, advance));
        // Cut to the room at its place, as far as its amount: the legend beside it names the
        // slice in its colour.
        at.push_back({l.slice->startAngle(), l.slice->angleSpan(),
                      QSizeF(advance(l.text->text()), l.text->boundingRect().height()),
                      advance(fitname(l.name, l.figure, 0, advance, 0))});
    }
    const std::vector<pielabel> placed = pielabels(centre, radius, at, room, arm, 2, legendbox);
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const QFontMetricsF fm(slices[i].text->font());
        slices[i].text->setText(fitname(
            slices[i].name, slices[i].figure, placed[i].box.width(),
            [&fm](const QString& t) { return fm.horizontalAdvance(t) + 1; }, 0));
        slices[i].text->setPos(placed[i].box.topLeft());
        slices[i].text->setVisible(placed[i].shown);
        QPainterPath path;
        for (const QPointF& p : placed[i].arm)
            if (path.elementCount() == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        slices[i].arm->setPath(path);
        slices[i].arm->setVisible(placed[i].shown);
    }
}

void chartpainter::addlegend(const QString& name, const QString& figure, const QColor& colour) {
    // Plain text items: a stored name shows as written.
    auto* swatch = new QGraphicsRectItem(chart);
    swatch->setBrush(colour);
    swatch->setPen(QPen(colour.darker(130)));
    auto* text = new QGraphicsSimpleTextItem(chart);
    text->setBrush(chart->legend()->labelColor());
    text->setFont(legendface);
    swatch->setZValue(100);
    text->setZValue(100);
    const QString whole = figure.isEmpty() ? name : name + QStringLiteral(": ") + figure;
    entries.push_back({whole, foldlines(name), figure, colour, swatch, text});
}

void chartpainter::placelegend() {
    const double side = 12, gap = 16, pad = 6;
    const QSizeF size = chart->size();
    const QFontMetricsF fm(legendface);
    const double line = std::max(side, fm.height()) + pad;
    // A pixel to spare: the drawn text can measure a little wider than its advance.
    const auto advance = [&fm](const QString& t) { return fm.horizontalAdvance(t) + 1; };
    std::vector<legendsize> sizes;
    for (const legendentry& e : entries)
        sizes.push_back({side + pad + advance(fitname(e.line, e.figure, 1e9, advance)),
                         side + pad + advance(fitname(e.line, e.figure, 0, advance))});
    // The plot as it would be without the legend: the legend's room is the chart's margin.
    const QMargins now = chart->margins();
    const QRectF plot = chart->plotArea();
    const QSizeF bare(plot.width() + now.right() - margins.right(),
                      plot.height() + now.bottom() - margins.bottom());
    const double across = std::max(1.0, size.width() - margins.left() - margins.right());
    const legendplan p = planlegend(sizes, bare, across, line, gap, pie != nullptr);
    QMargins want = margins;
    if (p.beside)
        want.setRight(margins.right() + int(std::ceil(p.extent)));
    else
        want.setBottom(margins.bottom() + int(std::ceil(p.extent)));
    const QPointF origin = p.beside ? QPointF(size.width() - want.right(), plot.top())
                                    : QPointF(margins.left(), size.height() - want.bottom());
    // Known before the chart is laid out again: the slices' labels placed then keep clear of it.
    legendbox = QRectF();
    if (p.beside)
        for (const legendspot& at : p.at)
            if (at.shown)
                legendbox |=
                    QRectF(origin.x() + at.x - pad, origin.y() + at.y - pad / 2, at.width + 2 * pad, line);
    if (now != want) chart->setMargins(want); // lays the chart out again, and this with it
    for (std::size_t i = 0; i < entries.size(); ++i) {
        legendentry& e = entries[i];
        const legendspot& at = p.at[i];
        e.text->setText(fitname(e.line, e.figure, at.width - side - pad, advance));
        // A name cut short reads whole where the mouse rests on it.
        const bool cut = e.text->text() != fitname(e.line, e.figure, 1e9, advance);
        e.text->setToolTip(cut ? plaintip(e.name) : QString());
        const double x = origin.x() + at.x, y = origin.y() + at.y;
        e.swatch->setRect(x, y + (line - pad - side) / 2, side, side);
        e.text->setPos(x + side + pad, y);
        e.swatch->setVisible(at.shown);
        e.text->setVisible(at.shown);
    }
}

void chartpainter::labelpoints(QAbstractSeries* s, const std::vector<money>& values,
                               const std::vector<double>& xs) {
    for (std::size_t r = 0; r < values.size(); ++r) {
        // An empty point has nothing to write at it: a row of zeros would crowd the baseline.
        if (values[r].iszero()) continue;
        auto* item = new QGraphicsSimpleTextItem(values[r].format(format), chart);
        item->setFont(figureface(item->font()));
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
    // A label that would cover one before it, or run out of the chart or above the plot into
    // the title, stays hidden: its value shows when the mouse rests on its point.
    const std::vector<bool> keep = thinlabels(boxes);
    const QRectF plot = chart->plotArea();
    const QRectF room(0, plot.top(), chart->size().width(), plot.height());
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
