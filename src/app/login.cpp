/*
 * Gives the version text and puts the master file's book list in order, in one transaction that
 * reports a lock as false.
 */
#include "app/login.h"

#include "platform/dbwait.h"

namespace gildfern::login {

QString version() {
    return QStringLiteral("3.6");
}

bool repairbooklist(db::connection& master) {
    try {
        // Housekeeping nothing waits for: a lock is met at once.
        const db::waitguard atonce(master, db::lockwait::none());
        db::transaction t(master);
        if (master.scalar(QStringLiteral("SELECT count(*) FROM jangtable WHERE FileName = ?"),
                          QStringLiteral("master")) == 0)
            master.exec(
                QStringLiteral("INSERT INTO jangtable (FileName, jangname, bigo) VALUES (?, ?, NULL)"),
                QStringLiteral("master"), QStringLiteral("Sample"));
        // Must follow the insert: the default book goes in with bigo NULL, so this gives it its
        // display order too. A row with num 7 and no bigo gets 7; one that has a bigo keeps it.
        master.exec(QStringLiteral("UPDATE jangtable SET bigo = num WHERE bigo IS NULL"));
        t.commit();
        return true;
    } catch (const db::error& e) {
        if (e.kind() != db::faultkind::busy) throw;
        return false;
    }
}

} // namespace gildfern::login
