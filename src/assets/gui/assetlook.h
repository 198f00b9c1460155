#pragma once
// Small shared pieces of the asset windows: the asset grid colours, filling a grid from rows of
// texts, and reading a grid's texts back for an export.
#include "app/md.h"
#include "platform/gui/flexgrid.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace gildfern::assetlook {

// Title text and cell text 45, title back 46, cells and empty area 47, grid lines 49, selected
// back 50 and text 51.
inline void paintgrid(flexgrid* g) {
    const auto& u = md().usercolor;
    g->setforecolorfixed(u[45]);
    g->setforecolor(u[45]);
    g->setbackcolorfixed(u[46]);
    g->setbackcolor(u[47]);
    g->setbackcolorbkg(u[47]);
    g->setgridcolor(u[49]);
    g->setbackcolorsel(u[50]);
    g->setforecolorsel(u[51]);
}

// Lays the grid out by its format and fills rows 1.. with the texts; the current row is kept
// where it still exists.
inline void fill(flexgrid* g, const QString& format, const std::vector<QStringList>& rows) {
    const int keep = g->row();
    g->setredraw(false);
    g->clear();
    g->setformat(format);
    g->setrows(int(rows.size()) + 1);
    g->setfixedalignment(Qt::AlignCenter);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[size_t(r)].size() && c < g->cols(); ++c)
            g->settext(r + 1, c, rows[size_t(r)][c]);
    g->setredraw(true);
    if (rows.empty())
        g->setrow(0);
    else
        g->setrow(std::clamp(keep, 1, int(rows.size())));
}

// Every row of the grid, the title row first.
inline std::vector<QStringList> texts(const flexgrid* g) {
    std::vector<QStringList> out;
    for (int r = 0; r < g->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g->cols(); ++c)
            row << g->text(r, c);
        out.push_back(row);
    }
    return out;
}

} // namespace gildfern::assetlook
