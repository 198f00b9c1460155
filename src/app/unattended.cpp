/*
 * Backs up, without asking, what only the run still holds, and reports to standard error. Each
 * lookup has a fallback, so a failed one does not by itself stop the backup.
 */
#include "app/unattended.h"

#include "app/backup.h"
#include "app/md.h"

#include <cstdio>

namespace gildfern::unattended {

void say(const QString& what) {
    std::fprintf(stderr, "gildfern: %s\n", what.toLocal8Bit().constData());
}

bool keeplastcopy() {
    QStringList held;
    try {
        held = backup::heldonlyrunwords();
    } catch (...) {
        held = backup::heldonlyrun();
    }
    if (held.isEmpty()) return true;
    QString target;
    try {
        target = backup::exitfolder(md().setupconn, md().programfolder);
    } catch (...) {
        target = backup::defaultfolder(md().programfolder);
    }
    // Said before the copy starts, so the message is out even if the copy fails.
    say(QStringLiteral("the session ended while Gildfern held the last copy of: %1; it is backed up in %2")
            .arg(held.join(QStringLiteral("; ")), target));
    try {
        const backup::result r = backup::copyrun(target);
        if (r.ok()) return true;
        // A failed result and an exception both print their cause and end in false.
        say(r.failuretext());
    } catch (const std::exception& e) {
        say(QStringLiteral("the backup failed: ") + QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace gildfern::unattended
