#pragma once
// What the day page keeps for one date: its reminder (settings file, dan1), its cell colours
// (settings file, dan2), its memo (master file, diary; read and replaced by the calendar box's
// calls), the save of reminder and memos, and the period delete.
#include "app/colour.h"
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace gildfern::calendar {

// The reminder of a day: on or off, and how many days before (1..31).
struct reminder {
    bool on = false;
    int daysbefore = 1;
};
std::optional<reminder> readreminder(db::connection& setup, const QDate& d);

// Stores the reminder box of a day: a day with a row gets on/off and the days written back (the
// row stays when switched off); a day without a row gets one only when the box is ticked.
// True when a row was written.
bool storereminder(db::connection& setup, const QDate& d, bool ticked, int daysbefore);

// The day's own cell colour fields.
enum class colourfield { back, fore };
// Sets one colour field of the day (nothing: back to the default, Null); a day without a row gets
// one whose other field is Null.
void setdaycolour(db::connection& setup, const QDate& d, colourfield f, std::optional<colour> c);

// The title line of the day page and of the reminder list: the short date, three blanks and the
// day's celebration titles (newest first on a month's last day).
QString titleline(db::connection& master, const QDate& d);

// What the day page's save writes: the reminder box of the shown day, and its memo box either to
// the shown day alone or to the dates of a repeat.
struct pagesave {
    QDate shown;
    bool remind = false;
    int daysbefore = 1;
    bool repeat = false;
    std::vector<QDate> days; // the repeat's dates
    QString text;            // the memo box, loaded with the shown day's memo
};

// Stores the reminder (settings file) and the memos (master file) together or not at all: the
// settings file at settingspath is attached to the master connection for one transaction. Without
// a repeat the shown day's memo becomes the box's text (Null when empty). With a repeat every
// date gets a row when it has none; a non-empty text becomes the memo of a date whose memo is
// Null or empty and is added on a new line after any other memo, except on the shown day, whose
// memo the box already holds and which takes the box's text as it stands; an empty text leaves
// the memos as they are. Throws db::error, leaving both files unchanged.
void savedaypage(db::connection& master, const QString& settingspath, const QString& key, const pagesave& p);

// Deletes the memo rows of every day from start to end, both included; the number deleted.
int deletememos(db::connection& master, const QDate& start, const QDate& end);

// The message when a period or a repeat ends before it starts.
QString endbeforestart(const QDate& start, const QDate& end);

// The period delete's confirmation.
QString deleteperiodquestion(const QDate& start, const QDate& end);

} // namespace gildfern::calendar
