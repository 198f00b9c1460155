/*
 * Narrows the switched-on rows of dan1, read through the setup connection, down to the due days;
 * the row for one such day is then built through the master connection.
 */
#include "calendar/reminders.h"

#include "calendar/daydata.h"
#include "calendar/daymemo.h"
#include "platform/dates.h"
#include "platform/lineends.h"

namespace gildfern::calendar {

bool isdue(const QDate& day, int daysbefore, const QDate& today) {
    // An invalid day stays invalid after addDays and compares earlier than a valid today, so
    // without the first test it would count as due. With daysbefore 3, 10 March is due from 7
    // March.
    return day.isValid() && today >= day.addDays(-daysbefore);
}

std::vector<QDate> duereminders(db::connection& setup, const QDate& today) {
    std::vector<QDate> due;
    db::statement s =
        setup.query(QStringLiteral("SELECT ilsi, num2 FROM dan1 WHERE num1 = 1 ORDER BY ilsi ASC"));
    while (s.next()) {
        const QDate day = dates::fromymd(s.text(0).left(10)); // any time of day is dropped
        if (isdue(day, int(s.integer(1)), today)) due.push_back(day);
    }
    return due;
}

bool anydue(db::connection& setup, const QDate& today) {
    return !duereminders(setup, today).empty();
}

reminderrow readreminderrow(db::connection& master, const QDate& day) {
    reminderrow r;
    r.day = day;
    r.key = dates::ymd(day);
    r.title = titleline(master, day);
    r.memo = lineends::oneline(calendar::daymemo(master, day));
    return r;
}

} // namespace gildfern::calendar
