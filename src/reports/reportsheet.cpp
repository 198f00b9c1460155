/*
 * Turns a finished report grid into a worksheet and hands the workbook to the spreadsheet program.
 * The builder functions describe each kind of report as a plain sheetlayout value; fillreportsheet
 * reads it, walking down the sheet with one row counter while the groups say how many rows belong
 * together. No row is looked up by its content, so layout, groups and grid must describe the same
 * report.
 */
#include "reports/reportsheet.h"

#include "platform/cellnames.h"
#include "platform/sheetlayout.h"

#include <algorithm>

namespace gildfern::reports {

sheetlayout monthlysheet() {
    sheetlayout l;
    l.lastcol = 7;
    l.widths = {14, 20, 12, 12, 11, 13, 14};
    l.headings = {QStringLiteral("Group list"),     QStringLiteral("Sub list"),
                  QStringLiteral("Prev Mon"),       QStringLiteral("This Mon"),
                  QStringLiteral("Difference"),     QStringLiteral("This Mon budget"),
                  QStringLiteral("Next Mon budget")};
    l.leadrow = true;
    // The lead row's copy stops at "Difference"; the two budget columns stay blank in that row.
    l.leadlastcol = 5;
    l.incomemergeup = true;
    l.summaryrows = 4;
    return l;
}

sheetlayout customsheet(int startyear) {
    sheetlayout l;
    l.lastcol = 5;
    l.widths = {15, 24, 18, 18, 19};
    // The year is padded to four digits: 2024 gives "2024's sum", 95 gives "0095's sum".
    l.headings = {QStringLiteral("Group list"), QStringLiteral("Sub list"),
                  QStringLiteral("Customized report"),
                  QString::number(startyear).rightJustified(4, u'0') + QStringLiteral("'s sum"),
                  QStringLiteral("Total sum")};
    l.summaryrows = 3;
    return l;
}

sheetlayout dailysheet(int days) {
    sheetlayout l;
    // Two name columns, one per day and one more at the end: 31 days make 34, which is also the
    // number of widths pushed below.
    l.lastcol = days + 3;
    l.widths = {10, 14};
    for (int d = 0; d < days; ++d)
        l.widths.push_back(7.4);
    l.widths.push_back(10);
    l.fontsize = 8;
    l.titlesize = 14;
    l.headings = {QStringLiteral("Group list"), QStringLiteral("Sub list")};
    l.summaryrows = 6;
    l.shadedsummary = {1, 3, 6};
    l.left = 0.3;
    l.right = 0.2;
    l.top = 0.2;
    l.bottom = 0.3;
    l.footer = 0.18;
    l.orient = sheet::pagesetup::orientation::landscape;
    l.papersize = sheet::papera4;
    l.zoom = 50;
    return l;
}

sheetlayout yearlybudgetsheet() {
    sheetlayout l;
    l.lastcol = 15;
    l.widths = {14, 18};
    for (int m = 0; m < 12; ++m)
        l.widths.push_back(9);
    l.widths.push_back(11);
    l.headings = {QStringLiteral("Group list"), QStringLiteral("Sub list")};
    // Twelve empty entries hold the month places, so that "Total amount" lands on column 15 and
    // the month names come from the grid's header.
    for (int m = 0; m < 12; ++m)
        l.headings.append(QString());
    l.headings.append(QStringLiteral("Total amount"));
    l.leadrow = true;
    l.incomemergeup = true;
    l.summaryrows = 3;
    l.left = 0.3;
    l.right = 0.2;
    l.top = 0.2;
    l.bottom = 0.3;
    l.footer = 0.18;
    l.orient = sheet::pagesetup::orientation::landscape;
    l.papersize = sheet::papera4;
    l.zoom = 87;
    return l;
}

QString titlewithbook(const QString& caption, const QString& bookname) {
    return caption + QStringLiteral("   (Name:") + bookname + QStringLiteral(")");
}

void fillreportsheet(sheet::workbook& wb, const sheetlayout& l, const QString& title,
                     const std::vector<QStringList>& gridrows, const std::vector<group>& groups) {
    using namespace sheet;
    worksheet& ws = wb.activesheet();
    const int last = l.lastcol;
    // Has to come before the title's own size, which it would otherwise overwrite.
    ws.allcells().setfontsize(l.fontsize);
    for (std::size_t i = 0; i < l.widths.size(); ++i)
        ws.cell(1, int(i) + 1).setcolumnwidth(l.widths[i]);
    // A title wider than its merged cells runs past them onto pages without a figure: it is cut,
    // as on paper, keeping its first twelve characters at least, to the cells' widths as the
    // figures widen them.
    ws.settitle(1, 1, title);
    ws.cells(cellrange(1, 1, last, 1)).sethalign(halign::center).merge();
    ws.cell(1, 1).setfontsize(l.titlesize);
    ws.cell(1, 1).setrowheight(25);
    ws.cell(2, 1).setrowheight(12);
    const QStringList header = gridrows.empty() ? QStringList() : gridrows[0];
    for (int c = 1; c <= last; ++c) {
        // Heading index c - 1 but header index c: the grid's column 0 is not exported, so from
        // column 1 on sheet and grid columns share their numbers.
        QString h = c - 1 < l.headings.size() ? l.headings[c - 1] : QString();
        if (h.isEmpty() && c < header.size()) h = header[c];
        if (!h.isEmpty()) ws.setvalue(2, c, h);
    }

    // Grid row g lands on sheet row g + 2, typed in as shown; the figures past the sub list
    // are amounts, numbers in the money format.
    auto copy = [&](int r, int tocol) {
        // r is at least 3 here, so the subtraction stays positive; a row past the grid's end is
        // left blank.
        const std::size_t g = std::size_t(r - 2);
        if (g >= gridrows.size()) return;
        const QStringList& cells = gridrows[g];
        for (int c = 2; c <= tocol && c < cells.size(); ++c) {
            if (cells[c].isEmpty()) continue;
            if (c >= 3)
                ws.setamount(r, c, cells[c]);
            else
                ws.setvalue(r, c, cells[c]);
        }
    };
    auto shade = [&](int r1, int r2) { ws.cells(cellrange(2, r1, last, r2)).setinterior(15); };

    // r is the last sheet row used, at first the heading line. With a lead row and a first group
    // of three sub lists, the lead is row 3, the sub lists 4 to 6 and the "Sub-total" 7; the name
    // cell merges rows 3 to 7 if incomemergeup is set, else 4 to 7.
    int r = 2;
    if (l.leadrow) {
        r = 3;
        copy(r, l.leadlastcol ? l.leadlastcol : last);
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const int k = int(groups[i].subs.size());
        // layoutyearly gives a group without sub lists no rows, not even a "Sub-total"; counting
        // one here would shift everything below it.
        if (k == 0) continue;
        const int first = r + 1;
        for (int j = 0; j < k; ++j)
            copy(++r, last);
        ++r;
        shade(r, r);
        copy(r, last);
        if (!groups[i].name.isEmpty()) ws.setvalue(r, 1, groups[i].name);
        const int top = (i == 0 && l.leadrow && l.incomemergeup) ? first - 1 : first;
        if (top < r) ws.cells(cellrange(1, top, 1, r)).merge();
    }
    for (int j = 1; j <= l.summaryrows; ++j) {
        // Carries on from the last group's row, so summaryrows must match what the grid ends with:
        // three rows for the yearly grids.
        copy(++r, last);
        if (l.shadedsummary.empty() ||
            std::find(l.shadedsummary.begin(), l.shadedsummary.end(), j) != l.shadedsummary.end())
            shade(r, r);
    }

    // Drawn last because r now marks the bottom row; starting at row 2 keeps the title out of the
    // frame.
    range frame = ws.cells(cellrange(1, 2, last, r));
    frame.setborders(edge::diagonaldown | edge::diagonalup, line::none);
    frame.setborders(edge::grid, line::hair);
    pagesetup& p = ws.page();
    p.leftmargin = l.left;
    p.rightmargin = l.right;
    p.topmargin = l.top;
    p.bottommargin = l.bottom;
    if (l.footer) p.footermargin = *l.footer;
    p.orient = l.orient;
    p.papersize = l.papersize;
    p.zoom = l.zoom;
    // A sheet printed over several pages across or down keeps the names of its rows (the group
    // and the sub list) and its heading line on every page: no figure without its names.
    p.titlecolumns = {1, 2};
    p.titlerows = {2, 2};
}

bool exportreport(const sheetlayout& l, const QString& title, const std::vector<QStringList>& gridrows,
                  const std::vector<group>& groups) {
    sheet::workbook wb(title);
    fillreportsheet(wb, l, title, gridrows, groups);
    return sheet::showlist(wb, sheet::excelsaved);
}

} // namespace gildfern::reports
