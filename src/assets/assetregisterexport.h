#pragma once
// The spreadsheet export of a stock, insurance or real-estate register: the bank register's
// layout under the family's caption; the real-estate title is set in its own font.
#include "assets/assetexport.h"
#include "assets/overview.h"
#include "platform/sheet.h"

namespace gildfern::assets {

void fillassetregisterexcel(sheet::workbook& wb, family f, const gridtexts& grid);
// Writes the workbook and hands it to the spreadsheet program; false (with the failure shown)
// when that failed.
bool make_assetregister_excel(family f, const gridtexts& grid);

} // namespace gildfern::assets
