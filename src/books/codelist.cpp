/*
 * Reads the named groups and sub lists of a book for choosing a code, and keeps group "0" named
 * "Income". The list queries leave out rows without a name and share one reader that expects the
 * code in column 0 and the name in column 1. Naming the income group first asks the read-only
 * check, and opens a transaction only when something has to be written.
 */
#include "books/codelist.h"

#include "platform/dbwait.h"

namespace gildfern::listcodes {

namespace {

std::vector<codeentry> readlist(db::statement& s) {
    std::vector<codeentry> all;
    while (s.next())
        all.push_back({s.text(0), s.text(1)});
    return all;
}

} // namespace

// The prefix is escaped before the wildcard is added: "1" gives "1%", and an empty prefix gives
// "%", which matches every code that is not null.
QString likeprefix(const QString& prefix) {
    return db::likeliteral(prefix) + u'%';
}

std::vector<codeentry> grouplist(db::connection& book) {
    db::statement s = book.query(QStringLiteral("SELECT codekind, \"Desc\" FROM codekindtable "
                                                "WHERE codekind IS NOT NULL AND \"Desc\" IS NOT NULL "
                                                "ORDER BY codekind"));
    return readlist(s);
}

std::vector<codeentry> sublist(db::connection& book, const QString& prefix) {
    db::statement s = book.query(QStringLiteral("SELECT code, CodeName FROM codesub "
                                                "WHERE CodeName IS NOT NULL AND code LIKE ? ESCAPE '\\' "
                                                "ORDER BY code"),
                                 likeprefix(prefix));
    return readlist(s);
}

// Should several named rows carry the code, the one with the lowest rowid decides the spelling.
std::optional<QString> namedsubcode(db::connection& book, const QString& code) {
    db::statement s = book.query(
        QStringLiteral(
            "SELECT code FROM codesub WHERE code = ? AND CodeName IS NOT NULL ORDER BY rowid LIMIT 1"),
        code);
    if (!s.next()) return std::nullopt;
    return s.text(0);
}

// Counts the rows of group "0" and those among them not named exactly "Income". With one row right
// and one null the result is 2 and 1, hence false; with no row, coalesce turns the null sum into 0
// and the count decides.
bool incomegroupnamed(db::connection& book) {
    db::statement s = book.query(
        QStringLiteral("SELECT count(*), coalesce(sum(\"Desc\" IS NULL OR \"Desc\" <> 'Income' COLLATE "
                       "BINARY), 0) FROM codekindtable WHERE codekind = '0'"));
    return s.next() && s.integer(0) > 0 && s.integer(1) == 0;
}

bool nameincomegroup(db::connection& book) {
    try {
        // Housekeeping nothing waits for: a lock is met at once.
        const db::waitguard atonce(book, db::lockwait::none());
        // Written only when it changes something: a start writes nothing to a book already right.
        if (incomegroupnamed(book)) return true;
        db::transaction t(book);
        // No row changed means that the group has no row yet, so it is inserted.
        if (book.exec(QStringLiteral("UPDATE codekindtable SET \"Desc\" = 'Income' WHERE codekind = '0'")) ==
            0)
            book.exec(
                QStringLiteral("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('0', 'Income')"));
        t.commit();
        return true;
    } catch (const db::error& e) {
        // Only a lock is turned into false, so that a caller can go on and try later.
        if (e.kind() != db::faultkind::busy) throw;
        return false;
    }
}

} // namespace gildfern::listcodes
