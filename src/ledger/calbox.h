#pragma once
// The calendar box of the main window without its widgets: the day line and the day steps. The
// celebration days and the day memo it shows are calendar data (calendar/daymemo.h).

#include <QDate>
#include <QString>

namespace gildfern::ledger {

// "  3/5 Sun  Title1,Title2": the day line of the box.
QString dayline(const QDate& d, const QString& titles);

// The five step buttons, numbered as they stand.
enum class calstep { previousmonth = 1, previousday = 2, today = 3, nextday = 4, nextmonth = 5 };

// The chosen day after a step; a month step keeps the day number, or takes the target month's
// last day when that month is shorter. "Today" is the clock's today.
QDate stepday(const QDate& d, calstep s);

} // namespace gildfern::ledger
