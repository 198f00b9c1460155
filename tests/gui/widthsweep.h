#pragma once
// A window widened step by step, from the least its layout allows to the widest screen the
// program is read on: what a wider window shows of its grids is never less than a narrower one
// shows, and no number written as text is ever cut.
#include "platform/colfit.h"
#include "platform/gui/flexgrid.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QStringList>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <map>
#include <vector>

namespace gildfern::testkit {

// Every column of the window's grids narrower at a width than at a narrower one, every column
// cut at a width after it was whole at a narrower one, and
// every cell holding a number written as text (colfit::isnumber) shown narrower than it needs,
// from the window's least width to `widest`, every `step` pixels. The window is left at `widest`.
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
