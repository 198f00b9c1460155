#pragma once
// The user colours of the list grids (the ledger, the search result, the code lists and the
// rule window's lists).
#include "app/md.h"
#include "platform/gui/flexgrid.h"

namespace gildfern {

// Title cells' text 2 and back 4, cells' back 7 and text 3, grid lines 8, the empty area 7,
// selected cells' back 9 and text 10.
inline void paintlistgrid(flexgrid* g) {
    const auto& u = md().usercolor;
    g->setforecolorfixed(u[2]);
    g->setbackcolorfixed(u[4]);
    g->setbackcolor(u[7]);
    g->setforecolor(u[3]);
    g->setgridcolor(u[8]);
    g->setbackcolorbkg(u[7]);
    g->setbackcolorsel(u[9]);
    g->setforecolorsel(u[10]);
}

} // namespace gildfern
