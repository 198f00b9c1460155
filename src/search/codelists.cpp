/*
 * Reads the named groups and sub lists of the book and puts them in code order. Both readers take
 * their rows in rowid order, let firstnamed reduce them to one per code, then walk codealphabet
 * and look each character up, so the alphabet sets the order and codes outside it drop out.
 * groupentries starts from the same groups but gives an entry for each character, named or not.
 */
#include "search/codelists.h"

#include "search/chartlabels.h"

#include <map>

namespace gildfern::search {

// seriescolour takes a character's position here as its colour index, "a" being 10, so a new order
// would recolour the charts.
const QString codealphabet = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");

namespace {

// The first named row of each code (compared without case), keyed by the lower-case code.
std::map<QString, namedcode> firstnamed(db::statement& s) {
    std::map<QString, namedcode> found;
    while (s.next()) {
        // A null name is passed over before its code is claimed, so a later row can still name it.
        // Among named duplicates such as "1a" and "1A" the lowest rowid wins.
        if (s.isnull(1)) continue;
        const QString code = s.text(0);
        found.try_emplace(code.toLower(), namedcode{code, s.text(1)});
    }
    return found;
}

} // namespace

QString chartentry(const namedcode& c) {
    return QStringLiteral("(") + c.code + QStringLiteral(") ") + foldlines(c.name);
}

QString subentry(const namedcode& c) {
    return c.name + QStringLiteral("(") + c.code + QStringLiteral(")");
}

std::vector<namedcode> namedgroups(db::connection& book) {
    db::statement s = book.query(QStringLiteral("SELECT codekind, \"Desc\" FROM codekindtable "
                                                "WHERE length(codekind) = 1 ORDER BY rowid"));
    const std::map<QString, namedcode> found = firstnamed(s);
    std::vector<namedcode> list;
    for (QChar c : codealphabet)
        if (auto it = found.find(QString(c)); it != found.end()) list.push_back(it->second);
    return list;
}

std::vector<namedcode> namedsubs(db::connection& book, const QString& group) {
    if (group.size() != 1) return {};
    db::statement s =
        book.query(QStringLiteral("SELECT code, CodeName FROM codesub "
                                  "WHERE length(code) = 2 AND substr(code, 1, 1) = ? COLLATE NOCASE "
                                  "ORDER BY rowid"),
                   group);
    const std::map<QString, namedcode> found = firstnamed(s);
    std::vector<namedcode> list;
    const QString g = group.toLower();
    for (QChar c : codealphabet)
        if (auto it = found.find(g + c); it != found.end()) list.push_back(it->second);
    return list;
}

QStringList groupentries(db::connection& book) {
    std::map<QString, QString> names;
    for (const namedcode& g : namedgroups(book))
        names[g.code.toLower()] = g.name;
    QStringList list;
    for (QChar c : codealphabet) {
        // The keys are lower case like the alphabet, so a group stored as "A" is found and listed
        // as "a".
        auto it = names.find(QString(c));
        list << (it == names.end() ? QString(c) : QString(c) + u' ' + it->second);
    }
    return list;
}

} // namespace gildfern::search
