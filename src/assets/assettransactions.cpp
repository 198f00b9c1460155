/*
 * Reads, checks and writes the transactions of three tables that differ only in their table, owner
 * and date names. The family picks a set of fixed statements in of(), and the rest of the code is
 * shared. Typed texts go through checkassetentry or checkassetedit, which put the payee and one
 * parsed amount into an assettx; the owner, day and memo are the caller's to fill before
 * writeassettx or updateassettx. Nothing is kept between calls but the constant statement table.
 */
#include "assets/assettransactions.h"

#include "platform/dates.h"
#include "platform/numbercheck.h"

namespace gildfern::assets {

namespace {

// Fixed statements per family: no table or field name is ever built from a value.
struct statements {
    const char* newest;
    const char* oldest;
    const char* insert;
    const char* remove;
    const char* load;
    const char* update;
    // These last two are column names for reading a row back, not statements.
    const char* owner;
    const char* date;
};

// The three sets take their parameters in the same order (owner, date, item, income, expense,
// memo, with idx last in the update), so one exec call serves each family. A new set must keep
// that order.
const statements& of(family f) {
    static const statements s[3] = {
        {"SELECT * FROM certitable WHERE cnum = ? ORDER BY guraday DESC, idx DESC",
         "SELECT * FROM certitable WHERE cnum = ? ORDER BY guraday ASC, idx ASC",
         "INSERT INTO certitable (cnum, guraday, Item, inmoney, outmoney, Memo) VALUES (?, ?, ?, ?, ?, ?)",
         "DELETE FROM certitable WHERE idx = ?", "SELECT * FROM certitable WHERE idx = ?",
         "UPDATE certitable SET cnum = ?, guraday = ?, Item = ?, inmoney = ?, outmoney = ?, Memo = ? WHERE "
         "idx = ?",
         "cnum", "guraday"},
        {"SELECT * FROM instable WHERE insnum = ? ORDER BY guraday DESC, idx DESC",
         "SELECT * FROM instable WHERE insnum = ? ORDER BY guraday ASC, idx ASC",
         "INSERT INTO instable (insnum, guraday, Item, inmoney, outmoney, Memo) VALUES (?, ?, ?, ?, ?, ?)",
         "DELETE FROM instable WHERE idx = ?", "SELECT * FROM instable WHERE idx = ?",
         "UPDATE instable SET insnum = ?, guraday = ?, Item = ?, inmoney = ?, outmoney = ?, Memo = ? WHERE "
         "idx = ?",
         "insnum", "guraday"},
        {"SELECT * FROM realtable WHERE realnum = ? ORDER BY readday DESC, idx DESC",
         "SELECT * FROM realtable WHERE realnum = ? ORDER BY readday ASC, idx ASC",
         "INSERT INTO realtable (realnum, readday, Item, inmoney, outmoney, Memo) VALUES (?, ?, ?, ?, ?, ?)",
         "DELETE FROM realtable WHERE idx = ?", "SELECT * FROM realtable WHERE idx = ?",
         "UPDATE realtable SET realnum = ?, readday = ?, Item = ?, inmoney = ?, outmoney = ?, Memo = ? WHERE "
         "idx = ?",
         "realnum", "readday"},
    };
    switch (f) {
    case family::insurance:
        return s[1];
    case family::realestate:
        return s[2];
    // Stock, and any value not named above.
    default:
        return s[0];
    }
}

QString q(const char* s) {
    return QString::fromLatin1(s);
}

QString orNull(const QString& t) {
    // QString tells null from empty; an empty text becomes the null one, which stands for Null in
    // the table.
    return t.isEmpty() ? QString() : t;
}

// Blank texts count as not entered: in "  " with out "500" passes as an expense of 500. The
// messages and the focus for a missing or double amount come from the caller, which is all that
// sets the entry and edit checks apart.
refusal checkamounts(const QString& payee, const QString& in, const QString& out, assettx& tx,
                     box amountfocus, const QString& neither, const QString& both) {
    if (payee.trimmed().isEmpty()) return {QStringLiteral("Please enter the item field!"), box::payee};
    const bool hasin = !in.trimmed().isEmpty(), hasout = !out.trimmed().isEmpty();
    if (!hasin && !hasout) return {neither, amountfocus};
    if (hasin && hasout) return {both, amountfocus};
    // From here on tx is changed even if the amount is then refused, so it may be used only after
    // an empty refusal. Owner, day and memo are not touched.
    tx.item = payee;
    // Both sides are cleared first, so a tx used before cannot keep an amount on the side left
    // blank now.
    tx.in.reset();
    tx.out.reset();
    // A lone sign passes while typing but is no amount.
    if (hasin) {
        tx.in = money::parse(in.trimmed());
        // Here the focus goes to the box with the bad text, not to amountfocus.
        if (!tx.in) return {numberrefusal(in), box::deposit};
    } else {
        tx.out = money::parse(out.trimmed());
        if (!tx.out) return {numberrefusal(out), box::payment};
    }
    return {};
}

void insert(db::connection& setup, family f, const assettx& t) {
    // The values must stand in the order of the insert's column list.
    setup.exec(q(of(f).insert), t.owner, t.day, orNull(t.item), t.in, t.out, orNull(t.memo));
}

} // namespace

assetlist readassetlist(db::connection& setup, family f, std::int64_t owner, bool newestfirst,
                        const QString& pattern) {
    const statements& st = of(f);
    const QString datefield = q(st.date);
    assetlist v;
    std::vector<registeramounts> amounts;
    db::statement s = setup.query(q(newestfirst ? st.newest : st.oldest), owner);
    while (s.next()) {
        const auto in = s.optamount("inmoney");
        const auto out = s.optamount("outmoney");
        const QDate d = s.date(datefield);
        QStringList row;
        // Rows are numbered as shown, from 1, in either direction. A date that cannot be read
        // appears as its stored text. The empty sixth cell is the place of the running balance,
        // which is known only after the last row.
        row << QString::number(v.cells.size() + 1) << (d.isValid() ? dates::ymd(d) : s.text(datefield))
            << s.text("Item") << (in ? in->format(pattern) : QString())
            << (out ? out->format(pattern) : QString()) << QString() << oneline(s.text("Memo"));
        v.cells.push_back(row);
        v.keys.push_back(s.integer("idx"));
        // cells, keys and amounts grow by one entry per row read, so the same index means the same
        // transaction in all three.
        amounts.push_back({in, out});
    }
    // The balance runs in date order, lower key first on one date, whichever way the list shows.
    v.balance = fillbalances(v.cells, amounts, newestfirst, pattern);
    return v;
}

refusal checkassetentry(const QString& payee, const QString& in, const QString& out, assettx& tx) {
    return checkamounts(payee, in, out, tx, box::deposit,
                        QStringLiteral("Please enter the deposit or payment field!"),
                        QStringLiteral("Please enter only one, either deposit or payment field"));
}

refusal checkassetedit(family f, const QString& payee, const QString& in, const QString& out, assettx& tx) {
    if (f == family::stock)
        return checkamounts(payee, in, out, tx, box::payment,
                            QStringLiteral("Please enter the deposit or payment field!"),
                            QStringLiteral("Please enter only one, either deposit or payment field"));
    return checkamounts(payee, in, out, tx, box::payment,
                        QStringLiteral("Please enter the Income or Expense field!"),
                        QStringLiteral("Please enter only one, either Income or Expense field"));
}

void writeassettx(db::connection& setup, family f, const assettx& tx, const std::optional<ledgercopy>& copy,
                  const bookfile& book) {
    // A lone insert needs no transaction of its own, and book is not used.
    if (!copy) {
        insert(setup, f, tx);
        return;
    }
    // Declared outside the transaction so that it outlives it: the name jb must stay valid until
    // the commit.
    db::attachment a(setup, book.path, QStringLiteral("jb"), book.key);
    db::writeacross(setup, [&](db::transaction& tr) {
        // The ledger column follows the code alone: "0" first is an income code.
        const bool income = copy->code.startsWith(QLatin1Char('0'));
        setup.exec("INSERT INTO jb.nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)",
                   copy->iday, orNull(copy->item), income ? std::optional<money>(copy->amount) : std::nullopt,
                   income ? std::nullopt : std::optional<money>(copy->amount), copy->code);
        insert(setup, f, tx);
        // Comes after both inserts, so an exception from either leaves nothing committed.
        tr.commit();
    });
}

void deleteassettx(db::connection& setup, family f, std::int64_t idx) {
    // The count of removed rows is not passed on: a key that is already gone goes unnoticed.
    setup.exec(q(of(f).remove), idx);
}

std::optional<assettx> loadassettx(db::connection& setup, family f, std::int64_t idx) {
    const statements& st = of(f);
    db::statement s = setup.query(q(st.load), idx);
    if (!s.next()) return std::nullopt;
    assettx t;
    // Columns are read by name, so their order in the table does not matter to SELECT *.
    t.owner = s.integer(q(st.owner));
    t.day = s.date(q(st.date));
    t.item = s.text("Item");
    t.in = s.optamount("inmoney");
    t.out = s.optamount("outmoney");
    t.memo = s.text("Memo");
    return t;
}

bool updateassettx(db::connection& setup, family f, std::int64_t idx, const assettx& t) {
    // idx is bound last, after the six new values. The owner is among these, so an edit can move a
    // transaction to another record.
    return setup.exec(q(of(f).update), t.owner, t.day, t.item, t.in, t.out, orNull(t.memo), idx) > 0;
}

int saveboxfield(family f) {
    return f == family::insurance ? 3 : f == family::realestate ? 4 : 2;
}

// For each family this is saveboxfield plus 4: 2 and 6, 3 and 7, 4 and 8. Both treat whatever is
// neither insurance nor real estate as stock.
int codemode(family f) {
    return f == family::insurance ? 7 : f == family::realestate ? 8 : 6;
}

// The export also uses this text as its workbook and sheet title, so a new wording shows there
// too.
QString registercaption(family f) {
    if (f == family::insurance) return QStringLiteral("Insurance related transaction");
    if (f == family::realestate) return QStringLiteral("Real-Estate/Others related transaction");
    return QStringLiteral("Stock related transaction");
}

} // namespace gildfern::assets
