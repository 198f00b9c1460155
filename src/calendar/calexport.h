#pragma once
// The calendar's two spreadsheet exports: the shown month as a printable landscape page, and the
// celebration-day list as the grid shows it.
#include "platform/sheet.h"

#include <QDate>
#include <QStringList>
#include <array>
#include <vector>

namespace gildfern::calendar {

// "2003 May Calendar": the year, the month's short name in the system's language.
QString calendartitle(const QDate& shown);

// The month page on the active sheet: the title over A1:G1 in size 20, the weekday row, and the
// 42 cell texts (row by row, Sunday first) in rows 3..8, carriage returns dropped, aligned left
// and top; font 9, widths 17.4, row heights 27.75, 16.5 and 77.25, hairlines on A2:G8, landscape
// with margins 0.63, 0.5, 0.5 and 0.4 inches.
void fillcalendarexcel(sheet::workbook& wb, const QString& title, const std::array<QString, 42>& cells);
// Writes and hands the month page over, then "Please save your Excel file first, then press
// OK!", or a message that says what failed. True when handed over.
bool make_calendar_excel(const QString& title, const std::array<QString, 42>& cells);

extern const QString celebrationlisttitle; // "Celebration day list"
// The list (row 0 the titles) under its title: font 9, widths 5, 25, 16, 16, 16, the Date and
// Year columns kept as text, hairlines and margins.
void fillmemdayexcel(sheet::workbook& wb, const std::vector<QStringList>& gridrows);
bool make_memday_excel(const std::vector<QStringList>& gridrows);

} // namespace gildfern::calendar
