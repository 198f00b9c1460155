/*
 * Converts code characters to the numbers 0..35 and back, and reads and upserts the names in
 * codekindtable and codesub. The readers place each name at its character's number, so codeindex
 * finds a code's entry and codechar turns a position back into its code. Writing takes lowercase
 * codes only, while reading folds stored capitals to lowercase.
 */
#include "books/listcodes.h"

#include "books/codelist.h"

namespace gildfern::listcodes {

const QString incomename = QStringLiteral("Income");

QChar codechar(int k) {
    if (k < 0 || k >= count) return QChar();
    // 9 gives "9", 10 gives "a" and 35 gives "z"; a number outside 0..35 has already returned the
    // null character.
    return k <= 9 ? QChar(u'0' + k) : QChar(u'a' + (k - 10));
}

int codeindex(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'z') return u - u'a' + 10;
    return -1;
}

bool isgroupcode(const QString& code) {
    return code.size() == 1 && codeindex(code[0]) >= 0;
}

bool issubcode(const QString& code) {
    return code.size() == 2 && codeindex(code[0]) >= 0 && codeindex(code[1]) >= 0;
}

bool isincome(const QString& code) {
    // The length is not checked here, so the group code "0" passes as well as "0a".
    return code.startsWith(u'0');
}

namespace {

// Position of a stored code character; the columns compare without case, so "A" is "a".
int storedindex(QChar c) {
    return codeindex(c.toLower());
}

} // namespace

std::array<QString, count> groupnames(db::connection& c) {
    std::array<QString, count> names;
    std::array<bool, count> seen{};
    db::statement s = c.query(QStringLiteral("SELECT codekind, \"Desc\" FROM codekindtable ORDER BY rowid"));
    while (s.next()) {
        const QString code = s.text(0);
        if (code.size() != 1) continue;
        const int k = storedindex(code[0]);
        if (k < 0 || seen[k]) continue; // the first row of a code is the one a lookup finds
        // Marked even when the name is empty: a later duplicate must not name a code whose first
        // row leaves it free.
        seen[k] = true;
        names[k] = s.text(1);
    }
    return names;
}

std::array<QString, count> subnames(db::connection& c, const QString& group) {
    std::array<QString, count> names;
    if (!isgroupcode(group)) return names;
    std::array<bool, count> seen{};
    // The group is one letter or digit here, so it brings no wildcard of its own into the pattern.
    // "a%" also matches "a" and "abc", which the length check below drops.
    db::statement s = c.query(
        QStringLiteral("SELECT code, CodeName FROM codesub WHERE code LIKE ? ORDER BY rowid"), group + u'%');
    while (s.next()) {
        const QString code = s.text(0);
        if (code.size() != 2) continue;
        const int k = storedindex(code[1]);
        if (k < 0 || seen[k]) continue;
        seen[k] = true;
        names[k] = s.text(1);
    }
    return names;
}

void ensureincome(db::connection& c) {
    db::transaction t(c);
    if (c.scalar(QStringLiteral("SELECT count(*) FROM codekindtable WHERE codekind = '0'")) == 0)
        c.exec(QStringLiteral("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('0', ?)"), incomename);
    t.commit();
}

bool namegroup(db::connection& c, const QString& group, const QString& name) {
    if (!isgroupcode(group) || name.trimmed().isEmpty()) return false;
    db::transaction t(c);
    // An update that changes no row means the code is missing, and the insert follows. The update
    // also sets codekind because the match ignores case: a row stored as "A" becomes "a".
    if (c.exec(QStringLiteral("UPDATE codekindtable SET codekind = ?, \"Desc\" = ? WHERE codekind = ?"),
               group, name, group) == 0)
        c.exec(QStringLiteral("INSERT INTO codekindtable (codekind, \"Desc\") VALUES (?, ?)"), group, name);
    t.commit();
    return true;
}

bool namesub(db::connection& c, const QString& code, const QString& name) {
    const QString trimmed = name.trimmed();
    if (!issubcode(code) || trimmed.isEmpty()) return false;
    db::transaction t(c);
    if (c.exec(QStringLiteral("UPDATE codesub SET code = ?, CodeName = ? WHERE code = ?"), code, trimmed,
               code) == 0)
        c.exec(QStringLiteral("INSERT INTO codesub (code, CodeName) VALUES (?, ?)"), code, trimmed);
    t.commit();
    return true;
}

std::optional<QString> subinuse(db::connection& c, const QString& code) {
    // codeindex refuses capitals, so the shape is tested on a lowercase copy: "A1" passes as "a1".
    // The lookup still gets the code as it was given.
    if (!issubcode(code.toLower())) return std::nullopt;
    return namedsubcode(c, code);
}

} // namespace gildfern::listcodes
