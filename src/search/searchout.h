#pragma once
// Taking the search window's list out: the printout and the spreadsheet export. Both work on the
// grid's texts as shown (whoever filled the grid), never on the database.
#include "platform/printdoc.h"
#include "platform/sheet.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace gildfern::search {

// Character columns of the six grid columns on paper, and the length of the rules.
extern const std::vector<int> printstops; // 2, 10, 25, 55, 70, 85
constexpr int printrulelength = 108;

extern const QString nothingtoprint; // "There is no data to print!"
extern const QString exporttitle;    // "Search result"

// The document of one copy: two empty lines, the heading, an empty line, the six titles at the
// stops, a rule, one line per grid row below the titles (the items and the total row) and a
// closing rule.
printdoc printdocument(const QString& heading, const std::vector<QStringList>& rows);

// Lays the grid out on the active sheet: font 9, widths 5, 14, 25, 13, 13, 23, "Search result"
// merged and centred over A1:F1 in size 16, grid row r on sheet row r + 2 (rows[0] is the title
// row), dates and sub-list names kept as text, hairlines on every cell from the title row to the
// last row, and the page margins.
void fillsearchexcel(sheet::workbook& wb, const std::vector<QStringList>& rows);

// The export of the grid (rows[0] the titles). Writes the workbook and hands it to the
// spreadsheet program; then "Please save your Excel file first, then press OK!", or a message
// that says what failed. True when the workbook was handed over.
bool make_search_excel(const std::vector<QStringList>& rows);

} // namespace gildfern::search
