/*
 * Reuses fillregisterexcel for the other asset families, so a layout change there shows here too;
 * only the caption and one title font differ.
 */
#include "assets/assetregisterexport.h"

#include "assets/assettransactions.h"
#include "platform/sheetlayout.h"

namespace gildfern::assets {

void fillassetregisterexcel(sheet::workbook& wb, family f, const gridtexts& grid) {
    fillregisterexcel(wb, registercaption(f), grid);
    // Follows the fill, which lays out the title this restyles.
    if (f == family::realestate) wb.activesheet().cell(1, 1).setfontname(QStringLiteral("궁서체"));
}

bool make_assetregister_excel(family f, const gridtexts& grid) {
    sheet::workbook wb(registercaption(f));
    fillassetregisterexcel(wb, f, grid);
    return sheet::showlist(wb, sheet::excelsaved);
}

} // namespace gildfern::assets
