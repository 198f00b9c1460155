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

// At every place a sideways scroll rests, from the left end to the right by single steps (a
// scroll bar's arrow), every column is wholly in view or drawn without its texts (it lies past
// the view's right edge in part: flexgrid::sliced); none lies in part under the view's left
// edge or the frozen columns. The scroll is left at its left end.
inline QStringList restfaults(flexgrid& g) {
    QStringList out;
    QScrollBar* h = g.horizontalScrollBar();
    h->setValue(0);
    for (int step = 0; step <= g.cols() + 1; ++step) {
        QCoreApplication::processEvents();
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
