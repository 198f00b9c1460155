#pragma once
// A window widened step by step, from the least its layout allows to the widest screen the
// program is read on: what a wider window shows of its grids is never less than a narrower one
// shows, and no number written as text is ever cut. Each grid fits its view as a register does:
// its prose gives way to its least before it scrolls sideways, it leaves no width to spare once
// every column is whole, and at every place a sideways scroll rests no column lies half out of
// view with its texts drawn.
#include "platform/colfit.h"
#include "platform/gui/flexgrid.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <map>
#include <vector>

namespace gildfern::testkit {

// How a grid that fits its width shares it now: a column that never gives way (figures, dates,
// numbers) cut; a prose column above its least while the grid scrolls sideways; width to spare
// with every column whole (more than `spare` pixels).
inline QStringList fitfaults(const flexgrid& g, int spare = 3) {
    QStringList out;
    if (!g.fitswidth()) return out;
    const QString name = g.window()->objectName() + QLatin1Char(' ') + g.objectName();
    const int room = g.viewport()->width();
    const bool scrolls = g.horizontalScrollBar()->maximum() > 0;
    bool anycut = false;
    for (int c = 0; c < g.cols(); ++c) {
        if (g.isColumnHidden(c)) continue;
        anycut = anycut || g.cut(c);
        if (!g.givesway(c) && g.cut(c))
            out << QStringLiteral("%1 \"%2\" cut at %3 px").arg(name, g.text(0, c)).arg(room);
        if (scrolls && g.givesway(c) && g.columnWidth(c) > g.leastwidth(c))
            out << QStringLiteral("%1 \"%2\" at %3 px, above its least %4, while it scrolls in %5 px")
                       .arg(name, g.text(0, c))
                       .arg(g.columnWidth(c))
                       .arg(g.leastwidth(c))
                       .arg(room);
    }
    if (!anycut && g.horizontalHeader()->length() < room - spare)
        out << QStringLiteral("%1: %2 px of columns in a %3 px view")
                   .arg(name)
                   .arg(g.horizontalHeader()->length())
                   .arg(room);
    return out;
}

// Whether a text is drawn in the rectangle of the image: a row of its pixels, a few left out at
// each side (grid lines, a focus frame), holds more than one colour. A cell's or a title's
// panel is one colour along a row.
inline bool inked(const QImage& img, QRect r) {
    r = r.adjusted(3, 1, -3, -1);
    if (r.width() <= 0 || r.height() <= 0) return false;
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb first = img.pixel(r.left(), y);
        for (int x = r.left() + 1; x <= r.right(); ++x)
            if (img.pixel(x, y) != first) return true;
    }
    return false;
}

// What the grid draws now, read from its pixels: every column with texts drawn has its title
// drawn, and a column the view's right edge cuts shows no texts but its title's mark.
inline QStringList inkfaults(flexgrid& g) {
    QStringList out;
    const QHeaderView* head = g.horizontalHeader();
    if (head->isHidden()) return out;
    // Down to the last row: below it the view is empty.
    const int height = std::min(g.viewport()->height(), g.verticalHeader()->length());
    const QImage img =
        g.grab(QRect(0, 0, g.width(), g.viewport()->mapTo(&g, QPoint(0, height)).y())).toImage();
    // A grid painted in one colour throughout (one whose colours were never set) shows nothing
    // to judge.
    if (!inked(img, QRect(g.viewport()->mapTo(&g, QPoint(0, 0)), g.viewport()->size())) &&
        !inked(img, QRect(head->viewport()->mapTo(&g, QPoint(0, 0)), head->viewport()->size())))
        return out;
    const QPoint cells = g.viewport()->mapTo(&g, QPoint(0, 0)),
                 titles = head->viewport()->mapTo(&g, QPoint(0, 0));
    const int right = g.viewport()->width();
    for (int c = 0; c < g.cols(); ++c) {
        if (g.isColumnHidden(c) || g.columnWidth(c) == 0 || g.text(0, c).trimmed().isEmpty()) continue;
        const bool frozen = c < g.frozencols() && g.frozenwidth() > 0;
        const int left = c >= g.frozencols() ? g.frozenwidth() : 0;
        // The frozen columns are drawn unscrolled over the view's left edge.
        const int x = frozen ? head->sectionPosition(c) : g.columnViewportPosition(c), w = g.columnWidth(c);
        const int from = std::max(x, frozen ? 0 : left), to = std::min(x + w, right);
        if (!frozen && (to <= from || x < left)) continue;
        const bool text = inked(img, QRect(cells.x() + from, cells.y(), to - from, height));
        const bool title = inked(img, QRect(titles.x() + from, titles.y(), to - from, head->height()));
        const QString name = QStringLiteral("%1 %2 \"%3\" at %4..%5 in %6..%7 (scroll at %8)")
                                 .arg(g.window()->objectName(), g.objectName(), g.text(0, c))
                                 .arg(x)
                                 .arg(x + w)
                                 .arg(left)
                                 .arg(right)
                                 .arg(g.horizontalScrollBar()->value());
        const bool edge = !frozen && x > left && x + w > right;
        if (text && !title) out << name + QStringLiteral(": texts drawn without the title");
        if (edge && text) out << name + QStringLiteral(": texts drawn cut by the edge");
        // A strip too narrow for an ellipsis cannot show one.
        if (edge && !title && to - from >= 3 * g.fontMetrics().horizontalAdvance(QChar(0x2026)) + 6)
            out << name + QStringLiteral(": cut by the edge without its title's mark");
    }
    return out;
}

// At every place a sideways scroll rests, from the left end to the right by single steps (a
// scroll bar's arrow), every column is wholly in view or drawn without its texts (it lies past
// the view's right edge in part: flexgrid::sliced); none lies in part under the view's left
// edge or the frozen columns; and what is drawn is as inkfaults asks. The scroll is left at its
// left end.
inline QStringList restfaults(flexgrid& g) {
    QStringList out;
    QScrollBar* h = g.horizontalScrollBar();
    h->setValue(0);
    for (int step = 0; step <= g.cols() + 1; ++step) {
        QCoreApplication::processEvents();
        out << inkfaults(g);
        const int right = g.viewport()->width();
        for (int c = 0; c < g.cols(); ++c) {
            // The frozen columns are drawn whole over the view's left edge.
            if (g.isColumnHidden(c) || g.columnWidth(c) == 0 || (c < g.frozencols() && g.frozenwidth() > 0))
                continue;
            const int x = g.columnViewportPosition(c), w = g.columnWidth(c);
            const int left = c >= g.frozencols() ? g.frozenwidth() : 0;
            const bool in = x >= left && x + w <= right, gone = x + w <= left || x >= right;
            // A column wider than the whole view shows from its start, cut with "…".
            if (in || gone || (x == left && w > right - left)) continue;
            if (x < left || !g.sliced(c))
                out << QStringLiteral("%1 %2 \"%3\" drawn sliced at %4..%5 in %6..%7 (scroll at %8)")
                           .arg(g.window()->objectName(), g.objectName(), g.text(0, c))
                           .arg(x)
                           .arg(x + w)
                           .arg(left)
                           .arg(right)
                           .arg(h->value());
        }
        const int was = h->value();
        h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        if (h->value() == was) break;
    }
    h->setValue(0);
    QCoreApplication::processEvents();
    return out;
}

// Every column of the window's grids narrower at a width than at a narrower one, every column
// cut at a width after it was whole at a narrower one, every cell holding a number written as
// text (colfit::isnumber) shown narrower than it needs, and what fitfaults and restfaults find,
// from the window's least width to `widest`, every `step` pixels. The window is left at
// `widest`.
inline QStringList widthsweep(QWidget& window, int widest = 1920, int step = 32) {
    QStringList out;
    window.setWindowState(Qt::WindowNoState);
    const int least = std::max(window.minimumSizeHint().width(), window.minimumWidth());
    const int most = std::min(widest, window.maximumWidth());
    std::map<const flexgrid*, std::vector<int>> wholefrom; // per column, the width it was first whole at
    std::map<const flexgrid*, std::vector<int>> before;    // per column, its width in the narrower window
    for (int width = least; width <= most; width += std::max(step, 1)) {
        window.resize(width, window.height());
        QCoreApplication::processEvents();
        for (flexgrid* g : window.findChildren<flexgrid*>()) {
            if (!g->isVisibleTo(&window)) continue;
            g->settlewidths();
            QCoreApplication::processEvents(); // the scroll range follows the widths
            out << fitfaults(*g) << restfaults(*g);
            std::vector<int>& from = wholefrom[g];
            std::vector<int>& was = before[g];
            from.resize(size_t(g->cols()), 0);
            was.resize(size_t(g->cols()), 0);
            const int margin =
                2 *
                (static_cast<QWidget*>(g)->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) +
                 1);
            for (int c = 0; c < g->cols(); ++c) {
                if (g->isColumnHidden(c)) continue;
                if (g->columnWidth(c) < was[size_t(c)])
                    out << QStringLiteral("%1 %2 \"%3\": %4 px at %5 px, %6 px in a narrower window")
                               .arg(window.objectName(), g->objectName(), g->text(0, c))
                               .arg(g->columnWidth(c))
                               .arg(width)
                               .arg(was[size_t(c)]);
                was[size_t(c)] = g->columnWidth(c);
                const bool cut = g->cut(c);
                if (cut && from[size_t(c)] > 0)
                    out << QStringLiteral("%1 %2 \"%3\": cut at %4 px (%5 px), whole at %6")
                               .arg(window.objectName(), g->objectName(), g->text(0, c))
                               .arg(width)
                               .arg(g->columnWidth(c))
                               .arg(from[size_t(c)]);
                if (!cut && from[size_t(c)] == 0) from[size_t(c)] = width;
                for (int r = 1; r < g->rows(); ++r) {
                    const QString t = g->text(r, c);
                    if (g->colspanat(r, c) > 1 || !colfit::isnumber(t)) continue;
                    QFont f = g->font();
                    f.setBold(g->cellbold(r, c));
                    const int need = QFontMetrics(f).horizontalAdvance(t) + margin;
                    if (need > g->columnWidth(c))
                        out << QStringLiteral("%1 %2 \"%3\" at %4 px: needs %5 px, shows %6")
                                   .arg(window.objectName(), g->objectName(), t)
                                   .arg(width)
                                   .arg(need)
                                   .arg(g->columnWidth(c));
                }
            }
        }
    }
    return out;
}

} // namespace gildfern::testkit
