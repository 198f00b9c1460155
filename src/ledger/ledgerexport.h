#pragma once
// The ledger's spreadsheet export: the listed entries as the grid shows them, in a new workbook
// handed to the desktop's spreadsheet program.
#include "ledger/ledgergrid.h"
#include "platform/sheet.h"

#include <QDate>
#include <QString>
#include <vector>

namespace gildfern::ledger {

// "Income/Expense detail (2003-06-01 ~ )": the sheet's title for the start date.
QString exporttitle(const QDate& from);

// Lays the rows (display order, numbered 1..n from the top) out on the active sheet: font 9,
// widths 4, 9, 22, 12, 12, 12, 22, the title merged over A1:G1 in size 16, the titles in row 2
// and the rows from row 3 on (dates and sub-list names kept as text), hairline borders on the
// data range and the page margins.
void filljangbuexcel(sheet::workbook& wb, const std::vector<row>& rows, const QDate& from,
                     const QString& moneyformat);

// The export: with no rows nothing happens (false). Otherwise the workbook is written and opened;
// then "Please save your Excel file first, then press OK!" when that worked, else a message that
// says what failed. True when the workbook was handed to the spreadsheet program.
bool make_jangbu_excel(const std::vector<row>& rows, const QDate& from, const QString& moneyformat);

} // namespace gildfern::ledger
