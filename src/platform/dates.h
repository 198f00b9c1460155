#pragma once
// Date texts and month arithmetic. Texts never depend on the system locale.
#include <QDate>
#include <QString>
#include <optional>

namespace gildfern::dates {

// "YYYY-MM-DD": the form dates are stored and bound in. Empty for an invalid date or a year
// outside 1..9999.
QString ymd(const QDate& d);
// A text that sorts after the "YYYY-MM-DD" text of every day the program can write (and after
// such a text with a time behind it): the bound that stands for any day past December 9999.
QString afterlastday();
// "YY-MM-DD", two-digit year.
QString yymmdd(const QDate& d);
// "YYYY-MM".
QString yyyymm(const QDate& d);
// Four-digit year.
QString yyyy(const QDate& d);
// Month abbreviation "Jan".."Dec".
QString mmm(const QDate& d);
QString mmm(int month); // 1..12, else empty

// Weekday name from the fixed list "Sun".."Sat".
QString weekdayname(const QDate& d);

// Reads exactly "YYYY-MM-DD"; anything else gives an invalid date.
QDate fromymd(const QString& text);
// The same for a text in UTF-8 bytes, without making a QString of it.
QDate fromymd(const char* utf8, qsizetype bytes);

// A date typed as a whole: "YYYYMMDD", or year, month and day parted by "-", "/", "." or a
// blank ("2026-12-28", "2026/1/5"); blanks around are ignored. Anything else, or a day that
// does not exist, gives an invalid date.
QDate fromtyped(const QString& text);
// Whether a typed text holds all the digits of a date ("YYYYMMDD": eight), so that it can be
// taken without waiting for the end of typing.
bool typedwhole(const QString& text);
// The characters that may make up a typed date.
bool typedchar(QChar c);

// The parts of a date a number can be typed into.
enum class datepart { year, month, day };
// The date `was` with one part typed: a day (one or two digits, a day of was's month), a month
// (one or two digits, 1..12; a day past the month's end becomes its last) or a year (four digits,
// 1..9999; 29 February becomes the 28th in a common year). Blanks around are ignored. Invalid when
// the text is no such number or `was` is invalid.
QDate withpart(const QDate& was, datepart part, const QString& text);

// What a typing into a date box ends with: the date it gives, or (date invalid) the words that
// tell the user why it gives none, naming what was typed ("2027-02-29 is not a date: 2027-02 has
// 28 days."). The text is a whole date, or a number typed into the part `into` of the date `was`;
// a date outside first..last (the box's range) gives none either. Nothing typed gives `was`.
struct typedend {
    QDate date;
    QString words;
};
typedend endtyping(const QString& text, std::optional<datepart> into, const QDate& was, const QDate& first,
                   const QDate& last);

// Day `day` (>= 1) of the month, or the month's last day when the month is shorter. The month may
// run past 12 or below 1 and carries into the year: clampday(2024, 13, 31) is 2025-01-31.
// Invalid for a day below 1.
QDate clampday(int year, int month, int day);

// Last day of the month (the first of the next month less one day); the month carries as above.
QDate lastday(int year, int month);

} // namespace gildfern::dates
