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

} // namespace gildfern::books
