#pragma once
// Inner parts of flexgrid: its model, cell painter, header and grid-line style.
#include "platform/cellsource.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPixmap>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <optional>
#include <vector>

namespace gildfern {

class flexgrid;

// Cell storage of one grid. Data rows only (grid row r is storage row r - 1); texts are kept
// in one flat array, cell attributes in a second one made on first use. prows/pcols are the
// sizes the view has been told about: while the grid's redraw is off they lag behind
// nrows/ncols, and the grid resets the model once when redraw comes back on.
class flexmodel : public QAbstractTableModel {
  public:
    static constexpr quint32 nocolour = 0xFFFFFFFFu;
    struct cellattr {
        quint32 back = nocolour;
        quint32 fore = nocolour;
        quint16 align = 0; // 0: the column's alignment
        bool bold = false;
        bool editable = false;
    };

    explicit flexmodel(flexgrid* grid) : g(grid) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : prows;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : pcols;
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    using QAbstractTableModel::beginInsertColumns;
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveColumns;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endInsertColumns;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveColumns;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;

    size_t at(int r, int c) const { return size_t(r) * size_t(ncols) + size_t(c); }
    void resize(int rows, int cols);
    cellattr& attr(int r, int c);
    const cellattr* findattr(int r, int c) const { return attrs.empty() ? nullptr : &attrs[at(r, c)]; }
    void changed(int r, int c);
    void changedall();
    QString celltext(int r, int c) const { return source ? source->text(r + 1, c) : texts[at(r, c)]; }

    int nrows = 0, ncols = 0;   // stored
    int prows = 0, pcols = 0;   // published to the view
    std::vector<QString> texts; // empty while a source gives the texts
    const cellsource* source = nullptr;
    std::vector<cellattr> attrs;
    std::vector<QVariant> rowdata; // of the rows up to the last one given data; past it none
    std::vector<int> heights;      // empty, or one per row (-1: default)

  private:
    flexgrid* g;
};

// Paints cells the way the grid control does: no highlight on fixed cells, the focus
// rectangle and the highlight each switchable.
class flexdelegate : public QStyledItemDelegate {
  public:
    explicit flexdelegate(flexgrid* grid);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    flexgrid* g;
};

// A scroll bar that keeps its last drawing while nothing it shows changed. The scroll area lays its
// scroll bars out again (and so draws them again) whenever the view's geometry is brought up to
// date, which a long list does at each row it gains or loses: with the slider where it was, the
// style's drawing (among the dearer things such a change draws) is copied from the last one.
class flexscrollbar : public QScrollBar {
  public:
    explicit flexscrollbar(Qt::Orientation o, QWidget* parent = nullptr) : QScrollBar(o, parent) {}

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    struct look {
        QSize size;
        QRect slider;
        int state = 0;
        bool atleast = false, atmost = false;
        qint64 palette = 0;
        qreal ratio = 1;
        const QStyle* style = nullptr;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool operator==(const look&) const = default;
    };
    std::optional<look> kept;
    QPixmap drawing;
};

// An item view repaints its whole viewport when its window is activated or deactivated, for the
// selection's colours; where the viewport's palette is the same either way (the grids set their
// colours for both), that repaint draws what is already there and is left out.
bool activationchangesnothing(const QEvent* e, const QWidget* viewport);

// Header row whose height the program may fix. The grid's own header draws a section that its
// grid shows sliced (flexgrid::slicedat) with its title cut with "…" at the view's right edge,
// and without a title under the frozen columns.
class flexheader : public QHeaderView {
  public:
    explicit flexheader(QWidget* parent, const flexgrid* grid = nullptr)
        : QHeaderView(Qt::Horizontal, parent), g(grid) {}
    void setfixedheight(int px) {
        fixed = px;
        updateGeometry();
    }
    QSize sizeHint() const override {
        QSize s = QHeaderView::sizeHint();
        if (fixed >= 0) s.setHeight(fixed);
        return s;
    }

    // The width the section needs to show its title whole (asked of every column at each fit:
    // kept by the title, the font and the style it was measured in).
    int titlewidth(int section) const;

  protected:
    bool viewportEvent(QEvent* e) override {
        if (activationchangesnothing(e, viewport())) return QAbstractScrollArea::viewportEvent(e);
        return QHeaderView::viewportEvent(e);
    }
    void paintSection(QPainter* painter, const QRect& rect, int section) const override;

  private:
    const flexgrid* g;
    int fixed = -1;
    struct measuredtitle {
        QString text, font;
        const QStyle* style = nullptr;
        int width = 0;
    };
    mutable std::vector<measuredtitle> titles; // by section
};

// The application's style with the grid's own line colour.
class flexstyle : public QProxyStyle {
  public:
    explicit flexstyle(QObject* owner) { setParent(owner); }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == QStyle::SH_Table_GridLineColor) return int(grid.rgba());
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
    QColor grid;
};

} // namespace gildfern
