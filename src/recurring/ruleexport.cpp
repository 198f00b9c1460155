#include "recurring/ruleexport.h"

#include "ledger/ledgerexport.h"
#include "platform/cellnames.h"
#include "platform/msgbox.h"

namespace gildfern::recurring {

const QString rulelisttitle = QStringLiteral("Pre registered Inc/Exp List");

void fillautoexcel(sheet::workbook& wb, const QString& title, const std::vector<QStringList>& gridrows) {
    using namespace sheet;
    constexpr int ncols = 9;
    worksheet& ws = wb.activesheet();
    ws.allcells().setfontsize(9);
    const double widths[ncols] = {4, 9, 16, 11, 11, 10, 10, 10, 14};
    for (int c = 1; c <= ncols; ++c)
        ws.cell(1, c).setcolumnwidth(widths[c - 1]);

    ws.settext(1, 1, title);
    ws.cells(cellrange(1, 1, ncols, 1)).sethalign(halign::center).merge();
    ws.cell(1, 1).setfontsize(16);

    // Typed in as the grid shows them; a leading "'" keeps the start and end dates as text.
    const int nrows = int(gridrows.size());
    for (int r = 0; r < nrows; ++r)
        for (int c = 0; c < ncols && c < gridrows[r].size(); ++c) {
            const QString& t = gridrows[r][c];
            if (t.isEmpty()) continue;
            const bool textmark = c == 6 || c == 7;
            ws.setvalue(r + 2, c + 1, textmark ? QStringLiteral("'") + t : t);
        }

    ws.cells(cellrange(1, 2, ncols, nrows + 1))
        .setborders(edge::diagonaldown | edge::diagonalup, line::none)
        .setborders(edge::grid, line::hair);

    pagesetup& page = ws.page();
    page.leftmargin = 0.33;
    page.rightmargin = 0.33;
    page.topmargin = 0.5;
    page.bottommargin = 0.49;
}

bool make_auto_excel(const QString& title, const std::vector<QStringList>& gridrows) {
    sheet::workbook wb(title);
    fillautoexcel(wb, title, gridrows);
    QString error;
    if (!sheet::show(wb, &error)) {
        if (error.isEmpty()) error = wb.failure();
        msgbox::ok(QStringLiteral("The Excel file could not be opened: ") + error);
        return false;
    }
    msgbox::ok(ledger::excelsaved);
    return true;
}

} // namespace gildfern::recurring
