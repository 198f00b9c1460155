/*
 * Moves one insurance policy between a struct and its insinfo row, and supplies the choice lists
 * for its list fields. checkinsurance has to run before addinsurance or updateinsurance, as
 * neither of them tests the fields. The number fields travel as text in both directions, so
 * nothing here parses or rounds them. Adding takes the display order from nextnum; rewriting
 * leaves it as it was.
 */
#include "assets/insurancerecords.h"

#include "assets/records.h"

namespace gildfern::assets {

namespace {
// Qt tells a null QString from an empty one; both leave here as null, which is what ends up stored
// as Null.
QString orNull(const QString& t) {
    return t.isEmpty() ? QString() : t;
}
} // namespace

const QStringList& insuranceitems(int combo) {
    static const QStringList items[4] = {
        {QStringLiteral("Normal"), QStringLiteral("Not valid")},
        {QStringLiteral("Saving"), QStringLiteral("Security")},
        {QStringLiteral("Monthly"), QStringLiteral("Every 3 months"), QStringLiteral("Every 6 months"),
         QStringLiteral("Yearly"), QStringLiteral("Complete payment")},
        // The second class ends in a blank, stored and matched with it.
        {QStringLiteral("Cancer"), QStringLiteral("Disease/ilness "), QStringLiteral("Accident"),
         QStringLiteral("Injury"), QStringLiteral("Others")},
    };
    // Lists are numbered from 1, so combo 3 reads items[2]. A number outside 1..4, such as 0 or 7,
    // gets the first list instead of reading past the array.
    return items[(combo >= 1 && combo <= 4 ? combo : 1) - 1];
}

std::optional<insurancepolicy> loadinsurance(db::connection& setup, std::int64_t idx) {
    db::statement s = setup.query("SELECT * FROM insinfo WHERE idx = ?", idx);
    if (!s.next()) return std::nullopt;
    insurancepolicy p;
    p.idx = s.integer("idx");
    p.isst = s.text("isst");
    p.isgubun = s.text("isgubun");
    p.napipkind = s.text("napipkind");
    p.inskind = s.text("inskind");
    p.gday = s.date("gday");
    p.mday = s.date("mday");
    p.insoffice = s.text("insoffice");
    p.sangname = s.text("sangname");
    p.jungnum = s.text("jungnum");
    p.rname = s.text("rname");
    p.pname = s.text("pname");
    p.mannum = s.text("mannum");
    p.napnum = s.text("napnum");
    p.naptotal = s.text("naptotal");
    p.name = s.text("Name");
    p.bigo = s.text("bigo");
    return p;
}

// Tests run in box order, so with several boxes empty the first is reported. A box holding just
// blanks counts as filled.
recordcheck checkinsurance(const insurancepolicy& p) {
    if (p.insoffice.isEmpty()) return {QStringLiteral("Company name is a required field!"), 1};
    if (p.sangname.isEmpty()) return {QStringLiteral("Insurance name is a required field!"), 2};
    if (p.naptotal.isEmpty()) return {QStringLiteral("Total paid is a required field!"), 8};
    return {};
}

std::int64_t addinsurance(db::connection& setup, const insurancepolicy& p) {
    // The highest num is read and the row inserted in one transaction, so the number and the row
    // using it belong together.
    db::transaction tr(setup);
    setup.exec(
        "INSERT INTO insinfo (num, isst, isgubun, napipkind, inskind, gday, mday, insoffice, sangname, "
        "jungnum, rname, pname, mannum, napnum, naptotal, Name, bigo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?)",
        nextnum(setup, family::insurance), p.isst, p.isgubun, p.napipkind, p.inskind, p.gday, p.mday,
        orNull(p.insoffice), orNull(p.sangname), orNull(p.jungnum), orNull(p.rname), orNull(p.pname),
        orNull(p.mannum), orNull(p.napnum), orNull(p.naptotal), orNull(p.name), orNull(p.bigo));
    // Must follow the insert directly: a further insert on this connection would change the id.
    const std::int64_t key = setup.lastid();
    tr.commit();
    return key;
}

// num is not in the SET list, so an edited policy keeps its place in the list. A key with no row
// gives false.
bool updateinsurance(db::connection& setup, const insurancepolicy& p) {
    return setup.exec(
               "UPDATE insinfo SET isst = ?, isgubun = ?, napipkind = ?, inskind = ?, gday = ?, mday = ?, "
               "insoffice = ?, sangname = ?, jungnum = ?, rname = ?, pname = ?, mannum = ?, napnum = ?, "
               "naptotal = ?, Name = ?, bigo = ? WHERE idx = ?",
               p.isst, p.isgubun, p.napipkind, p.inskind, p.gday, p.mday, orNull(p.insoffice),
               orNull(p.sangname), orNull(p.jungnum), orNull(p.rname), orNull(p.pname), orNull(p.mannum),
               orNull(p.napnum), orNull(p.naptotal), orNull(p.name), orNull(p.bigo), p.idx) > 0;
}

} // namespace gildfern::assets
