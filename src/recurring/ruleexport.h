#pragma once
// The rule list's spreadsheet export: the grid as shown, under its title, in a new workbook
// handed to the desktop's spreadsheet program.
#include "platform/sheet.h"

#include <QStringList>
#include <vector>

namespace gildfern::recurring {

// The label above the rule list, and the sheet's title.
extern const QString rulelisttitle; // "Pre registered Inc/Exp List"

// Lays the grid rows (row 0 the titles, every row of the grid as it stands) out on the active
// sheet: font 9, widths 4, 9, 16, 11, 11, 10, 10, 10, 14, the title merged over A1:I1 in size 16,
// grid row r on sheet row r + 2 with the two date columns kept as text, hairline borders on
// A2:I(R + 1) and the page margins.
void fillautoexcel(sheet::workbook& wb, const QString& title, const std::vector<QStringList>& gridrows);

// The export: writes the workbook and hands it over, then "Please save your Excel file first,
// then press OK!" when that worked, else a message that says what failed. True when handed over.
bool make_auto_excel(const QString& title, const std::vector<QStringList>& gridrows);

} // namespace gildfern::recurring
