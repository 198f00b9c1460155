/*
 * Keeps the address list's column titles in one settings row and the addresses themselves in a
 * table of another connection. Titles, field names, length limits and header blanks are arrays
 * sharing one index from 0, while callers number titles and columns from 1. Titles go from
 * loadtitles through addressformat into a header string, which formatheaders takes apart again.
 * Addresses are read by field name into optional fields and turned into grid cells or saved from
 * the entry boxes. The checks only return a message, so callers run them before saving.
 */
#include "organizer/addressbook.h"

#include "platform/lineends.h"

namespace gildfern::organizer {

namespace {

const QString titlerow = QStringLiteral("41");

// The longest title accepted for each column (0: no limit) and the refusal.
struct titlelimit {
    // Tested before the message is used: the last column has 0 here and a null message.
    int chars;
    const char* message;
};
const titlelimit limits[naddressfields] = {
    {15, "Please enter less than 15 characters."},   {25, "Please enter less than 25 characters."},
    {25, "Please enter less than 25 characters."},   {25, "Please enter less than 25 characters."},
    {25, "Please enter less than 25 characters."},   {50, "Please enter less than 50 characters."},
    {125, "Please enter less than 125 characters."}, {75, "Please enter less than 75 characters."},
    {75, "Please type less than 75 characters."},    {0, nullptr},
};

// The blanks after each title in the header format: they set the column widths.
const int trailing[naddressfields] = {9, 13, 13, 13, 11, 19, 13, 49, 1, 44};

// Opens no transaction itself. Both callers hold one, so that finding the row missing and adding
// it are committed together.
void insertdefaults(db::connection& setup) {
    const addresstitles& t = defaulttitles();
    setup.exec(QStringLiteral("INSERT INTO usercolor1 (\"Desc\", color1, color2, color3, color4, color5, "
                              "color6, color7, color8, color9, color10) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
               titlerow, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9]);
}

bool hastitlerow(db::connection& setup) {
    return setup.scalar(QStringLiteral("SELECT count(*) FROM usercolor1 WHERE \"Desc\" = ?"), titlerow) > 0;
}

// Looks columns up by name, so the SELECT * of its callers does not depend on the table's column
// order. A Null column leaves its field without a value, distinct from an empty text.
address readaddress(const db::statement& s) {
    address a;
    a.num = s.integer("num");
    for (int i = 0; i < naddressfields; ++i) {
        const int col = s.index(addressfields[i]);
        if (!s.isnull(col)) a.fields[i] = s.text(col);
    }
    return a;
}

// An empty QString need not be a null one; returning a null QString is what lets an empty box be
// stored as Null.
QString nullwhenempty(const QString& box) {
    return box.isEmpty() ? QString() : box;
}

} // namespace

// The order is shared with the titles, limits and blanks above and with the bound values in
// saveaddress, so a field moved here must move in all of them.
const char* const addressfields[naddressfields] = {"Name",  "hp",       "tel1", "tel2",   "fax",
                                                   "email", "homepage", "juso", "zipnum", "bigo"};

const addresstitles& defaulttitles() {
    static const addresstitles t = {QStringLiteral("Name"),     QStringLiteral("Cell Phone"),
                                    QStringLiteral("Phone 1"),  QStringLiteral("Phone 2"),
                                    QStringLiteral("Fax"),      QStringLiteral("E-mail"),
                                    QStringLiteral("Homepage"), QStringLiteral("Address"),
                                    QStringLiteral("Zip code"), QStringLiteral("Memo")};
    return t;
}

addresstitles loadtitles(db::connection& setup) {
    db::transaction tx(setup);
    db::statement s = setup.query(QStringLiteral("SELECT color1, color2, color3, color4, color5, color6, "
                                                 "color7, color8, color9, color10 FROM usercolor1 "
                                                 "WHERE \"Desc\" = ? LIMIT 1"),
                                  titlerow);
    addresstitles t;
    if (s.next()) {
        for (int i = 0; i < naddressfields; ++i)
            t[i] = s.text(i);
        // Leaves without a commit, as nothing was written on this path.
        return t;
    }
    insertdefaults(setup);
    tx.commit();
    return defaulttitles();
}

// Title 2 is checked against limits[1], so an answer of 26 characters is refused. A number outside
// 1 to 10 gives no message, and savetitle ignores the same numbers.
QString checktitle(int n, const QString& answer) {
    if (n < 1 || n > naddressfields) return QString();
    const titlelimit& l = limits[n - 1];
    if (l.chars > 0 && answer.size() > l.chars) return QString::fromLatin1(l.message);
    return QString();
}

void savetitle(db::connection& setup, int n, const QString& answer) {
    if (n < 1 || n > naddressfields) return;
    db::transaction tx(setup);
    // Without the row the UPDATE below would match nothing and the new title would be lost.
    if (!hastitlerow(setup)) insertdefaults(setup);
    // The column is chosen from a fixed list by number; the title itself is bound.
    setup.exec(QStringLiteral("UPDATE usercolor1 SET color%1 = ? WHERE \"Desc\" = ?").arg(n), answer,
               titlerow);
    tx.commit();
}

// With the default titles the string starts "^Num  |<Name", nine blanks, then "|<Cell Phone" and
// thirteen blanks.
QString addressformat(const addresstitles& t) {
    QString f = QStringLiteral("^Num  ");
    for (int i = 0; i < naddressfields; ++i)
        f += QStringLiteral("|<") + t[i] + QString(trailing[i], QLatin1Char(' '));
    return f;
}

// Only one leading mark is dropped from each part: "^Num  " becomes "Num  ", its blanks kept
// because they carry the column width.
QStringList formatheaders(const QString& format) {
    QStringList out;
    for (QString part : format.split(QLatin1Char('|'))) {
        if (!part.isEmpty() &&
            (part[0] == QLatin1Char('^') || part[0] == QLatin1Char('<') || part[0] == QLatin1Char('>')))
            part.remove(0, 1);
        out << part;
    }
    return out;
}

std::vector<address> listaddresses(db::connection& master, int item, const QString& keyword) {
    QString sql = QStringLiteral("SELECT * FROM address");
    // An item outside 1 to 10 lists every address and leaves the keyword unused.
    const bool search = item >= 1 && item <= naddressfields;
    if (search)
        // The column comes from the fixed field list; the keyword is bound. Its "%" and "_" stay
        // wildcards, as the keyword search has always treated them.
        sql += QStringLiteral(" WHERE %1 LIKE ?").arg(QString::fromLatin1(addressfields[item - 1]));
    // The key settles the order of equal names, so that they do not change places between
    // listings.
    sql += QStringLiteral(" ORDER BY Name, num");
    db::statement s = master.prepare(sql);
    // Bound only for a search, as the statement has no parameter otherwise. Item 2 with the
    // keyword "010" becomes hp LIKE "%010%".
    if (search) s.bind(1, QStringLiteral("%") + keyword + QStringLiteral("%"));
    std::vector<address> out;
    while (s.next())
        out.push_back(readaddress(s));
    return out;
}

// Field i lands in cell i + 1, after the row number, so juso (field 7) is cell 8. A Null field
// shows as an empty cell.
QStringList addresscells(const address& a, int r) {
    QStringList cells{QString::number(r)};
    for (int i = 0; i < naddressfields - 1; ++i)
        cells << a.fields[i].value_or(QString());
    cells << lineends::oneline(a.fields[naddressfields - 1].value_or(QString()));
    return cells;
}

std::optional<address> loadaddress(db::connection& master, std::int64_t num) {
    db::statement s = master.query(QStringLiteral("SELECT * FROM address WHERE num = ?"), num);
    if (!s.next()) return std::nullopt;
    return readaddress(s);
}

// saveaddress does not repeat this check and would store an empty name as Null.
QString checkaddress(const std::array<QString, naddressfields>& boxes, const QString& title1) {
    if (boxes[0].isEmpty()) return QStringLiteral("Please fill in the field ") + title1;
    return QString();
}

std::int64_t saveaddress(db::connection& master, std::int64_t editnum,
                         const std::array<QString, naddressfields>& boxes) {
    std::array<QString, naddressfields> v;
    for (int i = 0; i < naddressfields; ++i)
        v[i] = nullwhenempty(boxes[i]);
    // Key 0 stands for a new address, which is why 0 can also report failure below.
    if (editnum == 0) {
        master.exec(QStringLiteral("INSERT INTO address (Name, hp, tel1, tel2, fax, email, homepage, juso, "
                                   "zipnum, bigo) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                    v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
        // Read straight after the insert on the same connection, before another insert can replace
        // it.
        return master.lastid();
    }
    const int changed =
        master.exec(QStringLiteral("UPDATE address SET Name = ?, hp = ?, tel1 = ?, tel2 = ?, fax = ?, "
                                   "email = ?, homepage = ?, juso = ?, zipnum = ?, bigo = ? WHERE num = ?"),
                    v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], editnum);
    // SQLite counts a matched row as changed even when its values stay the same, so 0 means no
    // address has this key.
    return changed > 0 ? editnum : 0;
}

bool deleteaddress(db::connection& master, std::int64_t num) {
    return master.exec(QStringLiteral("DELETE FROM address WHERE num = ?"), num) > 0;
}

} // namespace gildfern::organizer
