#include "platform/dbcopy.h"

#include "platform/dbwait.h"
#include "platform/privatefiles.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <sqlite3.h>

namespace gildfern::db {

namespace {

// Page copy of the file `schema` of the open connection src into the empty file `to`.
void pagecopy(connection& src, const QByteArray& schema, const QString& to, const QString& key) {
    connection dst;
    dst.open(to, key, true);
    sqlite3_backup* b = sqlite3_backup_init(dst.handle(), "main", src.handle(), schema.constData());
    if (!b) throw dst.failure(sqlite3_extended_errcode(dst.handle()), dst.message(), "backup");
    // All pages in one step: the source stays in one read transaction from the first page to
    // the last.
    const int step = sqlite3_backup_step(b, -1);
    const int done = sqlite3_backup_finish(b);
    if (step == SQLITE_BUSY || step == SQLITE_LOCKED)
        throw src.failure(step, "backup step: source locked", "backup");
    // A source locked by another program is told in the source's own words.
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

// Makes `to` and fills it with copy; on failure nothing of it is left.
void intonewfile(const QString& to, const QString& key, const std::function<void()>& copy) {
    const QString journal = to + QStringLiteral("-journal");
    if (QFileInfo::exists(to)) throw classify(SQLITE_CANTOPEN, "the copy's name is taken", {});
    QFile::remove(journal);
    if (!privatefiles::createfile(to))
        throw classify(errno == ENOSPC || errno == EDQUOT ? SQLITE_FULL : SQLITE_CANTOPEN,
                       "cannot create the copy", {});
    try {
        copy();
        if (!passescheck(to, key)) throw classify(SQLITE_CORRUPT, "integrity check failed", {});
    } catch (...) {
        QFile::remove(to);
        QFile::remove(journal);
        throw;
    }
}

} // namespace

void copyfile(const QString& from, const QString& to, const QString& key) {
    intonewfile(to, key, [&] {
        // A failure of the source (locked by another program) is told in its own words.
        connection src(wordsof(from));
        src.open(from, key);
        const waitguard waits(src,
                              lockwait::plain(busytimeout())); // another process writing: wait for its commit
        pagecopy(src, QByteArrayLiteral("main"), to, key);
    });
}

void copyopen(connection& c, const QString& schema, const QString& to, const QString& key) {
    intonewfile(to, key, [&] { pagecopy(c, schema.toUtf8(), to, key); });
}

} // namespace gildfern::db
