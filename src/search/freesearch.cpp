/*
 * Turns the options of a search into SQL with bound values, runs it, and deletes found items.
 * preparesearch gathers a condition for each option in use, with its values in the same order, or
 * gives a refusal. runsearch hands the outcome to readinorder first and falls back on
 * readstatement when that returns nothing; both give the rows in the same order. sumof and
 * gridrows turn the rows into totals and cells. deleteasseen compares a listed item with the book
 * before it calls deleteitem.
 */
#include "search/freesearch.h"

#include "platform/dates.h"
#include "platform/dayspan.h"
#include "platform/numbercheck.h"
#include "search/foundcells.h"
#include "search/foundread.h"

namespace gildfern::search {

const QString gridformat = QStringLiteral(
    "^Num    |^Date            |<Item                                       |>Income                 "
    "|>Expense                 |<Sub List                            ");
const QString reverseddatestext = QStringLiteral("Starting date must be the same or before the ending date.");
const QString nooptiontext = QStringLiteral("No search option found");

namespace {

// The operator goes into the statement as text, not as a bound value, so it is drawn from these
// fixed strings alone.
const char* opof(comparison c) {
    switch (c) {
    case comparison::exact:
        return "=";
    case comparison::atleast:
        return ">=";
    case comparison::atmost:
        return "<=";
    case comparison::greater:
        return ">";
    case comparison::smaller:
        return "<";
    }
    return "=";
}

} // namespace

QStringList comparisonentries() {
    // In the order of the comparison enum, from entry 0 for exact to entry 4 for smaller; a change
    // to one needs the same change to the other.
    return {QStringLiteral("Exact amount"), QStringLiteral("Same or greater amount"),
            QStringLiteral("Same or smaller amount"), QStringLiteral("Greater amount"),
            QStringLiteral("Smaller amount")};
}

// Each piece adds its placeholders and its values together, so values[i] belongs to placeholder i
// + 1. A date range with an amount looked for on both sides gives four values: from, to, amount,
// amount.
prepared preparesearch(const options& o, bool newestfirst, bool widedates) {
    prepared p;
    // Equal days pass and make a search of one day.
    if (o.usedate && o.to < o.from) {
        p.refused = refusal::reverseddates;
        return p;
    }
    // The pieces in the order date, code, item, amount.
    // Without dates, or with dates over most of the book, the items are read in one pass and
    // sorted ("+A.iday" keeps the date index out: the same values in the same order); a walk of
    // the date index would fetch every item's page in date order.
    const bool onepass = !o.usedate || widedates;
    const QString iday = onepass ? QStringLiteral("+A.iday") : QStringLiteral("A.iday");
    QStringList pieces;
    if (o.usedate) {
        pieces << u'(' + iday + QStringLiteral(" >= ? AND ") + iday + QStringLiteral(" <= ?)");
        p.values.push_back(o.from);
        p.values.push_back(o.to);
    }
    if (o.usecode) {
        if (!o.subcode.isEmpty()) {
            pieces << QStringLiteral("A.code = ?");
            p.values.push_back(o.subcode);
        } else {
            pieces << QStringLiteral("A.code LIKE ? ESCAPE '\\'");
            // The group is matched as the start of the code. Only the "%" added here is a
            // wildcard; one within the group is escaped by likeliteral, which relies on the ESCAPE
            // clause of the piece.
            p.values.push_back(db::likeliteral(o.group) + u'%');
        }
    }
    if (!o.item.isEmpty()) {
        if (o.item.contains(QChar(0))) {
            // LIKE reads a text only up to a NUL, so a pasted NUL would cut the pattern short;
            // instr compares whole texts, and lower() folds the letters LIKE ignores the case of.
            pieces << QStringLiteral("instr(lower(A.Item), lower(?)) > 0");
            p.values.push_back(o.item);
        } else {
            pieces << QStringLiteral("A.Item LIKE ? ESCAPE '\\'");
            // A "%" on both sides finds the text anywhere within the item.
            p.values.push_back(u'%' + db::likeliteral(o.item) + u'%');
        }
    }
    if (!o.amount.isEmpty()) {
        const std::optional<money> amount = money::parse(o.amount);
        if (!amount) {
            p.refused = refusal::badamount;
            // Date and code values may already be in the list; a refused search carries none of
            // them.
            p.values.clear();
            return p;
        }
        const QString op = QString::fromLatin1(opof(o.cmp));
        // SQL finds no comparison with NULL true, so an item without the amount asked about is
        // left out, even for "smaller".
        switch (o.kind) {
        case amountkind::income:
            pieces << QStringLiteral("A.suip ") + op + QStringLiteral(" ?");
            p.values.push_back(*amount);
            break;
        case amountkind::expense:
            pieces << QStringLiteral("A.jichul ") + op + QStringLiteral(" ?");
            p.values.push_back(*amount);
            break;
        case amountkind::both:
            pieces << QStringLiteral("(A.suip ") + op + QStringLiteral(" ? OR A.jichul ") + op +
                          QStringLiteral(" ?)");
            // Bound twice, once for each side of the OR. An item with only one of the two amounts
            // is still found when that one fits.
            p.values.push_back(*amount);
            p.values.push_back(*amount);
            break;
        }
    }
    if (pieces.isEmpty()) {
        p.refused = refusal::nooption;
        return p;
    }
    // Built from the same pieces as sql, so the same values fit both. Its last column is the code
    // where sql has the name, because readinorder looks the name up itself.
    p.passsql = QStringLiteral("SELECT A.idx, A.iday, A.Item, A.suip, A.jichul, A.code FROM nayegtable AS A "
                               "WHERE ") +
                pieces.join(QStringLiteral(" AND "));
    // The key settles ties of day and text, so the order is complete. readinorder sorts by the
    // same three keys, and a change to the order here must be made there too.
    p.sql = QStringLiteral("SELECT A.idx, A.iday, A.Item, A.suip, A.jichul, B.CodeName "
                           "FROM nayegtable AS A, codesub AS B WHERE A.code = B.code AND ") +
            pieces.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ") + iday +
            (newestfirst ? QStringLiteral(" DESC, A.Item ASC, A.idx ASC")
                         : QStringLiteral(" ASC, A.Item ASC, A.idx ASC"));
    return p;
}

result runsearch(db::connection& book, const options& o, bool newestfirst) {
    // Reversed dates are kept away from the span test; preparesearch refuses them next.
    const bool wide = o.usedate && !(o.to < o.from) &&
                      db::spansmost(book, QStringLiteral("nayegtable"), o.from, o.to.addDays(1));
    const prepared p = preparesearch(o, newestfirst, wide);
    result r;
    r.refused = p.refused;
    // A refusal leaves both statements empty, so it has to return before anything is read.
    if (p.refused != refusal::none) return r;
    // Named and ordered here in one pass where the book allows it; else by the statement itself.
    if (std::optional<std::vector<founditem>> rows = readinorder(book, p, newestfirst)) {
        // A list without rows is an answer too; only nullopt leads on to the second read.
        r.rows = std::move(*rows);
        return r;
    }
    r.rows = readstatement(book, p);
    return r;
}

std::vector<founditem> readstatement(db::connection& book, const prepared& p) {
    std::vector<founditem> out;
    db::statement s = book.prepare(p.sql);
    // Placeholders are numbered from 1, hence i + 1; visit picks the bind that suits the type each
    // value holds.
    for (std::size_t i = 0; i < p.values.size(); ++i)
        std::visit([&](const auto& v) { s.bind(int(i) + 1, v); }, p.values[i]);
    while (s.next()) {
        founditem f;
        // The column numbers follow the SELECT list of p.sql and have to change with it.
        f.idx = s.integer(0);
        f.iday = dates::fromymd(s.text(1));
        f.item = s.text(2);
        f.suip = s.optamount(3);
        f.jichul = s.optamount(4);
        f.codename = s.text(5);
        out.push_back(std::move(f));
    }
    return out;
}

QString refusalmessage(refusal r) {
    switch (r) {
    case refusal::reverseddates:
        return reverseddatestext;
    case refusal::nooption:
        return nooptiontext;
    case refusal::badamount:
        return numbersonly;
    case refusal::none:
        break;
    }
    return {};
}

QString heading(std::size_t found) {
    return QStringLiteral("Search result  (found :") + QString::number(found) + u')';
}

totals sumof(const std::vector<founditem>& rows) {
    totals t;
    for (const founditem& f : rows) {
        // An absent amount adds nothing, so an item may count towards one total, both or neither.
        if (f.suip) t.income += *f.suip;
        if (f.jichul) t.expense += *f.jichul;
    }
    return t;
}

std::vector<QStringList> gridrows(const std::vector<founditem>& rows, const QString& moneyformat) {
    std::vector<QStringList> out;
    // Without items there is no total row either, as in foundcells::gridrows.
    if (rows.empty()) return out;
    out.reserve(rows.size() + 1);
    int r = 0;
    for (const founditem& f : rows) {
        // Raised before use, so the first item is number 1.
        ++r;
        QStringList cells;
        cells.reserve(6);
        for (int c = 0; c < 6; ++c)
            cells << celltext(f, r, c, moneyformat);
        out.push_back(std::move(cells));
    }
    const totals t = sumof(rows);
    // Six cells like an item's row, so that the caption falls in the item column and the sums
    // under income and expense.
    out.push_back({QString(), QString(), QStringLiteral("Total amount"), t.income.format(moneyformat),
                   t.expense.format(moneyformat), QString()});
    return out;
}

bool deleteitem(db::connection& book, std::int64_t idx) {
    return book.exec(QStringLiteral("DELETE FROM nayegtable WHERE idx = ?"), idx) > 0;
}

books::asseen deleteasseen(db::connection& book, const founditem& seen) {
    db::transaction t(book);
    // Tells a deleted item from an altered one. The join below comes back empty for a missing
    // item, but also for one whose code no longer has a codesub row, and that one is reported as
    // changed.
    if (book.scalar(QStringLiteral("SELECT count(*) FROM nayegtable WHERE idx = ?"), seen.idx) == 0)
        return books::asseen::gone;
    // Read as the search lists it: with the name of each sub list its code joins.
    db::statement s = book.query(QStringLiteral("SELECT A.iday, A.Item, A.suip, A.jichul, B.CodeName "
                                                "FROM nayegtable AS A, codesub AS B "
                                                "WHERE A.code = B.code AND A.idx = ?"),
                                 seen.idx);
    bool same = false;
    // Two codesub rows with equal codes list the item twice, perhaps under different names, so one
    // match is enough. An absent amount equals only an absent one: a zero in its place counts as
    // changed.
    while (!same && s.next())
        same = dates::fromymd(s.text(0)) == seen.iday && s.text(1) == seen.item &&
               s.optamount(2) == seen.suip && s.optamount(3) == seen.jichul && s.text(4) == seen.codename;
    // Returns ahead of the delete and the commit, so the item stays as it is.
    if (!same) return books::asseen::changed;
    deleteitem(book, seen.idx);
    t.commit();
    return books::asseen::same;
}

} // namespace gildfern::search
