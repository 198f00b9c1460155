#pragma once
// The named list codes offered for choice beside an entry panel: the named group lists, or the
// named sub lists whose code begins with what is typed in the code box.
#include "platform/db.h"

#include <QString>
#include <optional>
#include <vector>

namespace gildfern::listcodes {

struct codeentry {
    QString code;
    QString name;
};

// The named groups, in code order.
std::vector<codeentry> grouplist(db::connection& book);
// The named sub lists whose code begins with prefix, taken literally and without case, in code
// order.
std::vector<codeentry> sublist(db::connection& book, const QString& prefix);

// The stored spelling of a named sub list's code, compared without case; nothing when no
// named sub list has this code.
std::optional<QString> namedsubcode(db::connection& book, const QString& code);

// Group "0" is named "Income": its row is added when missing, and its name is written. False
// when another program holds the book locked: the lock is met at once, nothing is written and the
// naming is for later. Any other failure is thrown.
bool nameincomegroup(db::connection& book);
// Whether group "0" is named so already: nameincomegroup would write nothing. Reads only.
bool incomegroupnamed(db::connection& book);

// A LIKE pattern (with ESCAPE '\') matching every text that begins with prefix.
QString likeprefix(const QString& prefix);

} // namespace gildfern::listcodes
