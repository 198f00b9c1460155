#pragma once
// The daily report: one calendar month spread over its days, with running sums.
#include "reports/reportgrid.h"

namespace gildfern::reports {

QString dailyformat(int days);

struct dailyreport {
    reportgrid grid;
    QDate first;      // the month's first day
    int daycount = 0; // its number of days
};

// Builds the grid of the month that holds `anyday`.
dailyreport reportMMDD(db::connection& book, const QDate& anyday, const QString& fmt);

} // namespace gildfern::reports
