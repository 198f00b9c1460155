/*
 * Reads, checks and writes one realinfo row as a realasset. The amounts stay text throughout and
 * are parsed later, by readoverview. checkreal has to come before either write, since addreal and
 * updatereal store what they are given.
 */
#include "assets/realrecords.h"

#include "assets/records.h"

namespace gildfern::assets {

namespace {
QString orNull(const QString& t) {
    return t.isEmpty() ? QString() : t;
}
} // namespace

std::optional<realasset> loadreal(db::connection& setup, std::int64_t idx) {
    db::statement s = setup.query("SELECT * FROM realinfo WHERE idx = ?", idx);
    if (!s.next()) return std::nullopt;
    realasset a;
    a.idx = s.integer("idx");
    // Taken over without a range check; readoverview copes with kinds outside 0..5.
    a.gubun = int(s.integer("gubun"));
    a.chday = s.date("chday");
    a.phday = s.date("phday");
    a.jasanname = s.text("jasanname");
    a.souju = s.text("souju");
    a.realmoney = s.text("realmoney");
    a.daemoney = s.text("daemoney");
    a.bigo = s.text("bigo");
    return a;
}

// Stops at the first empty field; owner, loan amount and memo may be empty.
recordcheck checkreal(const realasset& a) {
    if (a.jasanname.isEmpty()) return {QStringLiteral("Name of asset is a required field!"), 1};
    if (a.realmoney.isEmpty()) return {QStringLiteral("Rating amount is a required field!"), 3};
    return {};
}

std::int64_t addreal(db::connection& setup, const realasset& a) {
    // Covers both nextnum's read and the insert, so the new record goes last in the order it was
    // read from.
    db::transaction tr(setup);
    setup.exec("INSERT INTO realinfo (num, gubun, chday, phday, jasanname, souju, realmoney, daemoney, bigo) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               nextnum(setup, family::realestate), a.gubun, a.chday, a.phday, orNull(a.jasanname),
               orNull(a.souju), orNull(a.realmoney), orNull(a.daemoney), orNull(a.bigo));
    const std::int64_t key = setup.lastid();
    tr.commit();
    return key;
}

// The row is found by a.idx, so a must come from loadreal or carry a valid key; otherwise nothing
// matches and the result is false.
bool updatereal(db::connection& setup, const realasset& a) {
    return setup.exec(
               "UPDATE realinfo SET gubun = ?, chday = ?, phday = ?, jasanname = ?, souju = ?, realmoney = "
               "?, daemoney = ?, bigo = ? WHERE idx = ?",
               a.gubun, a.chday, a.phday, orNull(a.jasanname), orNull(a.souju), orNull(a.realmoney),
               orNull(a.daemoney), orNull(a.bigo), a.idx) > 0;
}

} // namespace gildfern::assets
