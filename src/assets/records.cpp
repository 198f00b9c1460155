/*
 * Handles what the five asset families have in common, and the bank account record besides. Each
 * shared function picks its family's row of fixed SQL through tablesof, so one body serves five
 * pairs of tables, and keys and numbers are bound as parameters. The display order lives in num,
 * which nextnum hands out, swaporder exchanges and the lists sort by, with idx settling ties.
 * Changes of more than one statement run in a transaction and take effect at commit.
 */
#include "assets/records.h"

#include <vector>

namespace gildfern::assets {

namespace {

// The initialisers in tablesof are positional, so a new member or a changed order here has to be
// repeated in all five rows.
struct tables {
    const char* records;
    const char* deleterecord;
    const char* deletetransactions;
    const char* readnum;
    const char* writenum;
    const char* maxnum;
    // Must sort as readoverview does, by num and then idx, because swaporder renumbers by it.
    const char* order;
    const char* any;
};

// Fixed statements per family: no table name is ever built from a value.
const tables& tablesof(family f) {
    static const tables t[5] = {
        {"bankinfo", "DELETE FROM bankinfo WHERE idx = ?", "DELETE FROM banktable WHERE banknum = ?",
         "SELECT num FROM bankinfo WHERE idx = ?", "UPDATE bankinfo SET num = ? WHERE idx = ?",
         "SELECT max(num) FROM bankinfo", "SELECT idx FROM bankinfo ORDER BY num, idx",
         "SELECT count(*) FROM bankinfo"},
        {"cardinfo", "DELETE FROM cardinfo WHERE idx = ?", "DELETE FROM cardtable WHERE cardnum = ?",
         "SELECT num FROM cardinfo WHERE idx = ?", "UPDATE cardinfo SET num = ? WHERE idx = ?",
         "SELECT max(num) FROM cardinfo", "SELECT idx FROM cardinfo ORDER BY num, idx",
         "SELECT count(*) FROM cardinfo"},
        {"certiinfo", "DELETE FROM certiinfo WHERE idx = ?", "DELETE FROM certitable WHERE cnum = ?",
         "SELECT num FROM certiinfo WHERE idx = ?", "UPDATE certiinfo SET num = ? WHERE idx = ?",
         "SELECT max(num) FROM certiinfo", "SELECT idx FROM certiinfo ORDER BY num, idx",
         "SELECT count(*) FROM certiinfo"},
        {"insinfo", "DELETE FROM insinfo WHERE idx = ?", "DELETE FROM instable WHERE insnum = ?",
         "SELECT num FROM insinfo WHERE idx = ?", "UPDATE insinfo SET num = ? WHERE idx = ?",
         "SELECT max(num) FROM insinfo", "SELECT idx FROM insinfo ORDER BY num, idx",
         "SELECT count(*) FROM insinfo"},
        {"realinfo", "DELETE FROM realinfo WHERE idx = ?", "DELETE FROM realtable WHERE realnum = ?",
         "SELECT num FROM realinfo WHERE idx = ?", "UPDATE realinfo SET num = ? WHERE idx = ?",
         "SELECT max(num) FROM realinfo", "SELECT idx FROM realinfo ORDER BY num, idx",
         "SELECT count(*) FROM realinfo"},
    };
    // The enum starts at 1, so bank (1) takes row 0 and realestate (5) row 4.
    return t[int(f) - 1];
}

QString q(const char* s) {
    return QString::fromLatin1(s);
}

QString orNull(const QString& t) {
    return t.isEmpty() ? QString() : t;
}

} // namespace

QString deletequestion(family f, const QString& num, const QString& accountname) {
    // num is the position shown in the list, passed as text, and not the record key that
    // deleterecord takes.
    QString first = QStringLiteral("Are you sure you want to delete num ") + num;
    if (f == family::bank) first += QStringLiteral(", account ") + accountname;
    first += QLatin1Char('?');
    return first + QStringLiteral("\r\n\r\nAll transactions will also be deleted.");
}

void deleterecord(db::connection& setup, family f, std::int64_t key) {
    const tables& t = tablesof(f);
    // Both deletes stand or fall together, so no transactions are left behind without their
    // record.
    db::transaction tr(setup);
    setup.exec(q(t.deleterecord), key);
    setup.exec(q(t.deletetransactions), key);
    tr.commit();
}

namespace {
// Two different outcomes are kept apart: found is false when the record is gone, while an empty
// result with found true means its num is Null.
std::optional<std::int64_t> readnum(db::connection& setup, const tables& t, std::int64_t key, bool& found) {
    db::statement r = setup.query(q(t.readnum), key);
    found = r.next();
    if (!found || r.isnull("num")) return std::nullopt;
    return r.integer("num");
}
} // namespace

bool swaporder(db::connection& setup, family f, std::int64_t a, std::int64_t b) {
    const tables& t = tablesof(f);
    db::transaction tr(setup);
    bool founda = false, foundb = false;
    std::optional<std::int64_t> na = readnum(setup, t, a, founda);
    std::optional<std::int64_t> nb = readnum(setup, t, b, foundb);
    // Leaves before the commit, with nothing written so far.
    if (!founda || !foundb) return false;
    if (!na || !nb || *na == *nb) {
        // Equal values would leave the order as it is: number the family 1..n in its display
        // order first, so that the exchange moves the record.
        std::vector<std::int64_t> keys;
        {
            // The keys are read out completely and the statement ends with this block, before the
            // updates change the very column it sorts by.
            db::statement s = setup.query(q(t.order));
            while (s.next())
                keys.push_back(s.integer(0));
        }
        // Prepared once and reset for each record, so a long list does not prepare the same update
        // again and again.
        db::statement w = setup.prepare(q(t.writenum));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::int64_t n = std::int64_t(i) + 1;
            w.reset();
            w.bindall(n, keys[i]);
            w.run();
            // The numbers read earlier no longer hold after renumbering. Records 10, 11 and 12
            // with num 4, 4, 7 become 1, 2, 3; swapping 10 and 11 then works with 1 and 2.
            if (keys[i] == a) na = n;
            if (keys[i] == b) nb = n;
        }
    }
    // The exchange itself: a gets b's number and b gets a's. Both are set by now, either as read
    // or by the renumbering.
    setup.exec(q(t.writenum), nb, a);
    setup.exec(q(t.writenum), na, b);
    tr.commit();
    return true;
}

bool hasrecords(db::connection& setup, family f) {
    return setup.scalar(q(tablesof(f).any)) > 0;
}

QString createfirst(family f) {
    // Same order as the family enum, from which the index is taken.
    static const char* const texts[5] = {
        "Please create a bank account first!", "Please create a Card/Check account first!",
        "Please create a stock account first!", "Please create an insurance account first!",
        "Please create a real-estate fist!"};
    return QString::fromLatin1(texts[int(f) - 1]);
}

std::int64_t nextnum(db::connection& setup, family f) {
    // Gaps are not filled: with 1, 2 and 5 in use the next is 6. Callers that insert should hold a
    // transaction around this and the insert, as addbank does.
    return setup.scalar(q(tablesof(f).maxnum)) + 1;
}

std::optional<bankaccount> loadbank(db::connection& setup, std::int64_t idx) {
    db::statement s = setup.query("SELECT * FROM bankinfo WHERE idx = ?", idx);
    if (!s.next()) return std::nullopt;
    bankaccount a;
    a.idx = idx;
    // Reduced to two states: a stored 7, say, loads as 0, and a later updatebank writes that 0
    // back.
    a.isuse = s.integer("isuse") == 1 ? 1 : 0;
    a.bankname = s.text("bankname");
    a.tongname = s.text("tongname");
    a.name = s.text("Name");
    a.accountnum = s.text("accountnum");
    a.pwd = s.text("pwd");
    a.balday = s.text("balday");
    a.manday = s.text("manday");
    a.memo = s.text("Memo");
    return a;
}

// The order of the tests decides which box is named when several are empty.
bankcheck checkbank(const bankaccount& a) {
    if (a.bankname.isEmpty()) return {QStringLiteral("Bank name is a required field!"), 1};
    if (a.tongname.isEmpty()) return {QStringLiteral("Account name is a required field!"), 2};
    if (a.name.isEmpty()) return {QStringLiteral("Depositor name is a required field!"), 3};
    if (a.accountnum.isEmpty()) return {QStringLiteral("Account number is a required field!"), 4};
    return {};
}

std::int64_t addbank(db::connection& setup, const bankaccount& a) {
    db::transaction tr(setup);
    // Read inside the transaction, so that the number still fits when the row is inserted.
    const std::int64_t num = nextnum(setup, family::bank);
    setup.exec("INSERT INTO bankinfo (num, isuse, bankname, tongname, Name, accountnum, pwd, balday, manday, "
               "Memo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               num, a.isuse, orNull(a.bankname), orNull(a.tongname), orNull(a.name), orNull(a.accountnum),
               orNull(a.pwd), orNull(a.balday), orNull(a.manday), orNull(a.memo));
    // The id of the insert just made; taken before anything else can insert on this connection.
    const std::int64_t id = setup.lastid();
    tr.commit();
    return id;
}

// num stays out of the statement, as swaporder is what moves an existing account.
bool updatebank(db::connection& setup, const bankaccount& a) {
    return setup.exec("UPDATE bankinfo SET isuse = ?, bankname = ?, tongname = ?, Name = ?, accountnum = ?, "
                      "pwd = ?, balday = ?, manday = ?, Memo = ? WHERE idx = ?",
                      a.isuse, orNull(a.bankname), orNull(a.tongname), orNull(a.name), orNull(a.accountnum),
                      orNull(a.pwd), orNull(a.balday), orNull(a.manday), orNull(a.memo), a.idx) > 0;
}

} // namespace gildfern::assets
