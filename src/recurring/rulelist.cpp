/*
 * Reads the rules and their generated entries for the grids, turns them into cell texts and
 * deletes a rule. Both readers take a count from the bare table next to the rows that can be
 * listed, so the two numbers may differ.
 */
#include "recurring/rulelist.h"

#include "platform/dates.h"

namespace gildfern::recurring {

const QString ruleformat = QStringLiteral(
    "^Num |^Applying Date|<Item                      |>Income         |>Expense        "
    "|<List Code             |^Starting Date  |^Ending Date  |<Memo                             ");
const QString detailformat =
    QStringLiteral("^Num|<Date       |<Item          |>Income         |>Expense         |<Sub List     ");

rulelist readrulelist(db::connection& book) {
    rulelist l;
    l.count = book.scalar(QStringLiteral("SELECT count(num) FROM myautoin"));
    if (l.count > 0) l.rules = readrules(book);
    return l;
}

QStringList rulecells(const rule& r, int num, const QString& moneyformat) {
    const QString p = pattern(moneyformat);
    // The cells follow the column order of ruleformat. An amount that is absent gives an empty
    // cell, not a zero, and inputtype 0 hides whatever end date is stored.
    return {QString::number(num),
            QString::number(r.autoday) + QStringLiteral(" Day"),
            r.item,
            r.suip ? r.suip->format(p) : QString(),
            r.jichul ? r.jichul->format(p) : QString(),
            r.codename,
            dates::ymd(r.stday),
            r.inputtype == 0 ? QStringLiteral("No end date") : dates::ymd(r.endday),
            oneline(r.bigo)};
}

generatedlist readgenerated(db::connection& book, std::int64_t num) {
    generatedlist g;
    // Counted without the join below: with three entries, one of them under a code missing from
    // codesub, count is 3 and rows holds 2.
    g.count = book.scalar(QStringLiteral("SELECT count(*) FROM myautode WHERE janum = ?"), num);
    if (g.count == 0) return g;
    db::statement s =
        book.query(QStringLiteral("SELECT A.iday, A.Item, A.suip, A.jichul, A.code, B.CodeName "
                                  "FROM myautode AS A, codesub AS B WHERE A.code = B.code AND A.janum = ? "
                                  "ORDER BY A.iday DESC, A.janum DESC"),
                   num);
    while (s.next()) {
        listentry e = readgeneratedrow(s);
        // The query does not select the rule's key, so it is filled in from the argument.
        e.num = num;
        g.rows.push_back(std::move(e));
    }
    return g;
}

QStringList generatedcells(const listentry& e, int num, const QString& moneyformat) {
    const QString p = pattern(moneyformat);
    return {QString::number(num),
            dates::yymmdd(e.day),
            e.item,
            e.suip ? e.suip->format(p) : QString(),
            e.jichul ? e.jichul->format(p) : QString(),
            e.codename};
}

bool deleterule(db::connection& book, std::int64_t num) {
    db::transaction t(book);
    // The result depends on this delete alone; generated entries are removed even when the rule
    // itself is already gone.
    const int gone = book.exec(QStringLiteral("DELETE FROM myautoin WHERE num = ?"), num);
    book.exec(QStringLiteral("DELETE FROM myautode WHERE janum = ?"), num);
    // Committing after both deletes keeps a failure from leaving generated entries without their
    // rule.
    t.commit();
    return gone > 0;
}

} // namespace gildfern::recurring
