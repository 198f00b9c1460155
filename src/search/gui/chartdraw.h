#pragma once
// Draws a chart view on a Qt chart in one of the chart types: lines, bars, areas, steps, bars
// mixed with lines, or a pie; the 3D types as their flat counterparts. Values are written in
// the book's money format at their points where they do not cover one another or the title,
// and every value shows when the mouse rests on its point; an empty point (a zero) has none. A pie
// labels each slice beside it, its name cut with "…" as far as the room there needs and its amount
// whole; a slice with no room for even its amount there is read in the legend, where every slice
// has its name and amount.
#include "search/chartseries.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <optional>
#include <vector>

class QChart;
class QGraphicsPathItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QAbstractSeries;
class QPieSeries;
class QPieSlice;

namespace gildfern::search {

class chartpainter : public QObject {
    Q_OBJECT
  public:
    explicit chartpainter(QChart* chart);
    ~chartpainter() override;

    // Replaces what the chart shows; amounts are written with the money format.
    void draw(const chartview& v, const graphtype& t, const QString& moneyformat);

    // The value labels made for the points (one per point of every series but a pie's, empty
    // points aside), and those of them that show where they are now placed.
    int pointlabels() const { return int(labels.size()); }
    int shownlabels() const;
    // The texts of the value axis.
    QStringList axislabels() const;

    // The labels of a pie's slices, and those of them that show.
    struct slicelabel {
        QPieSlice* slice;
        QString name, figure; // the name on one line
        QGraphicsSimpleTextItem* text;
        QGraphicsPathItem* arm;
    };
    const std::vector<slicelabel>& slicelabels() const { return slices; }

    // The legend: each series' name (a pie's: each slice's, with its amount) on one line, in rows
    // below the plot or, for a pie, in columns beside it where the pie leaves room (the chart's
    // own legend cuts names to fit one row). Each entry is as wide as its own text; a name is cut
    // at its end only where the chart has no room left, keeping its first twelve characters and
    // its amount, and the legend leaves the plot at least half its height (a pie half its size).
    struct legendentry {
        QString name; // as given, with the amount
        QString line; // the name on one line
        QString figure;
        QColor colour;
        QGraphicsRectItem* swatch;
        QGraphicsSimpleTextItem* text;
    };
    const std::vector<legendentry>& legend() const { return entries; }

  private:
    struct label {
        QAbstractSeries* series;
        QPointF point;
        QGraphicsSimpleTextItem* item;
    };
    void clear();
    void labelpoints(QAbstractSeries* s, const std::vector<money>& values, const std::vector<double>& xs);
    void placelabels();
    void placeslices();
    void drawpie(const chartview& v);
    void addlegend(const QString& name, const QString& figure, const QColor& colour);
    void placelegend();
    void tell(const QString& series, money value) const;

    QChart* chart;
    QString format;
    std::vector<label> labels;
    std::vector<legendentry> entries;
    QFont legendface; // the one face of the legend's and the slices' names
    QPieSeries* pie = nullptr;
    std::vector<slicelabel> slices;
    QMargins margins; // the chart's own, before the legend's room is added below
    QRectF legendbox; // a legend beside the pie, a pad around it; empty when none stands there
};

} // namespace gildfern::search
