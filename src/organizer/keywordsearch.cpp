/*
 * Builds the prepared, fully bound SELECT behind a keyword search, leaving the caller to step
 * through its rows. The kind picks the WHERE text, and the number of values bound has to follow
 * that choice.
 */
#include "organizer/keywordsearch.h"

namespace gildfern::organizer {

std::optional<db::statement> keywordsearch(db::connection& master, const QString& table, const QString& order,
                                           int kind, const QString& keyword) {
    const QString title = QStringLiteral("subname LIKE ? ESCAPE '\\'");
    const QString content = QStringLiteral("Memo LIKE ? ESCAPE '\\'");
    QString where;
    if (kind == 1)
        where = title;
    else if (kind == 2)
        where = content;
    else if (kind == 3)
        where = title + QStringLiteral(" OR ") + content;
    else
        return std::nullopt;
    // Table and order are joined in as SQL text because placeholders stand only for values; the
    // keyword is bound instead.
    db::statement s = master.prepare(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") +
                                     where + QStringLiteral(" ORDER BY ") + order);
    // The keyword matches as typed: "%", "_" and "\" in it are plain characters.
    const QString pattern = QStringLiteral("%") + db::likeliteral(keyword) + QStringLiteral("%");
    s.bind(1, pattern);
    // Kind 3 has two placeholders, so the same pattern is bound twice.
    if (kind == 3) s.bind(2, pattern);
    return s;
}

} // namespace gildfern::organizer
