#include "platform/gui/flexparts.h"

#include "platform/gui/cellbox.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"

#include <QApplication>
#include <QBrush>
#include <QFontMetrics>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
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
    case Qt::ForegroundRole: {
        // A cell in the grid's own text colour (in every state its cells are drawn in: an enabled
        // grid's cells are enabled) leaves the colour to the palette it is drawn with: a brush
        // given makes each cell drawn copy that palette to set it.
        const QBrush b(flexgrid::qcolour(g->cellforecolor(r + 1, c)));
        const QPalette& p = g->palette();
        if (p.brush(QPalette::Active, QPalette::Text) == b &&
            p.brush(QPalette::Inactive, QPalette::Text) == b &&
            (g->isEnabled() || p.brush(QPalette::Disabled, QPalette::Text) == b))
            return QVariant();
        return b;
    }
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

// ---- scroll bar ---------------------------------------------------------------------------

void flexscrollbar::paintEvent(QPaintEvent* e) {
    // Pressed or under the mouse it shows states of its own (which part is pressed or lit): drawn
    // by the scroll bar itself, as always.
    if (underMouse() || isSliderDown() || QApplication::mouseButtons() != Qt::NoButton) {
        kept.reset();
        drawing = QPixmap();
        QScrollBar::paintEvent(e);
        return;
    }
    QStyleOptionSlider o;
    initStyleOption(&o);
    o.subControls = QStyle::SC_All;
    o.activeSubControls = QStyle::SC_None;
    const qreal ratio = devicePixelRatioF();
    const look now{size(),
                   style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, this),
                   int(o.state),
                   value() <= minimum(),
                   value() >= maximum(),
                   palette().cacheKey(),
                   ratio,
                   style(),
                   o.direction};
    if (!kept || !(*kept == now)) {
        drawing = QPixmap(size() * ratio);
        drawing.setDevicePixelRatio(ratio);
        drawing.fill(Qt::transparent);
        QPainter p(&drawing);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &o, &p, this);
        kept = now;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, drawing);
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

namespace {

// A cell of one line of text and nothing else, as nearly every cell of a grid is.
bool plaincell(const QStyleOptionViewItem& o) {
    constexpr auto other = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator |
                           QStyleOptionViewItem::WrapText;
    return !(o.features & other) && !(o.state & QStyle::State_Editing) && !o.text.contains(u'\n') &&
           !o.text.contains(QChar::LineSeparator);
}

} // namespace

// A cell the grid shows sliced at the view's edge (the frozen columns covering its start, or the
// view ending before its end) shows no text: the part of a figure would read as another figure.
// Whether it is sliced is its column's (or its span's) to say, as for the column's title: the
// cell's own rectangle is a grid line narrower than the title's section.
//
// A plain cell is drawn here as the style draws an item (its panel, its text within the style's
// margins in the item's colours, cut with "…" where it is wider, its focus frame), but with its
// text laid out once: the style lays each cell's text out twice, once to place it and once to
// draw it, which made most of a grid's repaint.
void flexdelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& i) const {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, i);
    if (option.widget == g) {
        int w = 0;
        for (int c = i.column(); c < i.column() + std::max(g->columnSpan(i.row(), i.column()), 1); ++c)
            if (!g->isColumnHidden(c)) w += g->columnWidth(c);
        if (g->slicedat(g->columnViewportPosition(i.column()), w, i.column())) o.text.clear();
    }
    const QWidget* w = option.widget;
    const QStyle* st = w ? w->style() : QApplication::style();
    if (!plaincell(o)) {
        st->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
        return;
    }
    painter->save();
    painter->setClipRect(o.rect);
    st->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, painter, w);
    if (!o.text.isEmpty()) {
        QPalette::ColorGroup cg = o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (cg == QPalette::Normal && !(o.state & QStyle::State_Active)) cg = QPalette::Inactive;
        painter->setPen(o.palette.color(cg, o.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                             : QPalette::Text));
        painter->setFont(o.font);
        const int margin = st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QRect r = o.rect.adjusted(margin, 0, -margin, 0);
        const QFontMetrics& fm = o.fontMetrics;
        const int whole = g->fontwidth(o.text, o.font, fm);
        const QString shown =
            whole <= r.width() ? o.text : g->shown(i.row(), i.column(), o.text, fm, r.width());
        const QSize size(whole <= r.width() ? whole : fm.horizontalAdvance(shown), fm.height());
        const QRect at = QStyle::alignedRect(o.direction, o.displayAlignment, size, r);
        painter->drawText(QPoint(at.left(), at.top() + fm.ascent()), shown);
    }
    if (o.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect f;
        f.QStyleOption::operator=(o);
        f.rect = st->subElementRect(QStyle::SE_ItemViewItemFocusRect, &o, w);
        f.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup fg =
            o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        f.backgroundColor =
            o.palette.color(fg, o.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        st->drawPrimitive(QStyle::PE_FrameFocusRect, &f, painter, w);
    }
    painter->restore();
}

int flexheader::titlewidth(int section) const {
    if (section < 0) return sectionSizeFromContents(section).width();
    const QString text = model() ? model()->headerData(section, orientation()).toString() : QString();
    const QString key = font().key();
    if (std::size_t(section) >= titles.size()) titles.resize(std::size_t(section) + 1);
    measuredtitle& t = titles[std::size_t(section)];
    if (t.style != style() || t.text != text || t.font != key) {
        t = {text, key, style(), sectionSizeFromContents(section).width()};
    }
    return t.width;
}

// A section the view's right edge cuts shows its panel whole and its title from the section's
// start, cut with "…" before the edge even where the title would fit there: the user sees which
// column a scroll brings, and that it goes on past the edge. One under the frozen columns shows
// its panel only.
void flexheader::paintSection(QPainter* painter, const QRect& rect, int section) const {
    if (!g || !g->slicedat(rect.left(), rect.width(), section)) {
        QHeaderView::paintSection(painter, rect, section);
        return;
    }
    QStyleOptionHeader o;
    initStyleOption(&o);
    initStyleOptionForIndex(&o, section);
    o.rect = rect;
    const QString title = o.text;
    o.text.clear();
    style()->drawControl(QStyle::CE_HeaderSection, &o, painter, this);
    const int left = section >= g->frozencols() ? g->frozenwidth() : 0;
    if (rect.left() < left || title.isEmpty()) return; // under the frozen columns
    o.rect = QRect(rect.left(), rect.top(), std::max(0, g->viewport()->width() - rect.left()), rect.height());
    o.rect = style()->subElementRect(QStyle::SE_HeaderLabel, &o, this);
    const QFontMetrics& fm = o.fontMetrics;
    const QString ellipsis(QChar(0x2026));
    const int room = o.rect.width();
    QString shown = fm.elidedText(title, Qt::ElideRight, room);
    if (shown == title)
        shown = fm.horizontalAdvance(title + ellipsis) <= room
                    ? title + ellipsis
                    : fm.elidedText(title, Qt::ElideRight, fm.horizontalAdvance(title) - 1);
    o.text = shown;
    o.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    o.icon = QIcon();
    painter->save();
    painter->setClipRect(rect.intersected(QRect(0, rect.top(), g->viewport()->width(), rect.height())));
    style()->drawControl(QStyle::CE_HeaderLabel, &o, painter, this);
    painter->restore();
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
