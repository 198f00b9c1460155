#pragma once
// Draws a chart view on a Qt chart in one of the chart types: lines, bars, areas, steps, bars
// mixed with lines, or a pie; the 3D types as their flat counterparts. Values are written in
// the book's money format at their points where they do not cover one another, and every
// value shows when the mouse rests on its point.
#include "search/chartseries.h"

#include <QColor>
#include <QMargins>
#include <QObject>
#include <QPointF>
#include <QStringList>
#include <vector>

class QChart;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QAbstractSeries;

namespace gildfern::search {

class chartpainter : public QObject {
    Q_OBJECT
  public:
    explicit chartpainter(QChart* chart);
    ~chartpainter() override;

    // Replaces what the chart shows; amounts are written with the money format.
    void draw(const chartview& v, const graphtype& t, const QString& moneyformat);

    // The value labels made for the points (one per point of every series but a pie's), and
    // those of them that show where they are now placed.
    int pointlabels() const { return int(labels.size()); }
    int shownlabels() const;
    // The texts of the value axis.
    QStringList axislabels() const;

    // The legend: each series' name (a pie's: each slice's) whole, in as many rows below the
    // plot as the names need; the chart's own legend cuts names to fit one row.
    struct legendentry {
        QString name;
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
    void addlegend(const QString& name, const QColor& colour);
    void placelegend();
    void tell(const QString& series, money value) const;

    QChart* chart;
    QString format;
    std::vector<label> labels;
    std::vector<legendentry> entries;
    QMargins margins; // the chart's own, before the legend's room is added below
};

} // namespace gildfern::search
