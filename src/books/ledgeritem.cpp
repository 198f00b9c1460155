/*
 * Reads one nayegtable row into a value and writes it back, guarded against changes made in
 * between. The caller keeps the copy it loaded; updateasseen reads the row again, compares it with
 * that copy and only then writes the edited values.
 */
#include "books/ledgeritem.h"

namespace gildfern::books {

std::optional<ledgeritem> loaditem(db::connection& c, std::int64_t idx) {
    db::statement s = c.query(
        QStringLiteral("SELECT idx, iday, Item, suip, jichul, code FROM nayegtable WHERE idx = ?"), idx);
    if (!s.next()) return std::nullopt;
    ledgeritem r;
    r.idx = s.integer("idx");
    r.iday = s.date("iday");
    r.item = s.text("Item");
    r.suip = s.optamount("suip");
    r.jichul = s.optamount("jichul");
    r.code = s.text("code");
    return r;
}

bool updateitem(db::connection& c, const ledgeritem& i) {
    const QString item = i.item.isEmpty() ? QString() : i.item;
    return c.exec(QStringLiteral("UPDATE nayegtable SET iday = ?, Item = ?, suip = ?, jichul = ?, code = ? "
                                 "WHERE idx = ?"),
                  i.iday, item, i.suip, i.jichul, i.code, i.idx) > 0;
}

asseen updateasseen(db::connection& c, const ledgeritem& loaded, const ledgeritem& item) {
    db::transaction t(c);
    const std::optional<ledgeritem> now = loaditem(c, loaded.idx);
    if (!now) return asseen::gone;
    // Codes as stored, letter case included: a code another program respelled was changed.
    const bool same = now->iday == loaded.iday && now->item == loaded.item && now->suip == loaded.suip &&
                      now->jichul == loaded.jichul && now->code == loaded.code;
    // An amount that is nothing equals only nothing, so nothing against 0 counts as a change.
    if (!same) return asseen::changed;
    ledgeritem write = item;
    // The key comes from the loaded copy: with loaded.idx 7 and item.idx 0, row 7 is rewritten.
    write.idx = loaded.idx;
    updateitem(c, write);
    t.commit();
    return asseen::same;
}

QString notasseen(const QString& item, const QString& day, asseen found, const QString& outcome) {
    // Every value but gone reads as "changed", so call this only after a check that did not return
    // same.
    const QString what = found == asseen::gone ? QStringLiteral("deleted") : QStringLiteral("changed");
    return QStringLiteral("The item \"%1\" of %2 was %3 by another program meanwhile. %4")
        .arg(item, day, what, outcome);
}

} // namespace gildfern::books
