/*
 * Builds the calendar box's day line and works out the day each step button leads to.
 */
#include "ledger/calbox.h"

#include "platform/clock.h"
#include "platform/dates.h"

namespace gildfern::ledger {

QString dayline(const QDate& d, const QString& titles) {
    return QStringLiteral("  %1/%2 ").arg(d.month()).arg(d.day()) + dates::weekdayname(d) +
           QStringLiteral("  ") + titles;
}

QDate stepday(const QDate& d, calstep s) {
    switch (s) {
    case calstep::previousmonth:
        // In January this passes month 0, and nextmonth passes 13 in December: the change of year
        // is left to clampday.
        return dates::clampday(d.year(), d.month() - 1, d.day());
    case calstep::previousday:
        return d.addDays(-1);
    case calstep::today:
        return clock::today();
    case calstep::nextday:
        return d.addDays(1);
    case calstep::nextmonth:
        return dates::clampday(d.year(), d.month() + 1, d.day());
    }
    return d;
}

} // namespace gildfern::ledger
