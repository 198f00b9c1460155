/*
 * Carries out the changes to list codes that reach over several tables: deleting a group, deleting
 * a sub code with what is booked under it, and moving those bookings to another sub code. The
 * deletes and the move each write inside one transaction that is committed last, so leaving early
 * or throwing commits nothing. Refusals come back as values whose texts the two message functions
 * supply, while database failures are thrown to the caller.
 */
#include "books/cascades.h"

#include "books/listcodes.h"

namespace gildfern::listcodes {

std::optional<QString> blockingsub(db::connection& c, const QString& group) {
    // An empty name marks a code without a named sub list, so it is passed over and does not block
    // the group.
    for (const QString& name : subnames(c, group))
        if (!name.isEmpty()) return name;
    return std::nullopt;
}

QString groupblockedmessage(const QString& subname) {
    return u'[' + subname + QStringLiteral("] Sub List found, Cannot Delete.");
}

bool deletegroup(db::connection& c, const QString& group) {
    if (!isgroupcode(group)) return false;
    db::transaction t(c);
    // The check stands inside the transaction, so it and the delete see the same state; returning
    // here leaves without a commit.
    if (blockingsub(c, group)) return false;
    c.exec(QStringLiteral("DELETE FROM codekindtable WHERE codekind = ?"), group);
    t.commit();
    return true;
}

void deletesub(db::connection& c, const QString& code) {
    db::transaction t(c);
    c.exec(QStringLiteral("DELETE FROM nayegtable WHERE code = ?"), code);
    c.exec(QStringLiteral("DELETE FROM codesub WHERE code = ?"), code);
    c.exec(QStringLiteral("DELETE FROM regtable WHERE code = ?"), code);
    c.exec(QStringLiteral("DELETE FROM myautoin WHERE code = ?"), code);
    c.exec(QStringLiteral("DELETE FROM myautode WHERE code = ?"), code);
    t.commit();
}

moveoutcome movesub(db::connection& c, const QString& source, const QString& typed) {
    if (typed.isEmpty()) return {moveresult::cancelled, {}};
    if (typed.size() != 2) return {moveresult::wronglength, {}};
    // From here on the stored spelling is used rather than the typed one, so that moved rows match
    // the target's own code exactly.
    const std::optional<QString> target = subinuse(c, typed);
    if (!target) return {moveresult::notinuse, {}};
    if (isincome(source) && !isincome(*target)) return {moveresult::incometoexpense, {}};
    if (!isincome(source) && isincome(*target)) return {moveresult::expensetoincome, {}};
    // The table codesub is left out on purpose of the loop: the source sub list keeps its own row
    // and name and only loses its bookings.
    db::transaction t(c);
    for (const char* table : {"nayegtable", "regtable", "myautoin", "myautode"})
        c.exec(QStringLiteral("UPDATE %1 SET code = ? WHERE code = ?").arg(QLatin1String(table)), *target,
               source);
    t.commit();
    return {moveresult::moved, *target};
}

QString movemessage(moveresult r, const QString& typed) {
    switch (r) {
    case moveresult::cancelled:
        return QString();
    case moveresult::wronglength:
        return QStringLiteral("Please enter 2 digits only.");
    case moveresult::notinuse:
        return QStringLiteral("The Sub List Code number [") + typed +
               QStringLiteral("] is a Sub List Code that is not in use.");
    case moveresult::incometoexpense:
        return QStringLiteral("Income code number cannot be changed to Expense code number.");
    case moveresult::expensetoincome:
        return QStringLiteral("Expense code number cannot be changed to Income code number.");
    case moveresult::moved:
        return QStringLiteral("Changes to the Sub List code has been made.");
    }
    return QString();
}

} // namespace gildfern::listcodes
