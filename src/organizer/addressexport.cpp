#include "organizer/addressexport.h"

#include "platform/cellnames.h"
#include "platform/colfit.h"
#include "platform/sheetlayout.h"

namespace gildfern::organizer {

const QString addresslisttitle = QStringLiteral("Address list");

namespace {

constexpr int ncols = 11;
constexpr int firstphone = 2, lastphone = 5; // Cell Phone, Phone 1, Phone 2, Fax

QString cellat(const QStringList& row, int c) {
    return c < row.size() ? row[c] : QString();
}

} // namespace

void filladdressexcel(sheet::workbook& wb, const std::vector<QStringList>& gridrows) {
    using namespace sheet;
    worksheet& ws = wb.activesheet();
    titledlist(ws, addresslisttitle, {4, 16, 9, 9, 9, 10, 13, 11, 25, 8, 19});

    const int nrows = int(gridrows.size());
    for (int r = 0; r < nrows; ++r)
        for (int c = 0; c < ncols; ++c) {
            const QString t = cellat(gridrows[r], c);
            // The name and the fax number stay text; the rest is taken as typed input.
            const bool textmark = c == 1 || c == 5;
            if (textmark)
                ws.setvalue(r + 2, c + 1, QStringLiteral("'") + t);
            else if (!t.isEmpty())
                ws.setvalue(r + 2, c + 1, t);
            // A phone number cut, or run into the next, reads as another number: the phone
            // columns are written as wide as their widest number (row 0 is the grid's header).
            if (r > 0 && c >= firstphone && c <= lastphone && colfit::isnumber(t)) ws.keepwhole(r + 2, c + 1);
        }

    ws.cells(QStringLiteral("A2:") + makecell(ncols, nrows + 1))
        .setborders(edge::diagonaldown | edge::diagonalup, line::none)
        .setborders(edge::grid, line::hair);

    pagesetup& page = ws.page();
    page.leftmargin = 0.3;
    page.rightmargin = 0.2;
    page.topmargin = 0.2;
    page.bottommargin = 0.3;
    page.footermargin = 0.18;
    page.orient = pagesetup::orientation::landscape;
    page.papersize = papera4;
    // Every page carries the number and the name of its rows, and the list's titles.
    page.titlecolumns = {1, 2};
    page.titlerows = {2, 2};
}

void filllabelexcel(sheet::workbook& wb, const std::vector<QStringList>& gridrows) {
    using namespace sheet;
    worksheet& ws = wb.activesheet();
    ws.allcells().setfontsize(10);
    ws.cell(1, 1).setcolumnwidth(41.5);
    ws.cell(1, 2).setcolumnwidth(1.5);
    ws.cell(1, 3).setcolumnwidth(41.5);

    // Row 0 of the grid is its header; the addresses run left to right, then downwards.
    const int naddresses = int(gridrows.size()) - 1;
    for (int i = 1; i <= naddresses; ++i) {
        const QStringList& row = gridrows[i];
        const int col = i % 2 == 1 ? 1 : 3;
        const int k = i % 2 == 1 ? (i + 1) / 2 : i / 2;
        const int b = 5 * (k - 1);
        ws.cell(b + 1, col).setrowheight(24.75);
        ws.setvalue(b + 2, col, QStringLiteral("'") + cellat(row, 8));
        ws.cell(b + 2, col).setrowheight(15);
        ws.setvalue(b + 3, col, QStringLiteral("'") + cellat(row, 1));
        ws.cells(makecell(col, b + 3)).sethalign(halign::center);
        ws.cell(b + 3, col).setrowheight(15);
        ws.setvalue(b + 4, col, QStringLiteral("'") + cellat(row, 9));
        ws.cells(makecell(col, b + 4)).sethalign(halign::center);
        ws.cell(b + 4, col).setrowheight(15);
        ws.cell(b + 5, col).setrowheight(24.75);
    }

    pagesetup& page = ws.page();
    page.leftmargin = 0.18;
    page.rightmargin = 0.2;
    page.topmargin = 0.54;
    page.bottommargin = 0.3;
    page.footermargin = 0.18;
    page.papersize = papera4;
}

bool make_address_excel(const std::vector<QStringList>& gridrows) {
    sheet::workbook wb(addresslisttitle);
    filladdressexcel(wb, gridrows);
    return sheet::showlist(wb, sheet::excelsaved);
}

bool make_label_excel(const std::vector<QStringList>& gridrows) {
    sheet::workbook wb(QStringLiteral("Address labels"));
    filllabelexcel(wb, gridrows);
    return sheet::showlist(wb, sheet::excelsaved);
}

} // namespace gildfern::organizer
