#include "reports/reportgrid.h"

#include "platform/dayspan.h"

namespace gildfern::reports {

QChar groupchar(int i) {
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
        if (i >= 0) all[i].subs.push_back({code, s.text(1)});
    }
    return all;
}

summap sumsbycode(db::connection& book, const QDate& from, const QDate& until) {
    // Over most of the book the dates only filter ("+iday" keeps the date index out): the rows
    // come in code order through the code index, with every page in the cache, which costs about
    // half of a pass over the table whose rows are then sorted by code.
    const QString iday =
        (from.isValid() || until.isValid()) && db::spansmost(book, QStringLiteral("nayegtable"), from, until)
            ? QStringLiteral("+iday")
            : QStringLiteral("iday");
    QString sql = QStringLiteral("SELECT code, msum(suip), msum(jichul) FROM nayegtable");
    const bool f = from.isValid(), u = until.isValid();
    if (f && u)
        sql += QStringLiteral(" WHERE %1 >= ? AND %1 < ?").arg(iday);
    else if (f)
        sql += QStringLiteral(" WHERE %1 >= ?").arg(iday);
    else if (u)
        sql += QStringLiteral(" WHERE %1 < ?").arg(iday);
    sql += QStringLiteral(" GROUP BY code");
    db::statement s = book.prepare(sql);
    int i = 0;
    if (f) s.bind(++i, from);
    if (u) s.bind(++i, until);
    summap m;
    while (s.next()) {
        codesums& c = m[s.text(0).toLower()];
        // GROUP BY compares codes without case, so one spelling stands for all.
        c.suip = s.opttotal(1);
        c.jichul = s.opttotal(2);
    }
    return m;
}

codesums sumof(const summap& m, const QString& code) {
    auto it = m.find(code.toLower());
    return it == m.end() ? codesums{} : it->second;
}

QString celltext(const std::optional<moneysum>& sum, const QString& fmt) {
    return sum ? sum->format(fmt) : QStringLiteral("0");
}

reportrow& reportgrid::addrow(rowkind kind) {
    reportrow r;
    r.kind = kind;
    for (int c = 0; c < cols; ++c)
        r.cells.append(QString());
    rows.push_back(std::move(r));
    return rows.back();
}

} // namespace gildfern::reports
