#include "platform/sheetlayout.h"

#include "platform/cellnames.h"
#include "platform/sheetsave.h"

namespace gildfern::sheet {

const QString excelsaved = QStringLiteral("Please save your Excel file first, then press OK!");

void titledlist(worksheet& ws, const QString& title, std::initializer_list<double> widths) {
    const int ncols = int(widths.size());
    ws.allcells().setfontsize(9);
    int c = 1;
    for (double w : widths)
        ws.cell(1, c++).setcolumnwidth(w);

    // Cut to the merged cells as the file has them, as on paper: a longer title would print on
    // pages of its own.
    ws.settitle(1, 1, title);
    ws.cells(cellrange(1, 1, ncols, 1)).sethalign(halign::center).merge();
    ws.cell(1, 1).setfontsize(16);
}

void framelist(worksheet& ws, int ncols, int lastrow, double leftmargin, int keycols) {
    ws.cells(cellrange(1, 2, ncols, lastrow))
        .setborders(edge::diagonaldown | edge::diagonalup, line::none)
        .setborders(edge::grid, line::hair);

    pagesetup& page = ws.page();
    page.leftmargin = leftmargin;
    page.rightmargin = 0.33;
    page.topmargin = 0.5;
    page.bottommargin = 0.49;
    page.titlecolumns = {1, keycols};
    page.titlerows = {2, 2};
}

bool showlist(workbook& wb, const QString& savedmessage) {
    return deliver(wb, savedmessage) != delivery::failed;
}

} // namespace gildfern::sheet
