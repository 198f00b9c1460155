#pragma once
// How wide a spreadsheet column must be for the figures it holds, and how high a row for its
// lines: a number too wide for its column shows as "#####", so the written width of a column is
// never less than its widest figure needs; a row lower than its lines cuts them or lets them
// run over the row above, so the written height of a row is never less than its lines need.
#include <QString>

namespace gildfern::sheet {

// A number as a cell of the number format shows it: "#,##0" and "#,##0.00" group the thousands
// and keep as many decimals as the format has after its point; General (an empty format) writes
// up to fifteen significant digits.
QString shownnumber(double v, const QString& format);

// The column width, in the spreadsheet's character units, that a text of figures needs in a font
// of the given size.
double figurewidth(const QString& shown, double fontsize);

// The height of a row whose height was never set, in points: one line of the workbook's
// 11-point default font.
constexpr double defaultrowheight = 15;

// The row height, in points, that `lines` lines of a font of the given size take.
double linesheight(int lines, double fontsize);

} // namespace gildfern::sheet
