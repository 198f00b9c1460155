/*
 * Expands a repeat rule into its dates and writes such dates as text. The interval rule moves S to
 * the first date its unit allows, then steps from date to date until E is passed; the
 * weekday-of-month rule walks over months and picks one day in each. The previews format what
 * these same two functions return.
 */
#include "calendar/repeatrule.h"

#include "platform/dates.h"

namespace gildfern::calendar {

namespace {

// Weekday number 1 = Sunday .. 7 = Saturday.
int wd(const QDate& d) {
    // Qt counts Monday as 1 and Sunday as 7; the remainder makes Sunday 0, so it ends as 1 and
    // Saturday as 7.
    return d.dayOfWeek() % 7 + 1;
}
enum { sun = 1, mon, tue, wed, thu, fri, sat };

QDate firstdate(const QDate& S, repeatunit u) {
    const int w = wd(S);
    switch (u) {
    case repeatunit::monwedfri:
        if (w == mon || w == wed || w == fri) return S;
        return S.addDays(w == sat ? 2 : 1);
    case repeatunit::tuethu:
        if (w == tue || w == thu) return S;
        if (w == sun) return S.addDays(2);
        if (w == fri) return S.addDays(4);
        if (w == sat) return S.addDays(3);
        return S.addDays(1);
    case repeatunit::montofri:
        if (w >= mon && w <= fri) return S;
        return S.addDays(w == sun ? 1 : 2);
    case repeatunit::satsun:
        if (w == sat || w == sun) return S;
        return S.addDays(sat - w); // the next Saturday
    default:
        return S;
    }
}

// For the weekday sets d must already be a day of the set, which firstdate sees to: monwedfri
// tests only for Friday and otherwise adds 2. With k = 1 a Friday moves 3 + 7 = 10 days, to a
// Monday. A k of -1 would leave the days unit standing still, and the loop in intervaldates would
// not end.
QDate nextdate(const QDate& d, const QDate& S, int k, repeatunit u) {
    const int w = wd(d);
    switch (u) {
    case repeatunit::days:
        return d.addDays(k + 1);
    case repeatunit::weeks:
        return d.addDays(7 * (k + 1));
    case repeatunit::months:
        // The day of the month always comes from S, so a series from the 31st returns to it.
        return dates::clampday(d.year(), d.month() + k + 1, S.day());
    case repeatunit::years:
        return dates::clampday(d.year() + k + 1, d.month(), S.day());
    case repeatunit::monwedfri:
        return w == fri ? d.addDays(3 + 7 * k) : d.addDays(2);
    case repeatunit::tuethu:
        return w == thu ? d.addDays(5 + 7 * k) : d.addDays(2);
    case repeatunit::montofri:
        return w == fri ? d.addDays(3 + 7 * k) : d.addDays(1);
    case repeatunit::satsun:
        return w == sun ? d.addDays(6) : d.addDays(1 + 7 * k);
    }
    return QDate();
}

// The (n + 1)-th day of weekday number wday in the month of first, or the last one for n = 4.
QDate nthweekday(const QDate& first, int n, int wday) {
    // With first on a Thursday (5) and Monday (2) wanted, this adds (2 - 5 + 7) % 7 = 4 days. The
    // result is the 7th at the latest, so up to three more weeks stay inside the month.
    QDate d = first.addDays((wday - wd(first) + 7) % 7);
    if (n < 4) return d.addDays(7 * n);
    while (d.addDays(7).month() == first.month())
        d = d.addDays(7);
    return d;
}

} // namespace

std::vector<QDate> intervaldates(const QDate& S, const QDate& E, int every, repeatunit unit) {
    std::vector<QDate> out;
    if (!S.isValid() || !E.isValid() || S > E) return out;
    for (QDate d = firstdate(S, unit); d.isValid() && d <= E; d = nextdate(d, S, every, unit))
        out.push_back(d);
    return out;
}

int monthstep(int index) {
    static const int steps[] = {1, 2, 3, 4, 6, 12};
    return index >= 0 && index < 6 ? steps[index] : 1;
}

std::vector<QDate> monthweekdaydates(const QDate& S, const QDate& E, int occurrence, int weekday,
                                     int stepindex) {
    std::vector<QDate> out;
    if (!S.isValid() || !E.isValid()) return out;
    const int m = monthstep(stepindex);
    // Counting from the 1st, a day each month has, keeps addMonths from shortening the date.
    for (QDate first(S.year(), S.month(), 1); first.isValid(); first = first.addMonths(m)) {
        const QDate d = nthweekday(first, occurrence, weekday + 1);
        // Later months give only later dates, so the first one past E ends the walk.
        if (d > E) break;
        out.push_back(d);
    }
    return out;
}

QString previewlist(const std::vector<QDate>& dates, bool withyear) {
    QString t;
    for (const QDate& d : dates) {
        if (!t.isEmpty()) t += QStringLiteral(", ");
        // Two digits with a leading zero: 2005 gives "05-".
        if (withyear) t += QStringLiteral("%1-").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
        t += QStringLiteral("%1-%2").arg(d.month()).arg(d.day());
    }
    return t;
}

QString previewinterval(const QDate& S, const QDate& E, int every, repeatunit unit) {
    const bool withyear = unit == repeatunit::months || unit == repeatunit::years;
    return previewlist(intervaldates(S, E, every, unit), withyear);
}

QString previewmonthweekday(const QDate& S, const QDate& E, int occurrence, int weekday, int stepindex) {
    if (!S.isValid() || QDate(S.year(), S.month(), 1) > E) return QString();
    return previewlist(monthweekdaydates(S, E, occurrence, weekday, stepindex), true);
}

} // namespace gildfern::calendar
