#pragma once
// The repeat rules of the day page: the dates a memo is written to, from the shown date S up to
// the ending date E inclusive, and the preview lists of those dates. The preview and the save use
// the same dates.
#include <QDate>
#include <QString>
#include <vector>

namespace gildfern::calendar {

// Units of the interval rule, in the order of its list.
enum class repeatunit { days = 0, weeks, months, years, monwedfri, tuethu, montofri, satsun };

// The interval rule: every (every + 1)-th unit (every = 0..3) from S, or the weekday sets with
// every (every + 1)-th week. Nothing when S is after E.
std::vector<QDate> intervaldates(const QDate& S, const QDate& E, int every, repeatunit unit);

// The month steps of the weekday-of-month rule by the index of its list ("month", "2 month",
// "3 month", "4 month", "6 month", "year"): 1, 2, 3, 4, 6, 12.
int monthstep(int index);

// The weekday-of-month rule: in S's month and every monthstep(stepindex)-th month after it, the
// (occurrence + 1)-th day of weekday `weekday` (0 = Sunday), or the last one for occurrence 4;
// up to E. The first date may lie before S.
std::vector<QDate> monthweekdaydates(const QDate& S, const QDate& E, int occurrence, int weekday,
                                     int stepindex);

// "3-5, 3-12": month and day without leading zeros; with the two-digit year in front
// ("24-3-5") when withyear.
QString previewlist(const std::vector<QDate>& dates, bool withyear);

// The previews as the day page shows them: the interval rule's (empty when S is after E; the
// year is shown for the month and year units) and the weekday-of-month rule's (empty when the
// first day of S's month is after E).
QString previewinterval(const QDate& S, const QDate& E, int every, repeatunit unit);
QString previewmonthweekday(const QDate& S, const QDate& E, int occurrence, int weekday, int stepindex);

} // namespace gildfern::calendar
