#pragma once
// The monthly report: previous and this settling period of every named sub list, their
// difference, and the budgets of this and the next calendar month.
#include "reports/budget.h"
#include "reports/reportgrid.h"
#include "reports/settlingperiod.h"

namespace gildfern::reports {

extern const QString monthlyformat; // the monthly grid's header format string

struct monthlyreport {
    reportgrid grid;
    QString info2;   // the two period texts
    QDate thismonth; // first day of the chosen month (this month's budget)
    QDate nextmonth; // first day of the month after (next month's budget)
    // The budget rows behind columns 6 and 7.
    budgetmonth thisbudget, nextbudget;
};

// Builds the monthly grid for month `month` of `year` with settling day `day`, budgets included.
monthlyreport reportmm(db::connection& book, int year, int month, int day, const QString& fmt);

} // namespace gildfern::reports
