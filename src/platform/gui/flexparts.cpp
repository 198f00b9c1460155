#include "platform/gui/flexparts.h"

#include "platform/gui/cellbox.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"

#include <QApplication>
#include <QBrush>
#include <QLineEdit>
#include <QStyleOption>
#include <algorithm>

namespace gildfern {

bool activationchangesnothing(const QEvent* e, const QWidget* viewport) {
    return (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate) &&
           viewport->palette().isEqual(QPalette::Active, QPalette::Inactive);
}

// ---- model --------------------------------------------------------------------------------

void flexmodel::resize(int rows, int cols) {
    if (cols != ncols) {
        const int kr = std::min(rows, nrows), kc = std::min(cols, ncols);
        if (!source) {
            std::vector<QString> t(size_t(rows) * size_t(cols));
            for (int r = 0; r < kr; ++r)
                for (int c = 0; c < kc; ++c)
                    t[size_t(r) * cols + c] = std::move(texts[at(r, c)]);
            texts.swap(t);
        }
        if (!attrs.empty()) {
            std::vector<cellattr> a(size_t(rows) * size_t(cols));
            for (int r = 0; r < kr; ++r)
                for (int c = 0; c < kc; ++c)
                    a[size_t(r) * cols + c] = attrs[at(r, c)];
            attrs.swap(a);
        }
    } else {
        // Rows that come back after a shrink start empty.
        if (!source) texts.resize(size_t(rows) * size_t(cols));
        if (!attrs.empty()) attrs.resize(size_t(rows) * size_t(cols));
    }
    // Row data is kept only up to the last row given some (a long list gives none).
    if (rowdata.size() > size_t(rows)) rowdata.resize(size_t(rows));
    if (rows < nrows) {
        if (!heights.empty()) heights.resize(rows);
    } else {
        if (!heights.empty()) heights.resize(rows, -1);
    }
    nrows = rows;
    ncols = cols;
}

flexmodel::cellattr& flexmodel::attr(int r, int c) {
    if (attrs.empty()) attrs.resize(size_t(nrows) * size_t(ncols));
    return attrs[at(r, c)];
}

void flexmodel::changed(int r, int c) {
    if (r < prows && c < pcols) emit dataChanged(index(r, c), index(r, c));
}

void flexmodel::changedall() {
    if (prows > 0 && pcols > 0) emit dataChanged(index(0, 0), index(prows - 1, pcols - 1));
}

QVariant flexmodel::data(const QModelIndex& i, int role) const {
    const int r = i.row(), c = i.column();
    if (!i.isValid() || r >= nrows || c >= ncols) return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return celltext(r, c);
    case Qt::TextAlignmentRole:
        return int(g->cellalignment(r + 1, c).toInt());
    case Qt::BackgroundRole:
        return QBrush(flexgrid::qcolour(g->cellbackcolor(r + 1, c)));
    case Qt::ForegroundRole:
        return QBrush(flexgrid::qcolour(g->cellforecolor(r + 1, c)));
    case Qt::ToolTipRole: {
        // A text cut to fit the grid shows whole when the mouse rests on it, as written.
        if (!g->cut(c)) return QVariant();
        const QString t = celltext(r, c);
        return g->fontMetrics().horizontalAdvance(t) + 8 > g->columnWidth(c) ? QVariant(plaintip(t))
                                                                             : QVariant();
    }
    case Qt::FontRole:
        if (const cellattr* a = findattr(r, c); a && a->bold) {
            QFont f = g->font();
            f.setBold(true);
            return f;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant flexmodel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ncols) return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return g->text(0, section);
    case Qt::TextAlignmentRole:
        return int(g->fixedalignment(section).toInt());
    case Qt::BackgroundRole:
        return QBrush(flexgrid::qcolour(g->backcolorfixed()));
    case Qt::ForegroundRole:
        return QBrush(flexgrid::qcolour(g->forecolorfixed()));
    default:
        return QVariant();
    }
}

Qt::ItemFlags flexmodel::flags(const QModelIndex& i) const {
    if (!i.isValid() || i.row() >= nrows || i.column() >= ncols) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (g->iseditable(i.row() + 1, i.column())) f |= Qt::ItemIsEditable;
    return f;
}

bool flexmodel::setData(const QModelIndex& i, const QVariant& value, int role) {
    if (role != Qt::EditRole || !i.isValid() || !g->iseditable(i.row() + 1, i.column())) return false;
    const QString t = value.toString();
    g->settext(i.row() + 1, i.column(), t);
    emit g->edited(i.row() + 1, i.column(), t);
    return true;
}

// ---- painter ------------------------------------------------------------------------------

flexdelegate::flexdelegate(flexgrid* grid) : QStyledItemDelegate(grid), g(grid) {}

void flexdelegate::initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const {
    QStyledItemDelegate::initStyleOption(o, i);
    const bool focusrect = g->showfocusrect && (o->state & QStyle::State_HasFocus);
    if (!g->showfocusrect) o->state &= ~QStyle::State_HasFocus;
    // The cell with the focus rectangle shows its own colours; with the rectangle off it is
    // highlighted with the rest of the selection.
    if (!g->showhighlight || i.column() < g->nfixedcols || focusrect) o->state &= ~QStyle::State_Selected;
}

// A cell the grid shows sliced at the view's edge (the frozen columns covering its start, or the
// view ending before its end) shows no text: the part of a figure would read as another figure.
void flexdelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& i) const {
    if (option.widget != g || !g->slicedat(option.rect.left(), option.rect.width(), i.column())) {
        QStyledItemDelegate::paint(painter, option, i);
        return;
    }
    QStyleOptionViewItem o = option;
    initStyleOption(&o, i);
    o.text.clear();
    const QWidget* w = option.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
}

void flexheader::paintSection(QPainter* painter, const QRect& rect, int section) const {
    if (!g || !g->slicedat(rect.left(), rect.width(), section)) {
        QHeaderView::paintSection(painter, rect, section);
        return;
    }
    QStyleOptionHeader o;
    initStyleOption(&o);
    initStyleOptionForIndex(&o, section);
    o.rect = rect;
    o.text.clear();
    style()->drawControl(QStyle::CE_Header, &o, painter, this);
}

QWidget* flexdelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& i) const {
    auto* e = new QLineEdit(parent);
    auto* self = const_cast<flexdelegate*>(this);
    cancelonescape(e, [self, e] { emit self->closeEditor(e, QAbstractItemDelegate::RevertModelCache); });
    e->setObjectName(QStringLiteral("flexeditor"));
    e->setFrame(false);
    e->setAlignment((g->cellalignment(i.row() + 1, i.column()) & Qt::AlignHorizontal_Mask) |
                    Qt::AlignVCenter);
    return e;
}

} // namespace gildfern
