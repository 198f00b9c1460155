#include "ledger/ledgerexport.h"

#include "platform/cellnames.h"
#include "platform/dates.h"
#include "platform/msgbox.h"

namespace gildfern::ledger {

const QString excelsaved = QStringLiteral("Please save your Excel file first, then press OK!");

QString exporttitle(const QDate& from) {
    return QStringLiteral("Income/Expense detail (") + dates::ymd(from) + QStringLiteral(" ~ )");
}

void filljangbuexcel(sheet::workbook& wb, const std::vector<row>& rows, const QDate& from,
                     const QString& moneyformat) {
    using namespace sheet;
    constexpr int ncols = 7;
    worksheet& ws = wb.activesheet();
    ws.allcells().setfontsize(9);
    const double widths[ncols] = {4, 9, 22, 12, 12, 12, 22};
    for (int c = 1; c <= ncols; ++c)
        ws.cell(1, c).setcolumnwidth(widths[c - 1]);

    ws.settext(1, 1, exporttitle(from));
    ws.cells(cellrange(1, 1, ncols, 1)).sethalign(halign::center).merge();
    ws.cell(1, 1).setfontsize(16);

    // The cells are typed in as the grid shows them; a leading "'" keeps the date and the
    // sub-list name as text, the amounts are read as numbers the way typed input is.
    const auto put = [&](int sheetrow, const QStringList& cells) {
        for (int c = 0; c < ncols && c < cells.size(); ++c) {
            const bool textmark = c == 1 || c == 6;
            ws.setvalue(sheetrow, c + 1, textmark ? QStringLiteral("'") + cells[c] : cells[c]);
        }
    };
    put(2, {QStringLiteral("Num"), QStringLiteral("Date"), QStringLiteral("Item"), QStringLiteral("Income"),
            QStringLiteral("Expense"), QStringLiteral("Balance"), QStringLiteral("Sub List")});
    int num = 0;
    for (const row& r : rows) {
        ++num;
        put(num + 2, celltexts(r, num, moneyformat));
    }

    const int gridrows = int(rows.size()) + 1; // the titles and the entries
    ws.cells(cellrange(1, 2, ncols, gridrows + 1))
        .setborders(edge::diagonaldown | edge::diagonalup, line::none)
        .setborders(edge::grid, line::hair);

    pagesetup& page = ws.page();
    page.leftmargin = 0.55;
    page.rightmargin = 0.33;
    page.topmargin = 0.5;
    page.bottommargin = 0.49;
}

bool make_jangbu_excel(const std::vector<row>& rows, const QDate& from, const QString& moneyformat) {
    if (rows.empty()) return false;
    sheet::workbook wb(exporttitle(from));
    filljangbuexcel(wb, rows, from, moneyformat);
    QString error;
    if (!sheet::show(wb, &error)) {
        if (error.isEmpty()) error = wb.failure();
        msgbox::ok(QStringLiteral("The Excel file could not be opened: ") + error);
        return false;
    }
    msgbox::ok(excelsaved);
    return true;
}

} // namespace gildfern::ledger
