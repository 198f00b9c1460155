#pragma once
// The frame the list exports put around their cells: the sheet's look and title before the cells
// are typed in, the grid lines and margins after them, and the hand-over to the spreadsheet
// program with the message that follows it.
#include "platform/sheet.h"

#include <QString>
#include <initializer_list>

namespace gildfern::sheet {

// The message after an export's workbook was written and handed over.
extern const QString excelsaved; // "Please save your Excel file first, then press OK!"

// Every cell at 9 points, the columns from A on as wide as given (in characters), and the title
// in A1 merged and centred over those columns at 16 points, cut to their written width
// (settitle).
void titledlist(worksheet& ws, const QString& title, std::initializer_list<double> widths);

// Hairlines around every cell of columns 1..ncols from row 2 to lastrow (no diagonals), and the
// page margins: left as given, right 0.33, top 0.5, bottom 0.49 inches. The print titles: the
// first `keycols` columns, which name the rows (the number, date and item), at the left of every
// page across, and the list's titles in row 2 at the top of every page down, so that no printed
// page holds figures without the rows' names.
void framelist(worksheet& ws, int ncols, int lastrow, double leftmargin, int keycols);

// Writes the workbook and hands it to the spreadsheet program; savedmessage once it took it. A
// failure goes as deliver() says. False when it failed and nothing was saved, as far as is known
// when it returns.
bool showlist(workbook& wb, const QString& savedmessage);

} // namespace gildfern::sheet
