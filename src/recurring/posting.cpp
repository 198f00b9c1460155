/*
 * Writes due entries to the book, looking first for a myautode row of the same rule within the
 * entry's date window.
 */
#include "recurring/posting.h"

namespace gildfern::recurring {

int postdue(db::connection& book, const std::vector<listentry>& entries) {
    if (entries.empty()) return 0;
    db::transaction t(book);
    db::statement done = book.prepare(
        QStringLiteral("SELECT 1 FROM myautode WHERE janum = ? AND iday >= ? AND iday <= ? LIMIT 1"));
    db::statement made = book.prepare(QStringLiteral(
        "INSERT INTO myautode (janum, iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?, ?)"));
    db::statement item = book.prepare(
        QStringLiteral("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)"));
    int posted = 0;
    for (const listentry& e : entries) {
        // The three statements are prepared once and reused, so each is reset before new values
        // are bound.
        done.reset();
        done.bindall(e.num, e.windowbegin, e.windowlast);
        // The lookup also sees rows inserted earlier in this transaction, so a repeated entry in
        // the list is posted once.
        const bool already = done.next();
        done.reset();
        if (already) continue;
        made.reset();
        made.bindall(e.num, e.day, e.item, e.suip, e.jichul, e.code);
        made.run();
        item.reset();
        item.bindall(e.day, e.item, e.suip, e.jichul, e.code);
        item.run();
        ++posted;
    }
    t.commit();
    return posted;
}

} // namespace gildfern::recurring
