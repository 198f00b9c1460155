/*
 * Builds the two English messages a user reads when a book's totals are not kept: one for an
 * upkeep that failed, one for objects of another program that stand in the way. The first turns a
 * failure number into a cause and a remedy and sets them in a fixed sentence; the second lists the
 * objects by name. Both only compose text from their arguments, touch no database and keep no
 * state.
 */
#include "app/keptnews.h"

#include <QStringList>
#include <sqlite3.h>

namespace gildfern::keptnews {

namespace {

// Both texts are fragments of a sentence that cannotrepair completes: no capital at the start and
// no full stop at the end.
struct cause {
    const char* what; // what happened
    const char* todo; // what the user can do
};

// Takes what tidy stores in its failure argument: -1 when the file is gone, else an SQLite code.
// The cases match primary codes exactly, so an extended code such as SQLITE_IOERR_READ (266, not
// 10) would get the default text.
cause causeof(int failure) {
    switch (failure) {
    case -1:
        return {"its file was removed or replaced while Gildfern was running",
                "restore the file if it is missing, then choose the account book again"};
    case SQLITE_READONLY:
        return {"its file is read-only",
                "make sure the file can be written, then choose the account book again"};
    case SQLITE_FULL:
        return {"its disk has no free space left",
                "free some space on the disk, then choose the account book again"};
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return {"its file is damaged",
                "restore the account book from a backup, or copy its items into a new account book"};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {"another program held it locked",
                "close the other program that uses the file, then choose the account book again"};
    case SQLITE_IOERR:
        return {
            "the disk could not read or write it",
            "check the disk or the network folder that holds the file, then choose the account book again"};
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
        return {
            "Gildfern may not write its file or its folder",
            "give your user the right to write the file and its folder, then choose the account book again"};
    default:
        return {"its file could not be written",
                "make sure the file can be written (not read-only, the disk not full), then choose the "
                "account book again"};
    }
}

QString quotedname(const QString& n) {
    return QLatin1Char('"') + n + QLatin1Char('"');
}

} // namespace

QString cannotrepair(const QString& name, const QString& path, int failure) {
    const cause c = causeof(failure);
    // Joined with + rather than arg(), so a percent sign in the book's name or path stays as it
    // is.
    return QStringLiteral("Gildfern could not repair the totals it keeps in the account book [") + name +
           QStringLiteral("]: ") + QString::fromUtf8(c.what) + QStringLiteral(": ") + path +
           QStringLiteral("\n\nIts totals are summed from its items each time instead: they are right, but a "
                          "long account book lists more slowly. To have them repaired, ") +
           QString::fromUtf8(c.todo) + QLatin1Char('.');
}

// Expects at least one name in o: with all three lists empty the message would name nothing.
QString othersinway(const QString& name, const booktotals::others& o) {
    QStringList what;
    for (const QString& t : o.writers)
        what << QStringLiteral("the trigger ") + quotedname(t) + QStringLiteral(", which writes them");
    for (const QString& t : o.unread)
        what << QStringLiteral("the trigger ") + quotedname(t) +
                    QStringLiteral(", which names them and which Gildfern could not check (it is not one "
                                   "plain statement, or refers to what the account book lacks)");
    // readparts stores a misfit as its kind, a space and its name: "view nayegdaysum" splits at
    // the first space into "view" and "nayegdaysum".
    for (const QString& m : o.misfits) {
        const QString kind = m.section(QLatin1Char(' '), 0, 0);
        what << QStringLiteral("a %1 named ").arg(kind) + quotedname(m.section(QLatin1Char(' '), 1)) +
                    QStringLiteral(", a name Gildfern keeps them under");
    }
    // The entries hold commas of their own, hence the semicolons between them.
    return QStringLiteral("The account book [") + name +
           QStringLiteral("] holds what another program made in it and that stands in the way of the totals "
                          "Gildfern keeps there: ") +
           what.join(QStringLiteral("; ")) +
           QStringLiteral(
               ".\n\nGildfern leaves it as it is and sums the account book's figures from its items "
               "instead: they are right, but a long account book lists more slowly. Once the other "
               "program no longer has it there, Gildfern keeps the totals again.");
}

} // namespace gildfern::keptnews
