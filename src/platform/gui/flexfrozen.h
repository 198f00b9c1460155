#pragma once
// The grid's frozen columns: a second view over the grid's own model that shows only the
// columns naming the rows, laid over the grid's left edge, so that they stay in view while the
// other columns scroll sideways under it. It shares the grid's selection and follows its
// widths, row heights, merged cells and vertical scrolling; a click on it acts on the grid.
#include <QTableView>

namespace gildfern {

class flexgrid;

class flexfrozen : public QTableView {
  public:
    explicit flexfrozen(flexgrid* grid);

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;

  private:
    flexgrid* g;
};

} // namespace gildfern
