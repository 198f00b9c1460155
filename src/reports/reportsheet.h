#pragma once
// Spreadsheet exports of the report grids: title, heading line, every grid row as shown, each
// group's name once in a merged cell beside its rows, grey "Sub-total" and summary rows,
// hairline borders and the page setup, whose print titles repeat the group and sub-list columns
// and the heading line on every page. The sheet rows follow the grid rows by position.
#include "platform/sheet.h"
#include "reports/reportgrid.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace gildfern::reports {

struct sheetlayout {
    int lastcol = 7;            // sheet and grid columns 2..lastcol are copied
    std::vector<double> widths; // columns A onward
    double fontsize = 10;       // every cell
    double titlesize = 16;
    QStringList headings;       // A2 onward; an empty entry takes the grid's header text
    bool leadrow = false;       // grid row 1 is a lead row (sheet row 3)
    int leadlastcol = 0;        // lead row copied up to this column (0: lastcol)
    bool incomemergeup = false; // the income group's name cell reaches up to the lead row
    int summaryrows = 4;
    std::vector<int> shadedsummary; // 1-based summary rows shaded (empty: all)
    double left = 0.4, right = 0.33, top = 0.5, bottom = 0.49;
    std::optional<double> footer;
    std::optional<sheet::pagesetup::orientation> orient;
    int papersize = 0;
    int zoom = 0;
};

sheetlayout monthlysheet();
sheetlayout customsheet(int startyear);
sheetlayout dailysheet(int days);
sheetlayout yearlybudgetsheet(); // the yearly budget and yearly reports

// The title of a print or export: the report's caption, then "   (Name:", the book, ")".
QString titlewithbook(const QString& caption, const QString& bookname);

// Lays the grid (row 0 the header texts as the format string gives them) out on the active
// sheet; groups gives each group's name and named sub-list count.
void fillreportsheet(sheet::workbook& wb, const sheetlayout& l, const QString& title,
                     const std::vector<QStringList>& gridrows, const std::vector<group>& groups);

// The export: the workbook written and handed to the spreadsheet program, then "Please save
// your Excel file first, then press OK!"; a failure says what failed. True when handed over.
bool exportreport(const sheetlayout& l, const QString& title, const std::vector<QStringList>& gridrows,
                  const std::vector<group>& groups);

} // namespace gildfern::reports
