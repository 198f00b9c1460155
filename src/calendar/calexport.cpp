/*
 * Lays out the month page or the celebration list in a workbook and passes it to showlist. Each
 * make function creates the workbook, lets its fill function write the active sheet and then shows
 * the result. The fill functions touch only the workbook they are given, so a sheet can be built
 * without being shown.
 */
#include "calendar/calexport.h"

#include "platform/lineends.h"
#include "platform/sheetlayout.h"

#include <QLocale>

namespace gildfern::calendar {

using namespace sheet;

QString calendartitle(const QDate& shown) {
    // The year is padded to four digits, so 987 gives "0987".
    return QStringLiteral("%1 %2 Calendar")
        .arg(shown.year(), 4, 10, QLatin1Char('0'))
        .arg(QLocale::system().monthName(shown.month(), QLocale::ShortFormat));
}

void fillcalendarexcel(workbook& wb, const QString& title, const std::array<QString, 42>& cells) {
    worksheet& ws = wb.activesheet();
    // Comes before the title's own size: set later, it would bring the title back from 20 to 9.
    ws.allcells().setfontsize(9);
    ws.cells(QStringLiteral("A1:G1")).setcolumnwidth(17.4);
    ws.cell(1, 1).setrowheight(27.75);
    ws.cell(2, 1).setrowheight(16.5);
    ws.cells(QStringLiteral("A3:A8")).setrowheight(77.25);
    // Cells that hold line breaks show them, as the spreadsheet does when such text is typed in.
    ws.cells(QStringLiteral("A3:G8")).sethalign(halign::left).setvalign(valign::top).setwrap(true);

    ws.settext(1, 1, title);
    ws.cell(1, 1).setfontsize(20);
    ws.cells(QStringLiteral("A1:G1")).sethalign(halign::center).merge();

    static const char* const days[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    for (int c = 1; c <= 7; ++c)
        ws.settext(2, c, QString::fromLatin1(days[c - 1]));
    ws.cells(QStringLiteral("A2:G2")).sethalign(halign::center);

    for (int i = 0; i < 42; ++i) {
        const QString t = lineends::boxed(cells[i]);
        // Kept whole as text: the day number with its line breaks and blanks is not a number.
        ws.settext(3 + i / 7, 1 + i % 7, t);
    }

    // Starts at row 2, which leaves the merged title without a frame.
    ws.cells(QStringLiteral("A2:G8"))
        .setborders(edge::diagonaldown | edge::diagonalup, line::none)
        .setborders(edge::grid, line::hair);

    pagesetup& page = ws.page();
    page.leftmargin = 0.63;
    page.rightmargin = 0.5;
    page.topmargin = 0.5;
    page.bottommargin = 0.4;
    page.orient = pagesetup::orientation::landscape;
}

bool make_calendar_excel(const QString& title, const std::array<QString, 42>& cells) {
    workbook wb(title);
    fillcalendarexcel(wb, title, cells);
    return showlist(wb, sheet::excelsaved);
}

const QString celebrationlisttitle = QStringLiteral("Celebration day list");

void fillmemdayexcel(workbook& wb, const std::vector<QStringList>& gridrows) {
    constexpr int ncols = 5;
    worksheet& ws = wb.activesheet();
    titledlist(ws, celebrationlisttitle, {5, 25, 16, 16, 16});
    const int nrows = int(gridrows.size());
    // Grid row 0 holds the headings and goes to sheet row 2, below the title. A short row leaves
    // its remaining cells blank, and cells past the fifth are not written.
    for (int r = 0; r < nrows; ++r)
        for (int c = 0; c < ncols && c < gridrows[r].size(); ++c) {
            const QString& t = gridrows[r][c];
            // Without this, an empty Date or Year would be written as a lone apostrophe.
            if (t.isEmpty()) continue;
            // The Date and Year columns stay text ("0105" would lose its zero).
            ws.setvalue(r + 2, c + 1, (c == 2 || c == 3) ? QStringLiteral("'") + t : t);
        }
    // nrows + 1 is the last row filled: three grid rows take up sheet rows 2 to 4.
    framelist(ws, ncols, nrows + 1, 0.33, 2);
}

bool make_memday_excel(const std::vector<QStringList>& gridrows) {
    workbook wb(celebrationlisttitle);
    fillmemdayexcel(wb, gridrows);
    return showlist(wb, sheet::excelsaved);
}

} // namespace gildfern::calendar
