#pragma once
// The yearly report: every group and named sub list over the twelve settling months of a year,
// with the balance carried from the years before, the year's totals and the running balance.
#include "reports/settlingperiod.h"
#include "reports/yearlygrid.h"

#include <array>

namespace gildfern::reports {

extern const QString yearlyformat; // the yearly report's header format string

struct yearlyreport {
    yearlygrid grid;
    QString info2;                  // the twelve periods
    std::array<period, 12> periods; // settling month m: periods[m - 1]
};

// The periods of a year with a settling day: month m from day d of m (or its last day) to the
// same day of the month after.
std::array<period, 12> yearperiods(int year, int day);

// Builds the report of `year` with settling day `day`: the carried balance and one grouped sum
// statement over the year.
yearlyreport reportYY(db::connection& book, int year, int day, const QString& fmt);

} // namespace gildfern::reports
