/*
 * Turns the search grid's texts into a print document or a filled workbook. The printout adds the
 * title row itself, so its caller passes only the rows below the titles, while the export expects
 * the titles as rows[0]. Columns are known by position, 0 to 5, in the stops, the titles and the
 * cell rules alike, so moving one means changing all of them.
 */
#include "search/searchout.h"

#include "platform/sheetlayout.h"

#include <algorithm>

namespace gildfern::search {

// The header's extern declarations give these constants external linkage; const alone would keep
// them local here.
const std::vector<int> printstops{2, 10, 25, 55, 70, 85};
const QString nothingtoprint = QStringLiteral("There is no data to print!");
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
    // Income and Expense are figures.
    std::vector<printdoc::tablecolumn> columns;
    for (std::size_t i = 0; i < printstops.size(); ++i)
        columns.push_back({printstops[i], i == 3 || i == 4});
    doc.table(std::move(columns)).row(titles()).rule(printrulelength).heading();
    for (const QStringList& r : rows)
        doc.row(std::vector<QString>(r.begin(), r.end()));
    doc.rule(printrulelength);
    return doc;
}

void fillsearchexcel(sheet::workbook& wb, const std::vector<QStringList>& rows) {
    using namespace sheet;
    worksheet& ws = wb.activesheet();
    titledlist(ws, exporttitle, {5, 14, 25, 13, 13, 23});

    // Typed in as the grid shows them: a leading "'" keeps the date and the sub-list name as
    // text; the income and expense are amounts in the money format.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < ncols; ++c) {
            // A row with fewer than six texts fills its remaining cells with empty text instead of
            // reading past its end.
            const QString text = c < rows[r].size() ? rows[r][c] : QString();
            const bool textmark = c == 1 || c == 5;
            if (c == 3 || c == 4)
                ws.setamount(int(r) + 2, c + 1, text);
            else
                ws.setvalue(int(r) + 2, c + 1, textmark ? QStringLiteral("'") + text : text);
        }

    // Three grid rows, titles included, fill sheet rows 2 to 4, so lastrow is 4; with no rows it
    // is 1, and the max below still passes row 2.
    const int lastrow = int(rows.size()) + 1;
    framelist(ws, ncols, std::max(lastrow, 2), 0.55, 3);
}

bool make_search_excel(const std::vector<QStringList>& rows) {
    sheet::workbook wb(exporttitle);
    fillsearchexcel(wb, rows);
    return sheet::showlist(wb, sheet::excelsaved);
}

} // namespace gildfern::search
