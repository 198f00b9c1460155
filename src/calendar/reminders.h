#pragma once
// The start-up reminder list: the days whose switched-on reminder has reached its notice day
// (the day less its days before; the notice day counts, and the reminder stays due after the
// day until it is switched off), in date order, with each day's title line and memo.
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <vector>

namespace gildfern::calendar {

// True when a reminder for day with daysbefore is due today.
bool isdue(const QDate& day, int daysbefore, const QDate& today);

// The due reminder days, earliest first.
std::vector<QDate> duereminders(db::connection& setup, const QDate& today);
// True when any reminder is due: the main window then shows the list.
bool anydue(db::connection& setup, const QDate& today);

// One row of the list: the day as "YYYY-MM-DD" (hidden), the title line, and the memo on one
// line (carriage returns dropped, each line feed a blank).
struct reminderrow {
    QDate day;
    QString key;
    QString title;
    QString memo;
};
reminderrow readreminderrow(db::connection& master, const QDate& day);

} // namespace gildfern::calendar
