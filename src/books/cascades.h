#pragma once
// Deleting a group, deleting a sub list and moving a sub list's bookings to another sub
// list. A sub code is carried by the ledger, the budget, the pre-registered rules and the
// entries generated from them; each cascade over those tables is one transaction, so a
// failure part-way leaves every table as it was.
#include "platform/db.h"

#include <QString>
#include <optional>

namespace gildfern::listcodes {

// The name of the first named sub list of a group, in code order: it keeps the group from
// being deleted.
std::optional<QString> blockingsub(db::connection& c, const QString& group);
QString groupblockedmessage(const QString& subname);

// Deletes the group's own row unless a named sub list blocks it; returns whether it went.
bool deletegroup(db::connection& c, const QString& group);

// Deletes a sub code's rows from the ledger, the sub lists, the budget, the rules and the
// generated entries.
void deletesub(db::connection& c, const QString& code);

enum class moveresult { cancelled, wronglength, notinuse, incometoexpense, expensetoincome, moved };

struct moveoutcome {
    moveresult result;
    QString target; // the stored spelling of the target when the move ran
};

// Moves everything booked under source to the typed target, after the checks in their
// order: an empty answer, the length, the target in use, income stays income.
moveoutcome movesub(db::connection& c, const QString& source, const QString& typed);
// The message the user gets for an outcome; empty for a cancelled move.
QString movemessage(moveresult r, const QString& typed);

} // namespace gildfern::listcodes
