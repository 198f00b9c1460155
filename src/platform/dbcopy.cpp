#include "platform/dbcopy.h"

#include "platform/privatefiles.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sqlite3.h>

namespace gildfern::db {

namespace {

// Page copy into the empty file `to`.
void pagecopy(const QString& from, const QString& to, const QString& key) {
    // A failure of the source (locked by another program) is told in its own words.
    connection src(wordsof(from));
    src.open(from, key);
    sqlite3_busy_timeout(src.handle(), busytimeout()); // another process writing: wait for its commit
    connection dst;
    dst.open(to, key, true);
    sqlite3_backup* b = sqlite3_backup_init(dst.handle(), "main", src.handle(), "main");
    if (!b) throw dst.failure(sqlite3_extended_errcode(dst.handle()), dst.message(), "backup");
    // All pages in one step: the source stays in one read transaction from the first page to
    // the last.
    const int step = sqlite3_backup_step(b, -1);
    const int done = sqlite3_backup_finish(b);
    if (step == SQLITE_BUSY || step == SQLITE_LOCKED)
        throw src.failure(step, "backup step: source locked", "backup");
    if (step != SQLITE_DONE) throw dst.failure(step, "backup step failed", "backup");
    if (done != SQLITE_OK) throw dst.failure(done, dst.message(), "backup");
}

bool passescheck(const QString& path, const QString& key) {
    connection c;
    c.open(path, key);
    statement s = c.query(QStringLiteral("PRAGMA integrity_check"));
    return s.next() && s.text(0) == QLatin1String("ok") && !s.next();
}

} // namespace

void copyfile(const QString& from, const QString& to, const QString& key) {
    const QString journal = to + QStringLiteral("-journal");
    if (QFileInfo::exists(to)) throw classify(SQLITE_CANTOPEN, "the copy's name is taken", {});
    QFile::remove(journal);
    if (!privatefiles::createfile(to))
        throw classify(errno == ENOSPC || errno == EDQUOT ? SQLITE_FULL : SQLITE_CANTOPEN,
                       "cannot create the copy", {});
    try {
        pagecopy(from, to, key);
        if (!passescheck(to, key)) throw classify(SQLITE_CORRUPT, "integrity check failed", {});
    } catch (...) {
        QFile::remove(to);
        QFile::remove(journal);
        throw;
    }
}

} // namespace gildfern::db
