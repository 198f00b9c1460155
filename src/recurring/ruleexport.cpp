#include "recurring/ruleexport.h"

#include "platform/sheetlayout.h"

namespace gildfern::recurring {

const QString rulelisttitle = QStringLiteral("Pre registered Inc/Exp List");

void fillautoexcel(sheet::workbook& wb, const QString& title, const std::vector<QStringList>& gridrows) {
    using namespace sheet;
    constexpr int ncols = 9;
    worksheet& ws = wb.activesheet();
    titledlist(ws, title, {4, 9, 16, 11, 11, 10, 10, 10, 14});

    // Typed in as the grid shows them; a leading "'" keeps the start and end dates as text; the
    // income and expense are amounts in the money format.
    const int nrows = int(gridrows.size());
    for (int r = 0; r < nrows; ++r)
        for (int c = 0; c < ncols && c < gridrows[r].size(); ++c) {
            const QString& t = gridrows[r][c];
            if (t.isEmpty()) continue;
            const bool textmark = c == 6 || c == 7;
            if (c == 3 || c == 4)
                ws.setamount(r + 2, c + 1, t);
            else
                ws.setvalue(r + 2, c + 1, textmark ? QStringLiteral("'") + t : t);
        }

    framelist(ws, ncols, nrows + 1, 0.33, 3);
}

bool make_auto_excel(const QString& title, const std::vector<QStringList>& gridrows) {
    sheet::workbook wb(title);
    fillautoexcel(wb, title, gridrows);
    return sheet::showlist(wb, sheet::excelsaved);
}

} // namespace gildfern::recurring
