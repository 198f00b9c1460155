#include "platform/gui/flexgrid.h"

#include "platform/gui/flexparts.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

namespace gildfern {

namespace {

Qt::Alignment prefixalignment(QChar p) {
    if (p == QLatin1Char('^')) return Qt::AlignHCenter | Qt::AlignVCenter;
    if (p == QLatin1Char('>')) return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QString trimright(const QString& s) {
    int n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// Width, in characters, of a column that no format string has sized.
constexpr int defaultchars = 10;

} // namespace

QColor flexgrid::qcolour(quint32 v) {
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

quint32 flexgrid::colourvalue(const QColor& c) {
    return quint32(c.red()) + 256u * quint32(c.green()) + 65536u * quint32(c.blue());
}

int flexgrid::twips(int t) {
    return (t + 7) / 15;
}

flexgrid::flexgrid(QWidget* parent) : QTableView(parent), m(std::make_unique<flexmodel>(this)) {
    style = new flexstyle(this);
    setStyle(style);
    setHorizontalHeader(new flexheader(this, this));
    setModel(m.get());
    setItemDelegate(new flexdelegate(this));
    // Scroll bars that skip the repaint of a change that shows nothing new; the view's own
    // connections to the scroll bars it made are made again to these.
    setVerticalScrollBar(new flexscrollbar(Qt::Vertical, this));
    setHorizontalScrollBar(new flexscrollbar(Qt::Horizontal, this));
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &flexgrid::verticalScrollbarAction);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, &flexgrid::horizontalScrollbarAction);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &flexgrid::verticalScrollbarValueChanged);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &flexgrid::horizontalScrollbarValueChanged);

    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);

    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight); // only a text column cut to fit shows less than its text
    setCornerButtonEnabled(false);
    // Sideways by whole columns, the stops being this grid's own (flexfrozen.cpp): Qt's scroll
    // by item ends with the last column at the view's right edge and another half out at its
    // left, and stops under the frozen columns.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScrollBar* h = horizontalScrollBar();
    connect(h, &QScrollBar::rangeChanged, this, [this] { placefrozen(); });
    connect(h, &QScrollBar::actionTriggered, this, [this](int action) { onsidewaysaction(action); });
    connect(h, &QScrollBar::valueChanged, this, [this](int value) { onsideways(value); });

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) { oncurrentindex(now); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit scrolled(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit scrolled(); });

    // The control's own defaults: a header row and one data row, two columns, the first fixed,
    // the current cell at row 1, column 1.
    columns.resize(2);
    for (column& c : columns)
        c.chars = defaultchars;
    syncing = true;
    m->beginResetModel();
    m->resize(1, 2);
    m->prows = 1;
    m->pcols = 2;
    m->endResetModel();
    syncing = false;
    currow = selrow = 1;
    curcol = selcol = 1;
    applypalette();
    applywidths();
    applycurrent();
}

flexgrid::~flexgrid() {
    // The view must let go of the model before the model goes.
    setModel(nullptr);
}

// ---- layout -------------------------------------------------------------------------------

void flexgrid::setformat(const QString& format) {
    fmt = format;
    const QStringList parts = format.split(QLatin1Char('|'));
    std::vector<column> next(parts.size());
    for (int i = 0; i < parts.size(); ++i) {
        QString t = parts[i];
        column& c = next[i];
        if (i < int(columns.size())) {
            c.merge = columns[i].merge;
            c.editable = columns[i].editable;
        }
        if (!t.isEmpty() &&
            (t[0] == QLatin1Char('^') || t[0] == QLatin1Char('<') || t[0] == QLatin1Char('>'))) {
            c.align = prefixalignment(t[0]);
            t.remove(0, 1);
        }
        c.chars = t.size();
        c.title = trimright(t);
    }
    columns = std::move(next);
    columnschanged();
    if (!batch) {
        emit m->headerDataChanged(Qt::Horizontal, 0, cols() - 1);
        m->changedall();
        applywidths();
    }
}

int flexgrid::rows() const {
    return m->nrows + 1;
}
int flexgrid::cols() const {
    return m->ncols;
}

void flexgrid::setrows(int n) {
    n = std::max(n, 1) - 1;
    if (n == m->nrows) return;
    if (batch) {
        m->resize(n, m->ncols);
        structdirty = true;
    } else {
        syncing = true;
        if (n > m->prows) {
            m->beginInsertRows(QModelIndex(), m->prows, n - 1);
            m->resize(n, m->ncols);
            m->prows = n;
            m->endInsertRows();
        } else {
            m->beginRemoveRows(QModelIndex(), n, m->prows - 1);
            m->resize(n, m->ncols);
            m->prows = n;
            m->endRemoveRows();
        }
        // The view lays its rows out again on a timer of its own, which would draw the grid a
        // second time after the paint its change asks for: laid out now, it is drawn once.
        executeDelayedItemsLayout();
        syncing = false;
    }
    currow = std::min(currow, n);
    selrow = std::min(selrow, n);
    if (!batch) {
        applyspans();
        applycurrent();
    }
}

void flexgrid::setcols(int n) {
    n = std::max(n, 0);
    if (n == int(columns.size())) return;
    const int old = int(columns.size());
    columns.resize(n);
    for (int i = old; i < n; ++i)
        columns[i].chars = defaultchars;
    columnschanged();
    if (!batch) applywidths();
}

void flexgrid::columnschanged() {
    const int n = int(columns.size());
    if (n == m->ncols) return;
    if (batch) {
        m->resize(m->nrows, n);
        structdirty = true;
    } else {
        syncing = true;
        if (n > m->pcols) {
            m->beginInsertColumns(QModelIndex(), m->pcols, n - 1);
            m->resize(m->nrows, n);
            m->pcols = n;
            m->endInsertColumns();
        } else {
            m->beginRemoveColumns(QModelIndex(), n, m->pcols - 1);
            m->resize(m->nrows, n);
            m->pcols = n;
            m->endRemoveColumns();
        }
        syncing = false;
    }
    curcol = std::min(curcol, std::max(n - 1, 0));
    selcol = std::min(selcol, std::max(n - 1, 0));
    if (!batch) {
        applyspans();
        applycurrent();
    }
}

void flexgrid::setfixedcols(int n) {
    nfixedcols = std::max(n, 0);
    if (!batch) m->changedall();
}

// ---- cells --------------------------------------------------------------------------------

bool flexgrid::incell(int row, int col) const {
    return row >= 0 && row <= m->nrows && col >= 0 && col < m->ncols;
}

QString flexgrid::text(int row, int col) const {
    if (!incell(row, col)) return QString();
    if (row == 0) return columns[col].title;
    return m->celltext(row - 1, col);
}

void flexgrid::settext(int row, int col, const QString& t) {
    if (!incell(row, col)) return;
    if (row == 0) {
        columns[col].title = t;
        if (!batch) {
            emit m->headerDataChanged(Qt::Horizontal, col, col);
            remeasure();
        }
        return;
    }
    if (m->source) return;
    m->texts[m->at(row - 1, col)] = t;
    if (columns[col].merge) mergedirty = true;
    if (!batch) {
        m->changed(row - 1, col);
        if (mergedirty) applyspans();
        remeasure();
    }
}

int flexgrid::additem(const QStringList& cells, const QVariant& value) {
    const int r = rows();
    setrows(r + 1);
    for (int c = 0; c < cells.size() && c < cols(); ++c)
        settext(r, c, cells[c]);
    if (value.isValid()) setrowdata(r, value);
    return r;
}

void flexgrid::clear() {
    std::fill(m->texts.begin(), m->texts.end(), QString());
    m->attrs.clear();
    std::vector<QVariant>().swap(m->rowdata);
    spans.clear();
    mergedirty = true;
    if (!batch) {
        m->changedall();
        applyspans();
        remeasure();
    }
}

QVariant flexgrid::rowdata(int row) const {
    if (row < 1 || row > m->nrows || size_t(row) > m->rowdata.size()) return QVariant();
    return m->rowdata[size_t(row) - 1];
}

void flexgrid::setrowdata(int row, const QVariant& value) {
    if (row < 1 || row > m->nrows) return;
    if (size_t(row) > m->rowdata.size()) {
        if (!value.isValid()) return;
        m->rowdata.resize(size_t(row));
    }
    m->rowdata[size_t(row) - 1] = value;
}

void flexgrid::settextsource(const cellsource* source) {
    if (source == m->source) return;
    m->source = source;
    if (source)
        std::vector<QString>().swap(m->texts);
    else
        m->texts.assign(size_t(m->nrows) * size_t(m->ncols), QString());
    mergedirty = true;
    if (!batch) {
        m->changedall();
        applyspans();
    }
}

// ---- redraw -------------------------------------------------------------------------------

void flexgrid::setredraw(bool on) {
    if (on == !batch) return;
    if (!on) {
        batch = true;
        setUpdatesEnabled(false);
        return;
    }
    batch = false;
    publish();
    setUpdatesEnabled(true);
}

void flexgrid::publish() {
    if (structdirty) {
        structdirty = false;
        syncing = true;
        m->beginResetModel();
        m->prows = m->nrows;
        m->pcols = m->ncols;
        m->endResetModel();
        syncing = false;
        applywidths();
        applyrowheights();
    } else {
        m->changedall();
        emit m->headerDataChanged(Qt::Horizontal, 0, std::max(cols() - 1, 0));
        applywidths();
        applyrowheights();
    }
    applyspans();
    applycurrent();
}

// ---- current cell -------------------------------------------------------------------------

void flexgrid::setrow(int r) {
    movecurrent(r, curcol, true);
}
void flexgrid::setcol(int c) {
    movecurrent(currow, c, true);
}
void flexgrid::setcurrent(int r, int c) {
    movecurrent(r, c, true);
}

void flexgrid::setrowsel(int r) {
    if (r < 0 || r >= rows()) return;
    selrow = r;
    if (!batch) applycurrent();
}

void flexgrid::setcolsel(int c) {
    if (c < 0 || c >= cols()) return;
    selcol = c;
    if (!batch) applycurrent();
}

void flexgrid::movecurrent(int r, int c, bool emitchange) {
    if (r < 0 || r >= rows() || c < 0 || c >= cols()) return;
    const bool changed = r != currow || c != curcol;
    currow = selrow = r;
    curcol = selcol = c;
    if (!batch) applycurrent();
    if (changed && emitchange) emit currentchanged(r, c);
}

void flexgrid::applycurrent() {
    usermoved = false;
    syncing = true;
    QItemSelectionModel* s = selectionModel();
    if (currow >= 1 && currow <= m->prows && curcol < m->pcols) {
        const QModelIndex at = m->index(currow - 1, curcol);
        s->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        const int r1 = std::max(std::min(currow, selrow), 1), r2 = std::max(currow, selrow);
        const int c1 = std::min(curcol, selcol), c2 = std::max(curcol, selcol);
        s->select(QItemSelection(m->index(r1 - 1, c1), m->index(std::min(r2, m->prows) - 1, c2)),
                  QItemSelectionModel::ClearAndSelect);
    } else {
        s->clearCurrentIndex();
        s->clearSelection();
    }
    syncing = false;
    viewport()->update();
}

void flexgrid::oncurrentindex(const QModelIndex& now) {
    if (syncing || !now.isValid()) return;
    const int r = now.row() + 1, c = now.column();
    if (r == currow && c == curcol) return;
    currow = selrow = r;
    curcol = selcol = c;
    emit currentchanged(r, c);
}

int flexgrid::toprow() const {
    const int r = rowAt(0);
    return r < 0 ? 0 : r + 1;
}

void flexgrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // Columns a few pixels wider than the grid would otherwise slide it sideways whenever a
    // cell becomes current, hiding the first column's start and moving an open cell editor.
    // A current cell the program sets (often the last column, to mark a whole row) does not
    // slide it at all; the user's own moves bring a hidden column into view.
    // A column under the frozen ones is out of view; a frozen one is always in view.
    QScrollBar* h = horizontalScrollBar();
    const int keep = h->value();
    const int col = index.isValid() ? index.column() : -1;
    const int x = col >= 0 ? columnViewportPosition(col) : -1;
    const bool frozencol = col >= 0 && col < nfrozen && frozenwidth() > 0;
    const int left = col >= nfrozen ? frozenwidth() : 0;
    QTableView::scrollTo(index, hint);
    if (!usermoved || frozencol || (x >= left && x < viewport()->width())) {
        h->setValue(keep);
        return;
    }
    // Brought into view by the grid, a column may still lie under the frozen ones: it slides
    // out from under them, to the stop where its left edge meets theirs.
    if (const int now = col >= 0 ? columnViewportPosition(col) : left; left > 0 && now < left)
        h->setValue(h->value() - (left - now));
}

void flexgrid::settoprow(int r) {
    if (r < 1 || r > m->prows || batch) return;
    int c = 0;
    while (c < m->pcols - 1 && isColumnHidden(c))
        ++c;
    scrollTo(m->index(r - 1, c), QAbstractItemView::PositionAtTop);
}

void flexgrid::sethighlight(bool on) {
    showhighlight = on;
    viewport()->update();
}

void flexgrid::setfocusrect(bool on) {
    showfocusrect = on;
    viewport()->update();
}

// ---- editing ------------------------------------------------------------------------------

void flexgrid::seteditable(int col, bool on) {
    if (col < 0 || col >= cols()) return;
    columns[col].editable = on;
}

void flexgrid::seteditable(int row, int col, bool on) {
    if (row < 1 || !incell(row, col)) return;
    m->attr(row - 1, col).editable = on;
}

bool flexgrid::iseditable(int row, int col) const {
    if (row < 1 || !incell(row, col)) return false;
    if (columns[col].editable) return true;
    const flexmodel::cellattr* a = m->findattr(row - 1, col);
    return a && a->editable;
}

void flexgrid::editcell(int row, int col) {
    if (batch || !iseditable(row, col) || row > m->prows) return;
    movecurrent(row, col, true);
    edit(m->index(row - 1, col));
}

QRect flexgrid::cellrect(int row, int col) const {
    if (col < 0 || col >= m->pcols) return QRect();
    const int x = columnViewportPosition(col) + viewport()->x();
    if (row == 0) {
        const QHeaderView* h = horizontalHeader();
        return QRect(x, h->y(), columnWidth(col), h->height());
    }
    if (row < 1 || row > m->prows) return QRect();
    return QRect(x, rowViewportPosition(row - 1) + viewport()->y(), columnWidth(col), rowHeight(row - 1));
}

QPoint flexgrid::cellpoint(int row, int col) const {
    return cellrect(row, col).center() - viewport()->pos();
}

// ---- events -------------------------------------------------------------------------------

void flexgrid::keyPressEvent(QKeyEvent* e) {
    swallowed = false;
    usermoved = true;
    emit keypressed(e->key(), e->modifiers());
    if (!swallowed && !e->text().isEmpty()) emit keytyped(e->text());
    if (swallowed) {
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void flexgrid::keyboardSearch(const QString&) {
    // Typed characters belong to the window's key handlers, not to a search of the items.
}

void flexgrid::mousePressEvent(QMouseEvent* e) {
    pressed = false;
    usermoved = true;
    const QPoint p = e->position().toPoint();
    const int r = rowAt(p.y()), c = columnAt(p.x());
    if (e->button() == Qt::LeftButton && r >= 0 && c >= 0) {
        pressed = true;
        pressrow = r + 1;
        presscol = c;
        const QModelIndex top = indexAt(p);
        if (top.isValid() && (top.row() != r || top.column() != c)) {
            // Inside a merged block the cell under the mouse becomes current, not the block's
            // first cell.
            setFocus(Qt::MouseFocusReason);
            movecurrent(r + 1, c, true);
            e->accept();
            return;
        }
    }
    QTableView::mousePressEvent(e);
}

void flexgrid::mouseReleaseEvent(QMouseEvent* e) {
    QTableView::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && pressed) {
        pressed = false;
        emit clicked(pressrow, presscol);
    }
}

void flexgrid::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableView::mouseDoubleClickEvent(e);
    pressed = false;
    const QPoint p = e->position().toPoint();
    const int r = rowAt(p.y()), c = columnAt(p.x());
    if (e->button() == Qt::LeftButton && r >= 0 && c >= 0) emit doubleclicked(r + 1, c);
}

void flexgrid::focusInEvent(QFocusEvent* e) {
    // The item view would make its first cell current on focus; here the current cell stays
    // what the program set (row 0 included).
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update();
}

void flexgrid::changeEvent(QEvent* e) {
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
        horizontalHeader()->setFont(font());
        applywidths();
        applyrowheights();
    }
}

} // namespace gildfern
