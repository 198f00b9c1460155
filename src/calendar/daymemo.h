#pragma once
// Calendar data of one day in the master file: its celebration days with the holiday flag, and the
// day memo kept in the diary. The main window's calendar box and the calendar windows share them.
#include "platform/db.h"

#include <QDate>
#include <QString>

namespace gildfern::calendar {

struct memdays {
    QString titles;       // the titles joined with "," in the order read; empty when none
    bool holiday = false; // a Sunday, or the last row read is marked "gong"
};

// The celebration days of d on the master connection: the `memday` rows of d's month and day
// ("MMDD") in every year ("rep") or in d's year; on the last day of a month also the rows of the
// month's day 31, and then newest first. newestfirst asks for newest first on every day (the month
// calendar wants a fixed order); the calendar box leaves the order of other days to the store.
memdays memdaylookup(db::connection& master, const QDate& d, bool newestfirst = false);

// The memo of a day with its lines ended by line feeds alone, as a box shows them; empty when
// the day has no row or its memo is Null.
QString daymemo(db::connection& master, const QDate& d);

// Stores the memo of a day, replacing the earlier one: the day's row is updated, or added when
// there is none; the lines are stored ended by CR LF; an empty memo is stored as Null and the row
// stays.
void savedaymemo(db::connection& master, const QDate& d, const QString& memo);
// The same inside a transaction the caller holds.
void writedaymemo(db::connection& master, const QDate& d, const QString& memo);

} // namespace gildfern::calendar
