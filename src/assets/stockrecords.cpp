/*
 * Carries one stock account between a stockaccount and its certiinfo row. Both money fields are
 * kept as typed and become numbers in readoverview, where text that does not parse counts for
 * nothing. checkstock is separate from the writes, so a caller has to run it first.
 */
#include "assets/stockrecords.h"

#include "assets/records.h"

namespace gildfern::assets {

namespace {
// Gives null for an empty text, so a cleared box overwrites the old value with Null.
QString orNull(const QString& t) {
    return t.isEmpty() ? QString() : t;
}
} // namespace

std::optional<stockaccount> loadstock(db::connection& setup, std::int64_t idx) {
    db::statement s = setup.query("SELECT * FROM certiinfo WHERE idx = ?", idx);
    if (!s.next()) return std::nullopt;
    stockaccount a;
    a.idx = s.integer("idx");
    a.phday = s.date("phday");
    a.certioff = s.text("certioff");
    a.accountname = s.text("accountname");
    a.accountnum = s.text("accountnum");
    a.soname = s.text("soname");
    a.chumoney = s.text("chumoney");
    a.phmoney = s.text("phmoney");
    a.bigo = s.text("bigo");
    return a;
}

// Box 6 is checked because the rating amount feeds the stock total; the presumed price may be
// empty.
recordcheck checkstock(const stockaccount& a) {
    if (a.certioff.isEmpty()) return {QStringLiteral("Stock company is a required field!"), 1};
    if (a.accountname.isEmpty()) return {QStringLiteral("Title is a required field!"), 2};
    if (a.phmoney.isEmpty()) return {QStringLiteral("Rating amount is a required field!"), 6};
    return {};
}

std::int64_t addstock(db::connection& setup, const stockaccount& a) {
    // Keeps the choice of the next num and the insert together. Without the commit below, the new
    // row would not be kept.
    db::transaction tr(setup);
    setup.exec(
        "INSERT INTO certiinfo (num, phday, certioff, accountname, accountnum, soname, chumoney, phmoney, "
        "bigo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        nextnum(setup, family::stock), a.phday, orNull(a.certioff), orNull(a.accountname),
        orNull(a.accountnum), orNull(a.soname), orNull(a.chumoney), orNull(a.phmoney), orNull(a.bigo));
    const std::int64_t key = setup.lastid();
    tr.commit();
    return key;
}

// Writes all fields but num, so the caller passes a complete record: a field left empty is
// cleared, not kept. False means that no row has this idx.
bool updatestock(db::connection& setup, const stockaccount& a) {
    return setup.exec(
               "UPDATE certiinfo SET phday = ?, certioff = ?, accountname = ?, accountnum = ?, soname = ?, "
               "chumoney = ?, phmoney = ?, bigo = ? WHERE idx = ?",
               a.phday, orNull(a.certioff), orNull(a.accountname), orNull(a.accountnum), orNull(a.soname),
               orNull(a.chumoney), orNull(a.phmoney), orNull(a.bigo), a.idx) > 0;
}

} // namespace gildfern::assets
