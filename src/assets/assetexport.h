#pragma once
// The spreadsheet exports of the asset windows: the account register, the bank search result
// and the asset overview, each laid out from the grid texts as shown.
#include "platform/sheet.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace gildfern::assets {

// Grid rows as the grid holds them: row 0 the titles, then every row of the grid.
using gridtexts = std::vector<QStringList>;

// The register: title (the window's caption) over A1:G1, grid row r on sheet row r + 2, the date
// and memo columns kept as text, hairlines around A2:G(R + 1), margins 0.55/0.33/0.5/0.49.
void fillregisterexcel(sheet::workbook& wb, const QString& title, const gridtexts& grid);
bool make_asset_excel(const QString& title, const gridtexts& grid);

// The search result: "Search result" over A1:F1, the date and account columns kept as text,
// margins top 0.5, bottom 0.49, left 0.4, right 0.3, footer 0.18.
void fillbanksearchexcel(sheet::workbook& wb, const gridtexts& grid);
bool make_banksearch_excel(const gridtexts& grid);

// The overview: the dated title, the five lists each under its title row, the three totals lines.
// boxes are tmoney1..tmoney10 as shown.
void filloverviewexcel(sheet::workbook& wb, const QDate& today, const std::array<gridtexts, 5>& lists,
                       const std::array<QString, 10>& boxes);
bool make_overview_excel(const QDate& today, const std::array<gridtexts, 5>& lists,
                         const std::array<QString, 10>& boxes);

} // namespace gildfern::assets
