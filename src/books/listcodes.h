#pragma once
// The list-code model of an account book: 36 group codes "0".."9", "a".."z" (group "0" is
// income), each with 36 sub codes (the group character followed by a code character). A code
// is in use when its row exists with a name; a missing row or a Null name marks it free.
// Everything here reads and writes the book connection it is given.
#include "platform/db.h"

#include <QString>
#include <array>
#include <optional>

namespace gildfern::listcodes {

constexpr int count = 36;        // code characters, and so groups and sub codes per group
constexpr int maxname = 25;      // longest group or sub name
extern const QString incomename; // "Income", the fixed name of group "0"

// Code character number k (0..35): "0".."9", then "a".."z".
QChar codechar(int k);
// The number of a code character, or -1 for anything else (capitals included).
int codeindex(QChar c);
// One or two characters of the alphabet, as a group or a sub code.
bool isgroupcode(const QString& code);
bool issubcode(const QString& code);
// A sub code whose first character is "0".
bool isincome(const QString& code);

// Names of the 36 groups, by code number; empty for a free group.
std::array<QString, count> groupnames(db::connection& c);
// Names of the 36 sub codes of one group, by the number of their second character.
std::array<QString, count> subnames(db::connection& c, const QString& group);

// Group "0" named "Income" when its row is missing; an existing row is left as it is.
void ensureincome(db::connection& c);

// Names a group (stored exactly as given) or a sub code (stored trimmed) by upsert.
// A name that is empty after trimming is not stored; returns whether a row was written.
bool namegroup(db::connection& c, const QString& group, const QString& name);
bool namesub(db::connection& c, const QString& code, const QString& name);

// The stored spelling of a sub code that is in use, compared without regard to case;
// nothing for a free code or a text that is no sub code.
std::optional<QString> subinuse(db::connection& c, const QString& code);

// The named lists shown for choice come from books/codelist.h (grouplist, sublist).

} // namespace gildfern::listcodes
