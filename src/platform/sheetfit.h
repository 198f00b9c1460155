#pragma once
// How wide a spreadsheet column must be for the figures it holds, and how high a row for its
// lines: a number too wide for its column shows as "#####", so the written width of a column is
// never less than its widest figure needs; a row lower than its lines cuts them or lets them
// run over the row above, so the written height of a row is never less than its lines need.
#include <QString>
#include <vector>

namespace gildfern::sheet {

// A number as a cell of the number format shows it: "#,##0" and "#,##0.00" group the thousands
// and keep as many decimals as the format has after its point; General (an empty format) writes
// up to fifteen significant digits.
QString shownnumber(double v, const QString& format);

// The column width, in the spreadsheet's character units, that a text of figures needs in a font
// of the given size.
double figurewidth(const QString& shown, double fontsize);

// How wide a text is, in the spreadsheet's character units, in a font of the given size: a
// character as wide as a digit, a wide one (Hangul, CJK, full-width forms) as two and the widest
// Latin letters as one and a half, a tenth more as figurewidth reckons, and the cell's margins.
double textwidth(const QString& text, double fontsize);

// A title as a cell (or merged cells) `width` character units wide shows it: whole when it fits,
// else cut at its end with "…" to what fits, but never to fewer than its first twelve characters.
// A title wider than its cells runs past them onto pages that hold nothing else.
QString fittedtitle(const QString& title, double width, double fontsize);

// The height of a row whose height was never set, in points: one line of the workbook's
// 11-point default font.
constexpr double defaultrowheight = 15;

// The row height, in points, that `lines` lines of a font of the given size take.
double linesheight(int lines, double fontsize);

// The least printed size of a sheet, in percent: the smallest zoom a layout sets. Below it the
// type of a sheet is too small to read, so a sheet is fitted to one page width only where that
// keeps it at this size or more.
constexpr int leastzoom = 50;

// The width a column of the given width (in character units) takes on paper at 100 %, in points:
// its pixels at the default font (seven to a character, five more for the cell's margins),
// three quarters of a point each.
double columnpoints(double chars);

// The width of the paper of the legacy number (0 or an unknown number: A4) in points, across the
// page when landscape.
double paperwidth(int papersize, bool landscape);

// The size, in whole percent (100 at most: a fit never enlarges), at which columns of these
// widths (character units, left to right) fill the page width between the margins (inches).
int fitscale(const std::vector<double>& columns, int papersize, bool landscape, double leftmargin,
             double rightmargin);

} // namespace gildfern::sheet
