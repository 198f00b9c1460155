/*
 * Lays grid texts out on a workbook's active sheet for three exports. Each make function creates
 * the workbook, has the matching fill function type it in, and returns what sheet::showlist
 * reports. The two simple lists put the title first, then the grid from sheet row 2 through
 * typegrid, then the frame, whose last row follows from the grid's size. The overview stacks five
 * grids with a running row number and puts the totals below them.
 */
#include "assets/assetexport.h"

#include "platform/cellnames.h"
#include "platform/sheetlayout.h"

#include <algorithm>

namespace gildfern::assets {

namespace {

// Types the grid in from sheet row `top` on; the columns in `textcols` (1-based sheet columns)
// get a leading "'" so that they stay text, those in `amountcols` are amounts in the money
// format.
void typegrid(sheet::worksheet& ws, int top, int ncols, const gridtexts& grid,
              std::initializer_list<int> textcols, std::initializer_list<int> amountcols) {
    // Takes sheet columns, which count from 1, so the loop below passes c + 1 for grid column c.
    const auto among = [](std::initializer_list<int> cols, int c) {
        return std::find(cols.begin(), cols.end(), c) != cols.end();
    };
    // A row shorter than ncols ends early, and cells beyond ncols are ignored. Grid row 0 goes the
    // same way as the others, so the column titles of amount columns also reach setamount.
    for (int r = 0; r < int(grid.size()); ++r)
        for (int c = 0; c < ncols && c < grid[r].size(); ++c) {
            const QString& t = grid[r][c];
            // The text columns are tested first: an empty text there still writes a lone "'",
            // while an empty cell in another column is left untouched.
            if (among(textcols, c + 1))
                ws.setvalue(top + r, c + 1, QStringLiteral("'") + t);
            else if (t.isEmpty())
                continue;
            else if (among(amountcols, c + 1))
                ws.setamount(top + r, c + 1, t);
            else
                ws.setvalue(top + r, c + 1, t);
        }
}

} // namespace

void fillregisterexcel(sheet::workbook& wb, const QString& title, const gridtexts& grid) {
    sheet::worksheet& ws = wb.activesheet();
    sheet::titledlist(ws, title, {4, 9, 22, 12, 12, 12, 22});
    typegrid(ws, 2, 7, grid, {2, 7}, {4, 5, 6});
    // The sheet title takes row 1, so the last row is the grid's size plus one: a grid of 10 rows,
    // its titles included, fills sheet rows 2 to 11.
    sheet::framelist(ws, 7, int(grid.size()) + 1, 0.55, 3);
}

bool make_asset_excel(const QString& title, const gridtexts& grid) {
    sheet::workbook wb(title);
    fillregisterexcel(wb, title, grid);
    return sheet::showlist(wb, sheet::excelsaved);
}

void fillbanksearchexcel(sheet::workbook& wb, const gridtexts& grid) {
    sheet::worksheet& ws = wb.activesheet();
    sheet::titledlist(ws, QStringLiteral("Search result"), {4, 8, 23, 9, 9, 25});
    typegrid(ws, 2, 6, grid, {2, 6}, {4, 5});
    sheet::framelist(ws, 6, int(grid.size()) + 1, 0.4, 3);
    // Set last, so that these two values stand whatever the layout calls before them put there.
    ws.page().rightmargin = 0.3;
    ws.page().footermargin = 0.18;
}

bool make_banksearch_excel(const gridtexts& grid) {
    sheet::workbook wb(QStringLiteral("Search result"));
    fillbanksearchexcel(wb, grid);
    return sheet::showlist(wb, sheet::excelsaved);
}

void filloverviewexcel(sheet::workbook& wb, const QDate& today, const std::array<gridtexts, 5>& lists,
                       const std::array<QString, 10>& b) {
    using namespace sheet;
    worksheet& ws = wb.activesheet();
    titledlist(ws,
               QStringLiteral("Current asset list   Date:") + today.toString(QStringLiteral("yyyy-MM-dd")),
               {4, 18, 18, 18, 18, 18, 18, 22});
    // titles, textcol, amountcols and lists are all read with the same k, so a list that moves
    // must move in all four.
    static const char* const titles[5] = {"Bank accounts", "Card/Check accounts", "Stock accounts",
                                          "Insurance accounts", "Real-Estate/Others accounts"};
    static const int textcol[5] = {0, 5, 7, 5, 7}; // sheet column kept as text, 0 none
    // The amounts of each list: balance; to settle and after; price and rating; paid; rating
    // and loan.
    static const std::initializer_list<int> amountcols[5] = {{6}, {6, 7}, {5, 6}, {6}, {5, 6}};
    // The row above the next list's title. With base 2 and a grid of 3 rows, the title is on row 3
    // and the grid on rows 4 to 6; base then becomes 7, which stays blank, and the next title is
    // on row 8.
    int base = 2;
    for (int k = 0; k < 5; ++k) {
        const gridtexts& g = lists[size_t(k)];
        const int rows = int(g.size());
        ws.settext(base + 1, 1, QString::fromLatin1(titles[k]));
        ws.cells(cellrange(1, base + 1, 8, base + 1)).sethalign(halign::center).merge();
        ws.cell(base + 1, 1).setfontsize(11);
        if (textcol[k] > 0)
            typegrid(ws, base + 2, 8, g, {textcol[k]}, amountcols[k]);
        else
            typegrid(ws, base + 2, 8, g, {}, amountcols[k]);
        // Covers the grid without its merged title. Each list must bring at least its row of
        // column titles; with just that one, the range is the single row base + 2.
        range body = ws.cells(cellrange(1, base + 2, 8, base + 1 + rows));
        body.setborders(edge::diagonaldown | edge::diagonalup, line::none);
        // A single row has no horizontal lines inside it, so only its outline and the lines
        // between columns are drawn.
        body.setborders(rows > 1 ? edge::grid : edge::outline | edge::insidevertical, line::hair);
        base += rows + 2;
    }
    // The order of b is fixed: 0 to 3 are the parts of the assets, 4 to 6 those of the
    // liabilities, 7 to 9 the three totals. The texts are joined as given; nothing is added up
    // here.
    const QString lines[3] = {
        QStringLiteral("Total assets:") + b[7] + QStringLiteral("     Deposit:") + b[0] +
            QStringLiteral("     Stock:") + b[1] + QStringLiteral("     Real-Estate:") + b[2] +
            QStringLiteral("     Others:") + b[3],
        QStringLiteral("Total liabilities:") + b[8] + QStringLiteral("     Loan:") + b[4] +
            QStringLiteral("     Card/Check:") + b[5] + QStringLiteral("     Others:") + b[6],
        QStringLiteral("Total nominal assets:") + b[9],
    };
    for (int i = 0; i < 3; ++i) {
        // After the loop base is the blank row under the last list, so the totals take the three
        // rows after it.
        const int row = base + 1 + i;
        ws.settext(row, 1, lines[i]);
        ws.cells(cellrange(1, row, 8, row)).sethalign(halign::left).merge();
        ws.cell(row, 1).setfontsize(11);
    }
    pagesetup& p = ws.page();
    p.leftmargin = 0.4;
    p.rightmargin = 0.2;
    p.topmargin = 0.2;
    p.bottommargin = 0.3;
    p.footermargin = 0.18;
    p.orient = pagesetup::orientation::landscape;
    p.papersize = papera4;
    // The lists have titles of their own; a page across carries each row's number and name.
    p.titlecolumns = {1, 2};
}

bool make_overview_excel(const QDate& today, const std::array<gridtexts, 5>& lists,
                         const std::array<QString, 10>& boxes) {
    sheet::workbook wb(QStringLiteral("Current asset list"));
    filloverviewexcel(wb, today, lists, boxes);
    return sheet::showlist(wb, sheet::excelsaved);
}

} // namespace gildfern::assets
