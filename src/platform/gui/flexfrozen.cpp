#include "platform/gui/flexfrozen.h"

#include "platform/gui/flexgrid.h"
#include "platform/gui/flexparts.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

namespace gildfern {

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
        // Sideways by the pixel, so that every scrolled column can come out from under the
        // frozen ones.
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { placefrozen(); });
    }
    if (!batch) syncfrozen();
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
    int w = 0;
    for (int c = 0; c < std::min(nfrozen, m->pcols); ++c)
        if (!isColumnHidden(c)) w += columnWidth(c);
    const bool show = w > 0 && horizontalScrollBar()->maximum() > 0 && w < viewport()->width();
    if (!show) {
        frozen->hide();
        return;
    }
    const QHeaderView* h = horizontalHeader();
    frozen->horizontalHeader()->setFixedHeight(h->height());
    frozen->setGeometry(viewport()->x(), h->isHidden() ? viewport()->y() : h->y(), w,
                        viewport()->height() + (h->isHidden() ? 0 : h->height()));
    frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    frozen->show();
    frozen->raise();
}

void flexgrid::updateGeometries() {
    QTableView::updateGeometries();
    placefrozen();
}

} // namespace gildfern
