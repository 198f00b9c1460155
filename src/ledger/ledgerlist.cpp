/*
 * Applies one change to an already listed ledger in memory, and checks or deletes a chosen entry
 * against what the list showed. The list edits work in newest-first order, because balances and
 * bands run down from the newest entry; a list kept oldest first is reversed for the step and
 * turned back afterwards. Entries read from the book go through rowreader, so they take the same
 * form as in a full read.
 */
#include "ledger/ledgerlist.h"

#include "platform/dates.h"

#include <algorithm>
#include <sqlite3.h>

namespace gildfern::ledger {

namespace {

const QString entrycolumns = QStringLiteral("SELECT idx, iday, Item, suip, jichul, code FROM nayegtable ");

// Runs step on the list in newest-first order, whatever order it is kept in.
template <class F> void newestfirstdo(std::vector<row>& rows, bool newestfirst, F step) {
    if (!newestfirst) std::reverse(rows.begin(), rows.end());
    step();
    if (!newestfirst) std::reverse(rows.begin(), rows.end());
}

// The bands counted from the newest entry, as a fresh read counts them.
void rebands(std::vector<row>& rows) {
    bool odd = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i].day != rows[i - 1].day) odd = !odd;
        rows[i].band = odd;
    }
}

} // namespace

// Both parts are needed: SQLite's data_version does not move for this connection's own commits,
// and total_changes does not see those of other connections.
bookstamp stampof(db::connection& book) {
    return {static_cast<std::int64_t>(sqlite3_total_changes(book.handle())),
            book.scalar(QStringLiteral("PRAGMA data_version"))};
}

std::optional<row> readentry(db::connection& book, std::int64_t idx) {
    db::statement s = book.query(entrycolumns + QStringLiteral("WHERE idx = ?"), idx);
    std::vector<row> one;
    rowreader(moneysum()).read(s, readsubnames(book), one);
    if (one.empty()) return std::nullopt;
    return one.front();
}

// Balance and band are left out of the comparison, since other entries can alter them.
asseen checkseen(db::connection& book, const row& seen) {
    const std::optional<row> now = readentry(book, seen.idx);
    if (!now) return asseen::gone;
    const bool same = now->day == seen.day && now->item == seen.item && now->suip == seen.suip &&
                      now->jichul == seen.jichul && now->codename == seen.codename;
    return same ? asseen::same : asseen::changed;
}

asseen deleteasseen(db::connection& book, const row& seen) {
    // The transaction opens before the check so that the comparison and the delete belong
    // together.
    db::transaction t(book);
    const asseen found = checkseen(book, seen);
    if (found != asseen::same) return found;
    book.exec(QStringLiteral("DELETE FROM nayegtable WHERE idx = ?"), seen.idx);
    t.commit();
    return asseen::same;
}

void addtolist(std::vector<row>& rows, bool newestfirst, const QDate& from, row entry, moneysum balance) {
    const moneysum step = stepof(entry);
    // Days are compared as text, which sorts by date because both are YYYY-MM-DD.
    if (entry.day < dates::ymd(from)) {
        // Older than every listed entry.
        for (row& r : rows)
            r.balance += step;
        return;
    }
    newestfirstdo(rows, newestfirst, [&] {
        // With the largest key it is the newest of its day: after the entries of later days.
        const auto at =
            std::partition_point(rows.begin(), rows.end(), [&](const row& r) { return r.day > entry.day; });
        for (auto r = rows.begin(); r != at; ++r)
            r->balance += step;
        // Uses the newer neighbour's balance, so the loop above must have run first. With balances
        // 100 (step 20) and 80, an entry of +5 between them makes the top 105 and itself gets 105
        // - 20 = 85.
        entry.balance = at == rows.begin() ? balance : (at - 1)->balance - stepof(*(at - 1));
        rows.insert(at, std::move(entry));
        rebands(rows);
    });
}

void movestart(db::connection& book, std::vector<row>& rows, bool newestfirst, const QDate& oldfrom,
               const QDate& newfrom, moneysum balance) {
    newestfirstdo(rows, newestfirst, [&] {
        // Dropping older rows leaves the remaining balances and bands right, as both count from
        // the newest. The return leaves only the lambda, so the list is still turned back.
        if (newfrom >= oldfrom) {
            const QString first = dates::ymd(newfrom);
            const auto at = std::partition_point(rows.begin(), rows.end(),
                                                 [&](const row& r) { return !(r.day < first); });
            rows.erase(at, rows.end());
            return;
        }
        db::statement s = book.query(
            entrycolumns + QStringLiteral("WHERE iday >= ? AND iday < ? ORDER BY iday DESC, idx DESC"),
            newfrom, oldfrom);
        // Continuing from the oldest listed row carries on its balance and band.
        rowreader reader = rows.empty() ? rowreader(balance) : rowreader(rows.back());
        reader.read(s, readsubnames(book), rows);
    });
}

} // namespace gildfern::ledger
