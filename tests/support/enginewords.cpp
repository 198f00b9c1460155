// The database engine's own words, which no box the user sees may hold: the engine's text of
// every result code and the phrases its messages are made of. The system's own "No such file or
// directory" is a fact about a path the user chose, not the engine's words.
#include "support/scripted.h"

#include <sqlite3.h>

namespace gildfern::testkit {

namespace {

QStringList allwords() {
    QStringList w;
    // Every primary and extended result code; codes the engine does not know read "unknown error".
    for (int rc = 0; rc < 4096; ++rc) {
        const QString t = QString::fromUtf8(sqlite3_errstr(rc));
        if (!w.contains(t, Qt::CaseInsensitive)) w << t;
    }
    for (const char* phrase : {"no such table",
                               "no such column",
                               "no such function",
                               "no such file:",
                               "no such savepoint",
                               "has no column named",
                               "SQL logic error",
                               "syntax error",
                               "near \"",
                               "readonly database",
                               "disk is full",
                               "database is locked",
                               "database table is locked",
                               "constraint failed",
                               "not an error",
                               "unable to open database file",
                               "file is not a database",
                               "disk I/O error",
                               "malformed",
                               "datatype mismatch",
                               "too many SQL variables",
                               "no transaction is active",
                               "cannot commit",
                               "cannot rollback",
                               "cannot start a transaction",
                               "no field",
                               "bad alias",
                               "backup step failed",
                               "integrity check failed",
                               "sqlite"})
        w << QString::fromLatin1(phrase);
    return w;
}

} // namespace

QString enginewords(const QString& text) {
    static const QStringList words = allwords();
    for (const QString& w : words)
        if (text.contains(w, Qt::CaseInsensitive)) return w;
    return QString();
}

} // namespace gildfern::testkit
