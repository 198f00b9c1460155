#pragma once
// The customized report: every named sub list over a chosen date range, the calendar year of
// its start, and all time.
#include "reports/reportgrid.h"

namespace gildfern::reports {

// The header format string for the two dates.
QString customformat(const QDate& start, const QDate& end);
// "Starting date must be the same or before than ending date."
extern const QString startafterend;

// Builds the grid from start to end, both included (end not before start).
reportgrid reportcustom(db::connection& book, const QDate& start, const QDate& end, const QString& fmt);

} // namespace gildfern::reports
