/*
 * Lays out the grid texts of the card windows as spreadsheet lists. Each fill function writes the
 * title and column widths, types in the grid and then sets frame and page; the matching make
 * function creates the workbook, has it filled and passes it to sheet::showlist, whose result it
 * returns.
 */
#include "assets/cardexport.h"

#include "platform/sheetlayout.h"

#include <algorithm>

namespace gildfern::assets {

namespace {

// Types the first ncols columns of the grid in from sheet row 2; the sheet columns in textcols
// get a leading "'" so that they stay text, those in amountcols are amounts in the money format.
void typegrid(sheet::worksheet& ws, int ncols, const gridtexts& grid, std::initializer_list<int> textcols,
              std::initializer_list<int> amountcols) {
    const auto among = [](std::initializer_list<int> cols, int c) {
        return std::find(cols.begin(), cols.end(), c) != cols.end();
    };
    // Sheet row 1 is left to the title, so grid row 0 with the column titles lands on row 2. Cells
    // beyond ncols are dropped, and a grid row shorter than that is typed as far as it goes.
    for (int r = 0; r < int(grid.size()); ++r)
        for (int c = 0; c < ncols && c < grid[size_t(r)].size(); ++c) {
            const QString& t = grid[size_t(r)][c];
            // The column lists count from 1, the grid from 0. Text columns are tested first, so
            // their empty cells still get the apostrophe, while other empty cells are skipped.
            if (among(textcols, c + 1))
                ws.setvalue(r + 2, c + 1, QStringLiteral("'") + t);
            else if (t.isEmpty())
                continue;
            else if (among(amountcols, c + 1))
                ws.setamount(r + 2, c + 1, t);
            else
                ws.setvalue(r + 2, c + 1, t);
        }
}

// Hairlines around A2 to the last row, margins left 0.3, right 0.2, top 0.2, bottom 0.3,
// footer 0.18, A4.
void frame(sheet::worksheet& ws, int ncols, int rows, bool landscape) {
    // The grid starts on row 2, so its last row is rows + 1: five grid rows fill rows 2 to 6.
    sheet::framelist(ws, ncols, rows + 1, 0.3, 3);
    sheet::pagesetup& p = ws.page();
    p.rightmargin = 0.2;
    p.topmargin = 0.2;
    p.bottommargin = 0.3;
    p.footermargin = 0.18;
    if (landscape) p.orient = sheet::pagesetup::orientation::landscape;
    p.papersize = sheet::papera4;
}

} // namespace

// gridrows includes the titles and the total row, so a single quota gives 3 and the title
// "Transaction num", two quotas give 4 and "Quota num".
QString quotaexceltitle(int gridrows, const QString& num, const QString& card) {
    return (gridrows >= 4 ? QStringLiteral("Quota num ") : QStringLiteral("Transaction num ")) + num +
           QStringLiteral(" [Name:") + card + QLatin1Char(']');
}

void fillquotaexcel(sheet::workbook& wb, const QString& title, const gridtexts& grid) {
    sheet::worksheet& ws = wb.activesheet();
    sheet::titledlist(ws, title, {4, 13, 12, 13, 13, 13, 18, 9});
    // Column numbers follow quotagridformat: 3 is the settling date, 4 to 7 are the amounts.
    typegrid(ws, 8, grid, {3}, {4, 5, 6, 7});
    frame(ws, 8, int(grid.size()), false);
}

bool make_quota_excel(const QString& title, const gridtexts& grid) {
    sheet::workbook wb(title);
    fillquotaexcel(wb, title, grid);
    return sheet::showlist(wb, sheet::excelsaved);
}

void fillcardexcel(sheet::workbook& wb, const QString& title, const gridtexts& grid) {
    sheet::worksheet& ws = wb.activesheet();
    sheet::titledlist(ws, title, {3, 8, 20, 13, 13, 12, 9, 9, 9, 10, 8, 19});
    // Column 12, the amount after settlement, is the last one typed; the memo in column 13 of the
    // grid is cut off by the 12.
    typegrid(ws, 12, grid, {2, 9}, {4, 5, 6, 7, 12});
    frame(ws, 12, int(grid.size()), true);
}

bool make_card_excel(const QString& title, const gridtexts& grid) {
    sheet::workbook wb(title);
    fillcardexcel(wb, title, grid);
    return sheet::showlist(wb, sheet::excelsaved);
}

void fillsettleexcel(sheet::workbook& wb, const gridtexts& grid) {
    sheet::worksheet& ws = wb.activesheet();
    sheet::titledlist(ws, QStringLiteral("To be settled list"),
                      {3, 8, 20, 13, 13, 11, 11, 10, 15, 7, 12, 10});
    // Kept as text, a code such as 01 does not turn into the number 1.
    typegrid(ws, 12, grid, {2, 10, 12}, {4, 5, 6});
    frame(ws, 12, int(grid.size()), true);
}

bool make_settle_excel(const gridtexts& grid) {
    sheet::workbook wb(QStringLiteral("To be settled list"));
    fillsettleexcel(wb, grid);
    return sheet::showlist(wb, sheet::excelsaved);
}

} // namespace gildfern::assets
