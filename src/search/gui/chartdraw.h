#pragma once
// Draws a chart view on a Qt chart in one of the chart types: lines, bars, areas, steps, bars
// mixed with lines, or a pie; the 3D types as their flat counterparts. Every value is written
// at its point.
#include "search/chartseries.h"

#include <QObject>
#include <QPointF>
#include <vector>

class QChart;
class QGraphicsSimpleTextItem;
class QAbstractSeries;

namespace gildfern::search {

class chartpainter : public QObject {
    Q_OBJECT
  public:
    explicit chartpainter(QChart* chart);
    ~chartpainter() override;

    // Replaces what the chart shows.
    void draw(const chartview& v, const graphtype& t);

    // The value labels placed over points of line, area and step series.
    int pointlabels() const { return int(labels.size()); }

  private:
    struct label {
        QAbstractSeries* series;
        QPointF point;
        QGraphicsSimpleTextItem* item;
    };
    void clear();
    void labelpoints(QAbstractSeries* s, const std::vector<money>& values);
    void placelabels();

    QChart* chart;
    std::vector<label> labels;
};

} // namespace gildfern::search
