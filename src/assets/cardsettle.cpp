/*
 * Gathers the unsettled quotas of a card, lets each be given a bank account, a ledger code or
 * both, and posts them together. A settlerow holds typed values for posting beside the cells for
 * display, but cells 8 (account name) and 9 (code) also decide what postsettlement writes. The
 * apply and cancel functions keep those cells, the bank key and the one shared date in step. Codes
 * come from the account book, which may not be open, while quotas and bank entries live in the
 * setup database.
 */
#include "assets/cardsettle.h"

#include "app/md.h"
#include "platform/dates.h"

#include <unordered_map>

namespace gildfern::assets {

// Both headers name the same twelve columns, and column k shows cells[k] of a settlerow. The code
// below addresses cells by number, so a column moved here must move there too.
const QString settleformatshort = QStringLiteral(
    "^Num|^Date       |<Payee             |>Settling amount A|>Service charge B|>A + B            "
    "|^Settling date|^Quota num|<Account name        |^Code|<Sub List      |^Date       ");
const QString settleformatlong = QStringLiteral(
    "^Num |^Transaction date |<Payee                   |>Settling amount(A)   |>Service charge(B)|>Total "
    "amount(A+B) |^Settling date     |^Quota num|<Account name             |^Code|<Sub List      |^Date     "
    " ");

namespace {
// The fields a settle row reads, looked up once per statement.
struct quotafields {
    int idx, cardday, payday, usemoney, susum, item, whatnum;
    explicit quotafields(const db::statement& s)
        : idx(s.index("idx")), cardday(s.index("cardday")), payday(s.index("payday")),
          usemoney(s.index("usemoney")), susum(s.index("susum")), item(s.index("Item")),
          whatnum(s.index("whatnum")) {}
};

// A quota row from the current row of a statement over cardtable, numbered n.
settlerow quotarow(const db::statement& s, const quotafields& f, std::size_t n, const QString& pattern) {
    settlerow r;
    // All twelve cells must exist, because they are assigned by index from here on, also by the
    // apply functions.
    for (int i = 0; i < 12; ++i)
        r.cells << QString();
    r.cardidx = s.integer(f.idx);
    r.cardday = s.date(f.cardday);
    r.payday = s.date(f.payday);
    r.a = s.amount(f.usemoney);
    // A Null charge counts as zero, so the sum needs no special case.
    r.b = s.optamount(f.susum).value_or(money());
    r.cells[0] = QString::number(n);
    r.cells[1] = dates::yymmdd(r.cardday);
    r.cells[2] = s.text(f.item);
    r.cells[3] = r.a.format(pattern);
    // A zero charge leaves its cell blank.
    if (!r.b.iszero()) r.cells[4] = r.b.format(pattern);
    r.cells[5] = (r.a + r.b).format(pattern);
    r.cells[6] = dates::yymmdd(r.payday);
    // A full payment has no quota number (savepurchase stores Null), so its cell stays blank.
    if (!s.isnull(f.whatnum) && s.integer(f.whatnum) != 0) r.cells[7] = QString::number(s.integer(f.whatnum));
    return r;
}
} // namespace

// Looks only at the key: a quota that is already settled or not yet due is returned as well. The
// result has one row, or none when the key does not exist.
std::vector<settlerow> readsettlequota(db::connection& setup, std::int64_t key, const QString& pattern) {
    std::vector<settlerow> out;
    db::statement s = setup.query("SELECT * FROM cardtable WHERE idx = ?", key);
    if (s.next()) out.push_back(quotarow(s, quotafields(s), 1, pattern));
    return out;
}

std::vector<settlerow> readsettlerows(db::connection& setup, std::int64_t card, const QDate& cutoff,
                                      const std::vector<std::int64_t>& keys, const QString& pattern) {
    std::unordered_map<std::int64_t, std::size_t> place; // key -> position in keys
    place.reserve(keys.size());
    // emplace keeps the first position of a repeated key; the later position stays empty and is
    // dropped below, so no quota is listed twice.
    for (std::size_t i = 0; i < keys.size(); ++i)
        place.emplace(keys[i], i);
    std::vector<std::optional<settlerow>> byplace(keys.size());
    db::statement s =
        setup.query("SELECT * FROM cardtable WHERE cardnum = ? AND payday <= ? AND ispay = 0", card, cutoff);
    const quotafields f(s);
    while (s.next()) {
        const auto p = place.find(s.integer(f.idx));
        // The number 0 is provisional, since the final one depends on which keys turn out to be
        // missing.
        if (p != place.end()) byplace[p->second] = quotarow(s, f, 0, pattern);
    }
    std::vector<settlerow> out;
    out.reserve(keys.size());
    for (auto& r : byplace) {
        // A key has no row here when its quota was settled or deleted, belongs to another card or
        // falls due after the cutoff. The rest keep the order of keys: for 7, 3, 9 with 3 settled,
        // 7 becomes row 1 and 9 row 2.
        if (!r) continue;
        r->cells[0] = QString::number(out.size() + 1);
        out.push_back(std::move(*r));
    }
    return out;
}

QStringList settletotal(const std::vector<settlerow>& rows, const QString& pattern) {
    money s3, s4;
    for (const settlerow& r : rows) {
        // Adds the stored amounts and not the formatted text, so rounding in the display cannot
        // build up. The cell only tells whether the row takes part.
        if (!r.cells[3].isEmpty()) s3 += r.a;
        if (!r.cells[4].isEmpty()) s4 += r.b;
    }
    QStringList t;
    for (int i = 0; i < 12; ++i)
        t << QString();
    // Continues the numbering of the rows; with no rows the total is number 1 and its sums are
    // zero.
    t[0] = QString::number(rows.size() + 1);
    t[2] = QStringLiteral("Total amount");
    t[3] = s3.format(pattern);
    t[4] = s4.format(pattern);
    t[5] = (s3 + s4).format(pattern);
    return t;
}

void moverow(std::vector<settlerow>& from, std::size_t r, std::vector<settlerow>& to) {
    // An index outside the list is ignored and changes neither list.
    if (r >= from.size()) return;
    settlerow row = from[r];
    // The row takes the next number in its new list. The rows left behind keep theirs: taking row
    // 2 of 3 leaves 1 and 3.
    row.cells[0] = QString::number(to.size() + 1);
    to.push_back(row);
    from.erase(from.begin() + std::ptrdiff_t(r));
}

// The name put into cell 8 is also the mark by which postsettlement knows to write a bank entry,
// so it must not be empty. The row has a single day, so a date given here replaces one set along
// with a code.
void applybank(settlerow& row, const QString& accountname, std::int64_t bankidx, const QDate& day) {
    row.cells[8] = accountname;
    row.bankidx = bankidx;
    row.day = day;
    row.cells[11] = dates::yymmdd(day);
}

void cancelbank(settlerow& row) {
    row.cells[8].clear();
    row.bankidx = 0;
    // The date is shared with the ledger code, so it goes only when no code is left that needs it.
    if (row.cells[9].isEmpty()) {
        row.cells[11].clear();
        row.day = QDate();
    }
}

// Cell 9 is the mark for the ledger entry, as cell 8 is for the bank entry. The day set here also
// becomes the date of a bank entry already chosen.
void applycode(settlerow& row, const QString& code, const QString& name, const QDate& day) {
    row.cells[9] = code;
    row.cells[10] = name;
    row.day = day;
    row.cells[11] = dates::yymmdd(day);
}

void cancelcode(settlerow& row) {
    row.cells[9].clear();
    row.cells[10].clear();
    // The counterpart of the test in cancelbank: the date stays while an account is still chosen.
    if (row.cells[8].isEmpty()) {
        row.cells[11].clear();
        row.day = QDate();
    }
}

namespace {
// The text as a LIKE prefix that matches its characters literally.
QString likeprefix(const QString& text) {
    QString t = text;
    // The backslash has to come first; done later, it would double the ones that the next two
    // replacements add. The text 1_ becomes 1\_% and so matches codes that begin with 1_
    // literally.
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return t + QLatin1Char('%');
}
} // namespace

// An empty text lists the groups, any other text the sub codes that begin with it. The header is
// set before the test for an open book, so the grid has its columns even when there are no rows.
// Each row holds the code first and the name second, which checksettlecode relies on.
codelistview readcodelist(db::connection& book, const QString& text) {
    codelistview v;
    if (text.isEmpty()) {
        v.format = QStringLiteral("^Code  |<Group list                               ");
        if (!book.isopen()) return v; // no book: no codes to list
        db::statement s =
            book.query("SELECT codekind, \"Desc\" FROM codekindtable WHERE codekind IS NOT NULL AND "
                       "\"Desc\" IS NOT NULL ORDER BY codekind");
        while (s.next())
            v.rows.push_back({s.text(0), s.text(1)});
        return v;
    }
    v.format = QStringLiteral("^Code  |<Sub List                                 ");
    if (!book.isopen()) return v;
    db::statement s =
        book.query("SELECT code, CodeName FROM codesub WHERE CodeName IS NOT NULL AND code LIKE ? "
                   "ESCAPE '\\' ORDER BY code",
                   likeprefix(text));
    while (s.next())
        v.rows.push_back({s.text(0), s.text(1)});
    return v;
}

// Returns an empty text when the code can be used. name and stored may be null, and they are
// written only on success.
QString checksettlecode(db::connection& book, const QString& code, QString* name, QString* stored) {
    if (!book.isopen()) return QString::fromLatin1(nobookopen);
    if (code.size() != 2) return QStringLiteral("The entered List Code is wrong!");
    // Reached only with two characters, so this catches two blanks.
    if (code.trimmed().isEmpty()) return QStringLiteral("Please fill in the Code List field!");
    const codelistview v = readcodelist(book, code);
    if (v.rows.empty()) return QStringLiteral("Please fill in the code that is currently being used!");
    if (code.startsWith(QLatin1Char('0'))) return QStringLiteral("Income code cannot be used.");
    if (name) *name = v.rows.front()[1];
    // The list is matched by prefix and sorted by code, so the first row is the lowest match and
    // can be longer than the two characters typed.
    if (stored) *stored = v.rows.front()[0];
    return {};
}

settleoutcome postsettlement(db::connection& setup, const std::vector<settlerow>& rows,
                             const settlebook& book) {
    settleoutcome out;
    for (const settlerow& r : rows)
        if (!r.cells[9].isEmpty()) out.ledger = true;
    std::optional<db::attachment> a;
    // The book is attached only when some row has a code, so a settlement through bank accounts
    // alone never opens it. The attachment is held outside the lambda and so lasts until the
    // transaction has ended.
    if (out.ledger) a.emplace(setup, book.path, QStringLiteral("sb"), book.key);
    return db::writeacross(setup, [&](db::transaction& tr) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const settlerow& r = rows[i];
            // The list was read when the window opened: a quota settled (or deleted) since then is
            // not paid a second time, and nothing of this settlement is written.
            if (setup.exec("UPDATE cardtable SET ispay = 1 WHERE idx = ? AND ispay = 0", r.cardidx) != 1) {
                // Nothing will have been written, so the outcome must not report a ledger entry.
                // stale is the index of the row that staletext can describe.
                out.ledger = false;
                out.stale = i;
                return out; // the guard rolls back
            }
            // Bank and ledger each get the full sum: a quota of 100 with a charge of 5 is entered
            // as 105 in both when both are chosen. A row with neither is only marked as settled.
            const money amount = r.a + r.b;
            if (!r.cells[8].isEmpty())
                setup.exec("INSERT INTO banktable (banknum, guraday, Item, inmoney, outmoney, Memo) VALUES "
                           "(?, ?, ?, "
                           "NULL, ?, NULL)",
                           r.bankidx, r.day, r.cells[2], amount);
            // The amount goes into jichul and suip stays Null, which fits checksettlecode refusing
            // income codes.
            if (!r.cells[9].isEmpty())
                setup.exec(
                    "INSERT INTO sb.nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, NULL, ?, ?)",
                    r.day, r.cells[2], amount, r.cells[9]);
        }
        // Reached only when every row was still unsettled, so the settlement is stored whole or
        // not at all.
        tr.commit();
        return out;
    });
}

QString staletext(const settlerow& row) {
    // The three texts are passed in one arg call, which replaces all markers in a single pass.
    // With chained calls, a payee containing %3 would be taken for a marker.
    return QStringLiteral("The quota in row %1 (%2, %3) has been settled or deleted in the meantime. Nothing "
                          "was settled.")
        .arg(row.cells[0], row.cells[2], row.cells[6]);
}

} // namespace gildfern::assets
