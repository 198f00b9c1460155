#pragma once
// The spreadsheet exports of the card windows: the quota grid and the purchase list of the card
// register, and the settlement's "To be settled list", each laid out from the grid texts as shown
// (row 0 the titles, then every grid row, the total row included).
#include "assets/assetexport.h"
#include "platform/sheet.h"

#include <QString>

namespace gildfern::assets {

// Title of the quota export: "Quota num " with two quota rows or more (4 grid rows), else
// "Transaction num ", then the list row's Num and " [Name:" card "]".
QString quotaexceltitle(int gridrows, const QString& num, const QString& card);

// Quota grid: 8 columns A..H, the settling date kept as text, portrait A4.
void fillquotaexcel(sheet::workbook& wb, const QString& title, const gridtexts& grid);
bool make_quota_excel(const QString& title, const gridtexts& grid);

// Purchase list: its first 12 columns A..L (no memo), purchase and settling dates as text,
// landscape A4. The title is the caption, "  [Name:", the card and "]".
void fillcardexcel(sheet::workbook& wb, const QString& title, const gridtexts& grid);
bool make_card_excel(const QString& title, const gridtexts& grid);

// "To be settled list": 12 columns A..L, purchase date, code and date as text, landscape A4.
void fillsettleexcel(sheet::workbook& wb, const gridtexts& grid);
bool make_settle_excel(const gridtexts& grid);

} // namespace gildfern::assets
