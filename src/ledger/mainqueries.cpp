/*
 * Answers two questions from the settings connection: whether calendar::anydue finds a reminder
 * due on the given day, and whether bankinfo and cardinfo hold any rows.
 */
#include "ledger/mainqueries.h"

#include "calendar/reminders.h"
#include "platform/dates.h"

namespace gildfern::ledger {

bool reminderreached(db::connection& setup, const QDate& today) {
    return calendar::anydue(setup, today); // the reminder list's own rule
}

assetcounts readassetcounts(db::connection& setup) {
    assetcounts a;
    a.bank = setup.scalar(QStringLiteral("SELECT count(*) FROM bankinfo")) > 0;
    a.card = setup.scalar(QStringLiteral("SELECT count(*) FROM cardinfo")) > 0;
    return a;
}

} // namespace gildfern::ledger
