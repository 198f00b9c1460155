/*
 * Works out the month calendar's dates, cell contents and colours from a date and the databases,
 * keeping no state between calls. monthcells lays out the days, readcell and readdaycolours fetch
 * what a day shows, and drawnback picks the colour beneath the day's own. othermonth is the shared
 * month test behind drawnback and samemonth.
 */
#include "calendar/monthview.h"

#include "calendar/daymemo.h"
#include "platform/clock.h"
#include "platform/dates.h"

#include <QLocale>

namespace gildfern::calendar {

std::array<QDate, 42> monthcells(const QDate& anyday) {
    const QDate first(anyday.year(), anyday.month(), 1);
    // Qt numbers Monday 1 to Sunday 7, so the remainder turns Sunday into 0. A month starting on
    // Wednesday has w 3, and cell 0 lies three days before the 1st. At most 6 leading days plus 31
    // make 37, so 42 cells hold any month.
    const int w = first.dayOfWeek() % 7; // Sunday 0 .. Saturday 6
    std::array<QDate, 42> cells;
    for (int i = 0; i < 42; ++i)
        cells[i] = first.addDays(i - w);
    return cells;
}

daycolours readdaycolours(db::connection& setup, const QDate& d) {
    db::statement s = setup.query(QStringLiteral("SELECT gul, gul2 FROM dan2 WHERE ilsi = ? LIMIT 1"), d);
    daycolours c;
    if (!s.next()) return c;
    // Set even when both colours are Null, which tells such a row from a day without one.
    c.found = true;
    if (!s.isnull(0)) c.back = colour(s.integer(0));
    if (!s.isnull(1)) c.fore = colour(s.integer(1));
    return c;
}

cellcontent readcell(db::connection& master, const QDate& d) {
    cellcontent c;
    const calendar::memdays m = calendar::memdaylookup(master, d, true);
    c.titles = m.titles;
    c.holiday = m.holiday;
    c.memo = calendar::daymemo(master, d);
    c.text = QString::number(d.day()) + QLatin1Char('\n') + c.titles + QLatin1Char('\n') + c.memo +
             QString(187, QLatin1Char(' '));
    return c;
}

bool othermonth(const QDate& d, const QDate& shown) {
    return d.year() != shown.year() || d.month() != shown.month();
}

std::optional<colour> drawnback(const QDate& d, const QDate& shown, const QDate& today, bool holiday,
                                const std::array<colour, 101>& usercolor) {
    // Later tests override earlier ones: a holiday that is also today gets 23, not 26, in the
    // shown month.
    const bool jumhu = othermonth(d, shown);
    std::optional<colour> back;
    if (jumhu) back = usercolor[25];
    if (d == today) back = usercolor[jumhu ? 25 : 26];
    if (holiday) back = usercolor[jumhu ? 22 : 23];
    return back;
}

QDate movedate(const QDate& d, calmove m) {
    switch (m) {
    case calmove::previousyear:
        return dates::clampday(d.year() - 1, d.month(), d.day());
    case calmove::previousmonth:
        // January passes month 0 here and December 13 below, so the carry into the neighbouring
        // year is left to clampday.
        return dates::clampday(d.year(), d.month() - 1, d.day());
    case calmove::today:
        return clock::today();
    case calmove::nextmonth:
        return dates::clampday(d.year(), d.month() + 1, d.day());
    case calmove::nextyear:
        return dates::clampday(d.year() + 1, d.month(), d.day());
    }
    return d;
}

bool samemonth(const QDate& picked, const QDate& shown) {
    return !othermonth(picked, shown);
}

QString shortdate(const QDate& d) {
    return QLocale::system().toString(d, QLocale::ShortFormat);
}

} // namespace gildfern::calendar
