#include "search/searchout.h"

#include "platform/cellnames.h"
#include "platform/msgbox.h"

#include <algorithm>

namespace gildfern::search {

const std::vector<int> printstops{2, 10, 25, 55, 70, 85};
const QString nothingtoprint = QStringLiteral("There is no data to print!");
const QString excelsaved = QStringLiteral("Please save your Excel file first, then press OK!");
const QString exporttitle = QStringLiteral("Search result");

namespace {

constexpr int ncols = 6;

const std::vector<QString>& titles() {
    static const std::vector<QString> t{QStringLiteral("Num"),     QStringLiteral("Date"),
                                        QStringLiteral("Item"),    QStringLiteral("Income"),
                                        QStringLiteral("Expense"), QStringLiteral("Sub List")};
    return t;
}

} // namespace

printdoc printdocument(const QString& heading, const std::vector<QStringList>& rows) {
    printdoc doc;
    doc.title = exporttitle;
    doc.empty(2).text(2, heading).empty();
    doc.line(printstops, titles()).rule(printrulelength);
    for (const QStringList& r : rows)
        doc.line(printstops, std::vector<QString>(r.begin(), r.end()));
    doc.rule(printrulelength);
    return doc;
}

void fillsearchexcel(sheet::workbook& wb, const std::vector<QStringList>& rows) {
    using namespace sheet;
    worksheet& ws = wb.activesheet();
    ws.allcells().setfontsize(9);
    const double widths[ncols] = {5, 14, 25, 13, 13, 23};
    for (int c = 1; c <= ncols; ++c)
        ws.cell(1, c).setcolumnwidth(widths[c - 1]);

    ws.settext(1, 1, exporttitle);
    ws.cells(cellrange(1, 1, ncols, 1)).sethalign(halign::center).merge();
    ws.cell(1, 1).setfontsize(16);

    // Typed in as the grid shows them: a leading "'" keeps the date and the sub-list name as
    // text, the amounts become numbers the way typed input does.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < ncols; ++c) {
            const QString text = c < rows[r].size() ? rows[r][c] : QString();
            const bool textmark = c == 1 || c == 5;
            ws.setvalue(int(r) + 2, c + 1, textmark ? QStringLiteral("'") + text : text);
        }

    const int lastrow = int(rows.size()) + 1;
    ws.cells(cellrange(1, 2, ncols, std::max(lastrow, 2)))
        .setborders(edge::diagonaldown | edge::diagonalup, line::none)
        .setborders(edge::grid, line::hair);

    pagesetup& page = ws.page();
    page.leftmargin = 0.55;
    page.rightmargin = 0.33;
    page.topmargin = 0.5;
    page.bottommargin = 0.49;
}

bool make_search_excel(const std::vector<QStringList>& rows) {
    sheet::workbook wb(exporttitle);
    fillsearchexcel(wb, rows);
    QString error;
    if (!sheet::show(wb, &error)) {
        if (error.isEmpty()) error = wb.failure();
        msgbox::ok(QStringLiteral("The Excel file could not be opened: ") + error);
        return false;
    }
    msgbox::ok(excelsaved);
    return true;
}

} // namespace gildfern::search
