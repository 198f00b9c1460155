/*
 * Sorts the book's groups and named sub lists into 36 fixed slots, and gives the report builders
 * their lookups and empty rows. A code's first character picks its slot through groupindex, while
 * sums are found by the whole code in lower case.
 */
#include "reports/reportgrid.h"

#include "reports/codepass.h"

namespace gildfern::reports {

QChar groupchar(int i) {
    // 'a' is 97, so 10 gives 87 + 10 = 'a' and 35 gives 122, 'z'.
    return i < 10 ? QChar(u'0' + i) : QChar(87 + i);
}

int groupindex(const QString& code) {
    if (code.isEmpty()) return -1;
    const QChar c = code.at(0).toLower();
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'z') return c.unicode() - 87;
    return -1;
}

std::vector<group> readgroups(db::connection& book) {
    std::vector<group> all(groupcount);
    std::vector<bool> named(groupcount, false);
    for (int i = 0; i < groupcount; ++i)
        all[i].ch = groupchar(i);
    // The first row of each group character gives its name, as a look-up by character would.
    db::statement k =
        book.query(QStringLiteral("SELECT codekind, \"Desc\" FROM codekindtable ORDER BY rowid"));
    while (k.next()) {
        const QString ch = k.text(0);
        if (ch.size() != 1) continue;
        const int i = groupindex(ch);
        if (i < 0 || named[i]) continue;
        named[i] = true;
        all[i].name = k.text(1);
    }
    db::statement s = book.query(
        QStringLiteral("SELECT code, CodeName FROM codesub WHERE CodeName IS NOT NULL ORDER BY rowid"));
    while (s.next()) {
        const QString code = s.text(0);
        const int i = groupindex(code);
        // A code that starts with neither a digit nor a letter from a to z is left out of the
        // reports.
        if (i >= 0) all[i].subs.push_back({code, s.text(1)});
    }
    return all;
}

summap sumsbycode(db::connection& book, const QDate& from, const QDate& until) {
    return sumsbycode(book, std::vector<dayrange>{{from, until}})[0];
}

codesums sumof(const summap& m, const QString& code) {
    // An unknown code yields two null sums, which celltext shows as "0".
    auto it = m.find(code.toLower());
    return it == m.end() ? codesums{} : it->second;
}

QString celltext(const std::optional<moneysum>& sum, const QString& fmt) {
    return sum ? sum->format(fmt) : QStringLiteral("0");
}

// `cols` must be set before the first call, as it fixes the number of cells. The returned
// reference holds only until the next addrow, which may move the rows.
reportrow& reportgrid::addrow(rowkind kind) {
    reportrow r;
    r.kind = kind;
    for (int c = 0; c < cols; ++c)
        r.cells.append(QString());
    rows.push_back(std::move(r));
    return rows.back();
}

} // namespace gildfern::reports
