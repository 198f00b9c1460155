#pragma once
// The diary: one entry a day (title, text, weather) in the master file's `ilgit`, listed by month
// or by a keyword, stepped through by day and month, and exported to a spreadsheet.
#include "platform/db.h"
#include "platform/sheet.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace gildfern::organizer {

// The list's header format: a hidden key column, Date, Weather, Title.
extern const QString diaryformat;
extern const QString diarysearchtitle; // "List of diary search result"

// The name of weather n (1..9: "Clear" .. "Thunder"); empty for Null or any other value.
QString weathername(std::optional<int> n);

struct diaryentry {
    QDate iday;
    std::optional<QString> subname;
    std::optional<QString> memo;
    std::optional<int> nalssi;
};

// The entry of the day (the first one should there be several), if any.
std::optional<diaryentry> loaddiary(db::connection& master, const QDate& day);

// The entries of the day's month that have a title or a content, the latest day first.
std::vector<diaryentry> diarymonth(db::connection& master, const QDate& anyday);

// The entries whose title (kind 1), content (2) or either (3) contains the keyword as typed
// (letter case ignored, no wildcards), the latest day first, across all months.
std::vector<diaryentry> searchdiary(db::connection& master, int kind, const QString& keyword);

// Column 1 of the month list, "4 5 (Fri)", and of the search list, "Apr 5 (Fri)".
QString diarymonthdate(const QDate& d);
QString diarysearchdate(const QDate& d);
// The caption over the month list: "2002 Apr's diary list".
QString diarylisttitle(const QDate& d);
// The four grid cells of an entry: key "YYYY-MM-DD", date text, weather, title.
QStringList diarycells(const diaryentry& e, bool searchform);

// First and last day of the date's month.
QDate monthfirst(const QDate& d);
QDate monthlast(const QDate& d);

// The toolbar's steps from `current`: 1 previous month, 2 previous day, 3 today, 4 next day,
// 5 next month (a day past the month's end becomes its last day).
QDate diarystep(const QDate& current, int button, const QDate& today);

// Rewrites the day's entry, or adds one; an empty content is stored as Null.
void savediary(db::connection& master, const QDate& day, const QString& title, const QString& content,
               int weather);

// Deletes every entry of the day; returns how many went.
int deletediaryday(db::connection& master, const QDate& day);

// Every entry with a title or a content, the latest day first (what the export writes).
std::vector<diaryentry> diaryexportrows(db::connection& master);

// Font 9, widths 9, 15, 30, 40, headers in row 1, an entry per row from row 2 (content without
// carriage returns), hairlines on A1:D(last row), margins. Returns the last row written.
int filldiaryexcel(sheet::workbook& wb, const std::vector<diaryentry>& rows);

// The export of every entry: with none "There is no data." after the header sheet was handed
// over; otherwise "Please save your Excel file first, then press OK!", or a message that says what
// failed. True when the workbook was handed over.
bool make_ilgi_excel(db::connection& master);

} // namespace gildfern::organizer
