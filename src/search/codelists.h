#pragma once
// The group and sub lists of the open book as the search and chart windows offer them: codes in
// the order "0".."9", "a".."z", each code once.
#include "platform/db.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace gildfern::search {

// The 36 code characters in list order.
extern const QString codealphabet;

struct namedcode {
    QString code; // as stored
    QString name;
};

// "(" + code + ") " + name: an entry of the chart window's lists (and the chart's series name),
// on one line.
QString chartentry(const namedcode& c);

// The named groups in code order.
std::vector<namedcode> namedgroups(db::connection& book);
// The named sub lists of a group (its character followed by one code character), in code order.
std::vector<namedcode> namedsubs(db::connection& book, const QString& group);

// The search window's group list: one entry per code character, the character and its name
// ("1 Food"), or the character alone when the group has no name.
QStringList groupentries(db::connection& book);
// The search window's entry of a named sub list: "Food(1a)".
QString subentry(const namedcode& c);

} // namespace gildfern::search
