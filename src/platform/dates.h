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
// The date `was` with one part typed: a day (one or two digits), a month (one or two digits,
// 1..12) or a year (four digits, 1..9999). Blanks around are ignored. Invalid when the text is no
// such number, when `was` is invalid, or when the day it gives is one the month lacks (31 typed
// into April's day, month 2 typed on the 31st, year 2027 typed on 29 February): the day is never
// moved to another without a word.
QDate withpart(const QDate& was, datepart part, const QString& text);

// What a typing into a date box ends with: the date it gives, or (date invalid) the words that
// tell the user why it gives none, naming what was typed ("2027-02-29 is not a date: 2027-02 has
// 28 days."), and the text the box keeps for correction. The text is a whole date, or a number
// typed into the part `into` of the date `was`; a date outside first..last (the box's range)
// gives none either. Nothing typed gives `was`. A month or a year that gives a day the month
// lacks is told and kept as the whole date it gives ("2026-02-31"), so that the day it concerns
// shows. A typed text quoted in the words is cut to its first characters and "…" when it is
// longer than `quotedmost`, so that the words fit on a screen whatever was pasted.
struct typedend {
    QDate date;
    QString words;
    QString kept; // with no date: the text to keep in the box (the text typed, or the whole date)
};
constexpr int quotedmost = 40;
typedend endtyping(const QString& text, std::optional<datepart> into, const QDate& was, const QDate& first,
                   const QDate& last);

// What a date box shows while a text is typed into it: a number typed into the part `into` (its
// digits, no more than the part holds; blanks around them are not shown) in that part of the date
// `was`, the rest of the date around it ("5" typed into the day of 2026-12-28 shows "2026-12-5");
// the date `was` as it is while nothing is typed; any other text as it was typed. So the text
// shown, read as a whole date, is the date the typing gives. `at` is where the typed text's first
// character stands in the shown one (where nothing is typed: behind the part), `cursor` where the
// cursor goes after it.
struct typingshown {
    QString text;
    qsizetype at = 0, cursor = 0;
};
typingshown showntyping(const QString& typed, std::optional<datepart> into, const QDate& was);

// The parts of a date as a text shows them, three runs of digits parted by other characters
// ("2026-02-31", "2026-4-31"): where each begins and ends (behind its last digit), in the order
// year, month, day. None when the text is not three runs of digits.
struct textparts {
    qsizetype from[3] = {}, to[3] = {};
};
std::optional<textparts> partsoftext(const QString& text);
// The part of such a text at a cursor position: the run it touches, a separator counting with the
// run before it (before the first run: the first).
datepart partatcursor(const textparts& parts, qsizetype pos);

// What a date box shows while a number is typed into a part of a text that gives no date (a part
// pointed at after the text was told): the number in place of the part's run of `whole`, the
// rest of the text around it ("28" typed into the day of "2026-02-31" shows "2026-02-28"); the
// text as it is while nothing is typed; any other text as it was typed. As showntyping, the text
// shown is the typing read as a whole date. `whole` must show parts (partsoftext).
typingshown showntyping(const QString& typed, datepart into, const QString& whole);

// Day `day` (>= 1) of the month, or the month's last day when the month is shorter. The month may
// run past 12 or below 1 and carries into the year: clampday(2024, 13, 31) is 2025-01-31.
// Invalid for a day below 1.
QDate clampday(int year, int month, int day);

// Last day of the month (the first of the next month less one day); the month carries as above.
QDate lastday(int year, int month);

} // namespace gildfern::dates
