#pragma once
// The calendar box of the main window without its widgets: the celebration days of a date with
// the holiday flag, the day line, the day memo in the master file's diary and the day steps.
#include "platform/db.h"

#include <QDate>
#include <QString>

namespace gildfern::ledger {

struct memdays {
    QString titles;       // the titles joined with "," in the order read; empty when none
    bool holiday = false; // a Sunday, or the last row read is marked "gong"
};

// The celebration days of d on the master connection: the `memday` rows of d's month and day
// ("MMDD") in every year ("rep") or in d's year; on the last day of a month also the rows of the
// month's day 31, and then newest first. newestfirst asks for newest first on every day (the month
// calendar wants a fixed order); the calendar box leaves the order of other days to the store.
memdays memdaylookup(db::connection& master, const QDate& d, bool newestfirst = false);

// "  3/5 Sun  Title1,Title2": the day line of the box.
QString dayline(const QDate& d, const QString& titles);

// The memo of a day with its lines ended by line feeds alone, as a box shows them; empty when
// the day has no row or its memo is Null.
QString daymemo(db::connection& master, const QDate& d);

// Stores the memo of a day, replacing the earlier one: the day's row is updated, or added when
// there is none; the lines are stored ended by CR LF; an empty memo is stored as Null and the row
// stays.
void savedaymemo(db::connection& master, const QDate& d, const QString& memo);
// The same inside a transaction the caller holds.
void writedaymemo(db::connection& master, const QDate& d, const QString& memo);

// The five step buttons, numbered as they stand.
enum class calstep { previousmonth = 1, previousday = 2, today = 3, nextday = 4, nextmonth = 5 };

// The chosen day after a step; a month step keeps the day number, or takes the target month's
// last day when that month is shorter. "Today" is the clock's today.
QDate stepday(const QDate& d, calstep s);

} // namespace gildfern::ledger
