#include "ledger/ledgerexport.h"

#include "platform/dates.h"
#include "platform/sheetlayout.h"

namespace gildfern::ledger {

QString exporttitle(const QDate& from) {
    return QStringLiteral("Income/Expense detail (") + dates::ymd(from) + QStringLiteral(" ~ )");
}

void filljangbuexcel(sheet::workbook& wb, const std::vector<row>& rows, const QDate& from,
                     const QString& moneyformat) {
    using namespace sheet;
    constexpr int ncols = 7;
    worksheet& ws = wb.activesheet();
    titledlist(ws, exporttitle(from), {4, 9, 22, 12, 12, 12, 22});

    // The cells are typed in as the grid shows them; a leading "'" keeps the date and the
    // sub-list name as text; the income, expense and balance are amounts in the money format.
    const auto put = [&](int sheetrow, const QStringList& cells) {
        for (int c = 0; c < ncols && c < cells.size(); ++c) {
            const bool textmark = c == 1 || c == 6;
            if (c >= 3 && c <= 5)
                ws.setamount(sheetrow, c + 1, cells[c]);
            else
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
    framelist(ws, ncols, gridrows + 1, 0.55, 3);
}

bool make_jangbu_excel(const std::vector<row>& rows, const QDate& from, const QString& moneyformat) {
    if (rows.empty()) return false;
    sheet::workbook wb(exporttitle(from));
    filljangbuexcel(wb, rows, from, moneyformat);
    return sheet::showlist(wb, sheet::excelsaved);
}

} // namespace gildfern::ledger
