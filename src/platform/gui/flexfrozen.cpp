#include "platform/gui/flexfrozen.h"

#include "platform/gui/flexgrid.h"
#include "platform/gui/flexparts.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

namespace gildfern {

namespace {

// Whether a column shows its texts depends on where it lies in the view (flexgrid::slicedat), so
// what was drawn where the columns lay before is no good after they moved or the frozen columns'
// edge did: the view and its titles are painted again whole.
void repaintsideways(flexgrid* g) {
    g->viewport()->update();
    g->horizontalHeader()->viewport()->update();
}

} // namespace

flexfrozen::flexfrozen(flexgrid* grid) : QTableView(grid), g(grid) {
    setObjectName(QStringLiteral("frozen"));
    setStyle(grid->style);
    setHorizontalHeader(new flexheader(this));
    setModel(grid->m.get());
    QItemSelectionModel* own = selectionModel();
    setSelectionModel(grid->selectionModel());
    delete own;
    setItemDelegate(new flexdelegate(grid));
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(grid->verticalScrollMode());
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->setMinimumSectionSize(0);
    }
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->hide();
    setSelectionMode(grid->selectionMode());
    setSelectionBehavior(grid->selectionBehavior());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(), &QScrollBar::setValue);
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
}

bool flexfrozen::viewportEvent(QEvent* e) {
    if (activationchangesnothing(e, viewport())) return QAbstractScrollArea::viewportEvent(e);
    return QTableView::viewportEvent(e);
}

// The grid's own handling of a press: the cell under the mouse becomes current and the grid
// takes the focus; the grid does not slide sideways to it, as it is in view here.
void flexfrozen::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    const int r = rowAt(p.y()), c = columnAt(p.x());
    g->pressed = false;
    g->usermoved = true;
    g->setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::LeftButton && r >= 0 && c >= 0) {
        g->pressed = true;
        g->pressrow = r + 1;
        g->presscol = c;
        g->movecurrent(r + 1, c, true);
    }
    e->accept();
}

void flexfrozen::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() == Qt::LeftButton && g->pressed) {
        g->pressed = false;
        emit g->clicked(g->pressrow, g->presscol);
    }
}

void flexfrozen::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
    g->pressed = false;
    const QPoint p = e->position().toPoint();
    const int r = rowAt(p.y()), c = columnAt(p.x());
    if (e->button() == Qt::LeftButton && r >= 0 && c >= 0) emit g->doubleclicked(r + 1, c);
}

void flexfrozen::mouseMoveEvent(QMouseEvent* e) {
    e->accept(); // no drag selection of its own
}

// ---- the grid's side ----------------------------------------------------------------------

void flexgrid::setfrozencols(int n) {
    n = std::max(n, 0);
    if (n == nfrozen) return;
    nfrozen = n;
    if (n > 0 && !frozen) {
        frozen = new flexfrozen(this);
        frozen->hide();
    }
    if (!batch) syncfrozen();
}

int flexgrid::frozenspan() const {
    int w = 0; // none without frozen columns
    for (int c = 0; c < std::min(nfrozen, m->pcols); ++c)
        if (!isColumnHidden(c)) w += columnWidth(c);
    return w;
}

int flexgrid::frozenwidth() const {
    if (!frozen || frozen->isHidden()) return 0;
    return frozen->width();
}

void flexgrid::syncfrozen() {
    if (!frozen) return;
    if (frozen->verticalHeader()->defaultSectionSize() != verticalHeader()->defaultSectionSize())
        frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen->setShowGrid(showGrid());
    const int n = m->pcols;
    for (int c = 0; c < n; ++c) {
        const bool hide = c >= nfrozen || isColumnHidden(c);
        frozen->setColumnHidden(c, hide);
        if (!hide) frozen->setColumnWidth(c, columnWidth(c));
    }
    for (int r = 0; r < std::min(int(m->heights.size()), m->prows); ++r)
        if (m->heights[r] >= 0) frozen->setRowHeight(r, m->heights[r]);
    frozen->clearSpans();
    for (const span& s : shownspans)
        if (s.col < nfrozen) frozen->setSpan(s.row, s.col, s.rows, std::min(s.cols, nfrozen - s.col));
    placefrozen();
}

// The frozen columns cover the grid's left edge only while the grid scrolls sideways and
// leaves room right of them; otherwise the grid shows them itself.
void flexgrid::placefrozen() {
    if (!frozen) return;
    const int w = frozenspan(), was = frozenwidth();
    const bool show = w > 0 && horizontalScrollBar()->maximum() > 0 && w < viewport()->width();
    if (!show) {
        frozen->hide();
        if (was != 0) repaintsideways(this);
        return;
    }
    const QHeaderView* h = horizontalHeader();
    frozen->horizontalHeader()->setFixedHeight(h->height());
    frozen->setGeometry(viewport()->x(), h->isHidden() ? viewport()->y() : h->y(), w,
                        viewport()->height() + (h->isHidden() ? 0 : h->height()));
    frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    frozen->show();
    frozen->raise();
    if (frozenwidth() != was) repaintsideways(this);
}

// ---- sideways by whole columns ------------------------------------------------------------

// Every grid scrolls sideways by whole columns. The frozen columns' right edge is the stops'
// edge while they leave room beside them, the view's left edge otherwise.
int flexgrid::stopedge() const {
    const int w = frozenspan();
    return w < viewport()->width() ? w : 0;
}

// The stops: each scrolled column's left edge at the frozen columns' right edge, or at the
// view's left edge without them (the first scrolled column's is the unscrolled view).
int flexgrid::sidewaysstop(int value, int towards) const {
    const int w = stopedge();
    const QHeaderView* h = horizontalHeader();
    int before = 0, after = -1;
    for (int c = w > 0 ? nfrozen : 0; c < m->pcols; ++c) {
        if (isColumnHidden(c)) continue;
        const int at = std::max(0, h->sectionPosition(c) - w);
        if (at <= value) before = std::max(before, at);
        if (at >= value && after < 0) after = at;
    }
    if (after < 0) return before; // past the last column's stop
    if (towards > 0) return after;
    if (towards < 0) return before;
    return value - before <= after - value ? before : after;
}

// A step moves to the next stop whatever the step's own length; a drag goes to the nearest,
// so that the slider follows the pointer; a wheel's turn goes on to the stop after it.
void flexgrid::onsidewaysaction(int action) {
    QScrollBar* h = horizontalScrollBar();
    const int now = h->value(), to = h->sliderPosition();
    int stop = to;
    if (action == QAbstractSlider::SliderSingleStepAdd)
        stop = std::min(h->maximum(), sidewaysstop(now + 1, 1));
    else if (action == QAbstractSlider::SliderSingleStepSub)
        stop = sidewaysstop(std::max(0, now - 1), -1);
    else
        stop = sidewaysstop(to, action == QAbstractSlider::SliderMove && h->isSliderDown() ? 0 : to - now);
    h->setSliderPosition(stop);
}

// The program's own moves (a cell brought into view, a range that ends short) go on to the
// stop in the direction they took.
//
// A sideways scroll moves the pixels drawn and paints only the strip it uncovers: a column drawn
// without its texts at the edge that lies whole in view now would keep its blank part, and one
// sliced now would keep the texts it showed whole. The whole view is painted again.
void flexgrid::onsideways(int value) {
    repaintsideways(this);
    if (holdsideways) {
        sidewaysat = value;
        return;
    }
    const int stop = sidewaysstop(value, value - sidewaysat);
    sidewaysat = stop;
    if (stop != value) horizontalScrollBar()->setValue(stop);
}

// Qt ends the range where the last column meets the view's right edge, which can leave a
// column half under the frozen ones or the view's left edge: it ends at the next stop instead, an empty strip
// after the last column. The view stays at the stop it was at.
void flexgrid::stopsidewaysrange(int was) {
    QScrollBar* h = horizontalScrollBar();
    holdsideways = true;
    if (const int end = h->maximum(); end > 0) h->setRange(0, sidewaysstop(end, 1));
    const int stop = sidewaysstop(std::min(was, h->maximum()), -1);
    h->setValue(stop);
    sidewaysat = h->value();
    holdsideways = false;
}

bool flexgrid::viewportEvent(QEvent* e) {
    if (activationchangesnothing(e, viewport())) return QAbstractScrollArea::viewportEvent(e);
    return QTableView::viewportEvent(e);
}

void flexgrid::updateGeometries() {
    const int was = horizontalScrollBar()->value();
    holdsideways = true;
    QTableView::updateGeometries();
    holdsideways = false;
    stopsidewaysrange(was);
    placefrozen();
}

} // namespace gildfern
