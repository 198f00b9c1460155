#pragma once
// The month calendar without its widgets: which date each of the 42 day cells shows, what a
// cell says (day number, celebration titles, memo) and which colours it takes, and how the
// toolbar moves the shown date.
#include "app/colour.h"
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace gildfern::calendar {

// The 42 cells, row by row from the Sunday on or before the 1st: cell i (0..41) lies in grid row
// 1 + i / 7 and column 1 + i % 7.
std::array<QDate, 42> monthcells(const QDate& anyday);
inline int cellrow(int i) {
    return 1 + i / 7;
}
inline int cellcol(int i) {
    return 1 + i % 7;
}

// The colours a day chose on its day page; nothing where the field is Null or the day has no row.
struct daycolours {
    bool found = false;
    std::optional<colour> back; // gul
    std::optional<colour> fore; // gul2
};
daycolours readdaycolours(db::connection& setup, const QDate& d);

// What one day cell shows.
struct cellcontent {
    QString titles; // celebration titles joined with ",", newest first
    bool holiday = false;
    QString memo;
    QString text; // the cell's text
};

// Reads the memo and celebration days of d. The cell's text: the day number, a line break, the
// titles, a line break, the memo (each line break of a stored memo as one line break) and 187
// blanks, so the day number stands on the first line and the memo on the third.
cellcontent readcell(db::connection& master, const QDate& d);

// The back colour of a cell drawn with its month (before the day's own colour): the other-month
// colour 25, today 26 (25 in another month), a Sunday or holiday 23 (22 in another month), and
// nothing for a plain day of the month (the grid's back colour then).
std::optional<colour> drawnback(const QDate& d, const QDate& shown, const QDate& today, bool holiday,
                                const std::array<colour, 101>& usercolor);

// True when d lies outside the month of shown.
bool othermonth(const QDate& d, const QDate& shown);

// The toolbar's moves, numbered as the buttons stand.
enum class calmove { previousyear = 1, previousmonth = 2, today = 3, nextmonth = 4, nextyear = 5 };
// A year or month move keeps the day number, or takes the target month's last day when that
// month is shorter; "Today" gives the clock's today.
QDate movedate(const QDate& d, calmove m);

// True when picked lies in the month of shown: the month drawn stays as it is.
bool samemonth(const QDate& picked, const QDate& shown);

// The system's short date form of a day, as the day page and the reminder list show it.
QString shortdate(const QDate& d);

} // namespace gildfern::calendar
