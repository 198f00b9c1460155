/*
 * Keeps the main window's options in two databases, through connections the caller passes in. The
 * sort and point choices are packed into one digit, readok, in the master's iljungt table; the
 * other three are columns of the first setupval row. The find functions only look, while the read
 * functions build on them and store defaults for what is missing. Writes to setupval go through
 * setuprow inside a transaction, since the table may still be empty.
 */
#include "ledger/mainoptions.h"

#include "platform/msgbox.h"

namespace gildfern::ledger {

const QString wholepattern = QStringLiteral("###,###,###,##0");
const QString pointpattern = QStringLiteral("###,###,###,##0.00");
const QString defaultprogramname = QStringLiteral("Gildfern");

namespace {

const QString mainorderkey = QStringLiteral("mainorder");

// The options row is the first row of setupval; it is made when the table is empty.
std::int64_t setuprow(db::connection& setup) {
    // With several rows the lowest rowid wins, the same choice readsetupinto makes, so reads and
    // writes meet on one row.
    db::statement s = setup.query(QStringLiteral("SELECT rowid FROM setupval ORDER BY rowid LIMIT 1"));
    if (s.next()) return s.integer(0);
    setup.exec(QStringLiteral("INSERT INTO setupval (s5) VALUES (?)"), defaultprogramname);
    return setup.lastid();
}

// The row made for the store and the value stored in it go together.
void storefield(db::connection& setup, const char* field, int value) {
    db::transaction t(setup);
    const std::int64_t id = setuprow(setup);
    // A column name can't be bound as a parameter, so it goes into the text; field must be a fixed
    // name from the code, as "s6" and "s7" are below.
    setup.exec(QStringLiteral("UPDATE setupval SET %1 = ? WHERE rowid = ?").arg(QLatin1String(field)), value,
               id);
    t.commit();
}

} // namespace

QString moneypattern(bool usepoint) {
    return usepoint ? pointpattern : wholepattern;
}

QString moneypattern(const mainorder& o) {
    return o.known ? moneypattern(o.usepoint) : QString();
}

mainorder readmainorder(db::connection& master, const QDate& today) {
    if (const std::optional<mainorder> o = findmainorder(master)) return *o;
    // The stored "1" decodes to sort on and point off, which is what mainorder{} holds; the two
    // must change together.
    master.exec(QStringLiteral("INSERT INTO iljungt (Memo, inputday, readok) VALUES (?, ?, ?)"), mainorderkey,
                today, QStringLiteral("1"));
    return mainorder{};
}

std::optional<mainorder> findmainorder(db::connection& master) {
    mainorder o;
    db::statement s =
        master.query(QStringLiteral("SELECT readok FROM iljungt WHERE Memo = ? LIMIT 1"), mainorderkey);
    if (!s.next()) return std::nullopt;
    const QString v = s.text(0);
    // The digit adds 1 for sort and 2 for point, so "2" is point without sort. The two-value
    // braces leave known at its default, true.
    if (v == u"0")
        o = {false, false};
    else if (v == u"1")
        o = {true, false};
    else if (v == u"2")
        o = {false, true};
    else if (v == u"3")
        o = {true, true};
    else
        o.known = false;
    return o;
}

void storemainorder(db::connection& master, const mainorder& o, const QDate& today) {
    // known isn't looked at, so storing replaces an unreadable value with a readable one. Both
    // boxes on give 1 + 2, stored as "3".
    const QString v = QString::number((o.sortrecent ? 1 : 0) + (o.usepoint ? 2 : 0));
    if (master.exec(QStringLiteral("UPDATE iljungt SET inputday = ?, readok = ? WHERE Memo = ?"), today, v,
                    mainorderkey) == 0)
        master.exec(QStringLiteral("INSERT INTO iljungt (Memo, inputday, readok) VALUES (?, ?, ?)"),
                    mainorderkey, today, v);
}

namespace {

// The first row's options as stored; true when one of them is missing (or the row).
bool readsetupinto(db::connection& setup, setupoptions& o) {
    db::statement s = setup.query(QStringLiteral("SELECT s5, s6, s7 FROM setupval ORDER BY rowid LIMIT 1"));
    if (!s.next()) return true;
    // A Null column leaves the field as the caller set it, so a fresh setupoptions supplies the
    // defaults.
    if (!s.isnull(0)) o.programname = s.text(0);
    if (!s.isnull(1)) o.autocodeview = s.integer(1) != 0 ? 1 : 0;
    if (!s.isnull(2)) o.inputorder = s.integer(2) != 0 ? 1 : 0;
    return s.isnull(0) || s.isnull(1) || s.isnull(2);
}

} // namespace

foundsetup findsetup(db::connection& setup) {
    foundsetup f;
    f.missing = readsetupinto(setup, f.options);
    return f;
}

setupoptions readsetup(db::connection& setup) {
    // Settings already whole are only read: a start writes nothing to them, nor waits for their
    // write lock.
    if (const foundsetup f = findsetup(setup); !f.missing) return f.options;
    db::transaction t(setup);
    const std::int64_t id = setuprow(setup); // the first row, made when there is none
    setupoptions o;
    // Read again inside the transaction, as another writer may have filled the row since the first
    // look.
    const bool missing = readsetupinto(setup, o);
    // coalesce fills just the Nulls. o isn't read again afterwards, so these defaults must match
    // those of setupoptions: the default name, 1 and 1.
    if (missing)
        setup.exec(QStringLiteral("UPDATE setupval SET s5 = coalesce(s5, ?), s6 = coalesce(s6, 1), "
                                  "s7 = coalesce(s7, 1) WHERE rowid = ?"),
                   defaultprogramname, id);
    t.commit();
    return o;
}

void storeautocodeview(db::connection& setup, int value) {
    storefield(setup, "s6", value);
}
void storeinputorder(db::connection& setup, int value) {
    storefield(setup, "s7", value);
}

void storeprogramname(db::connection& setup, const QString& name) {
    db::transaction t(setup);
    const std::int64_t id = setuprow(setup);
    setup.exec(QStringLiteral("UPDATE setupval SET s5 = ? WHERE rowid = ?"), name, id);
    t.commit();
}

std::optional<QString> changeprogramname(db::connection& setup, const QString& current) {
    const auto answer =
        msgbox::input(QStringLiteral("Enter the new name of the program! (less than 20 characters)"),
                      QStringLiteral("Change program name"), current);
    // Both early returns come before the store, so the old name stays in setupval.
    if (!answer || answer->isEmpty()) return std::nullopt;
    if (answer->size() > 20) {
        msgbox::ok(QStringLiteral("Please enter less than 20 characters for the program name."));
        return std::nullopt;
    }
    storeprogramname(setup, *answer);
    return *answer;
}

} // namespace gildfern::ledger
