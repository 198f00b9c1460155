/*
 * Reads, checks and writes the transactions of bank accounts. A register is built as grid texts
 * with the raw amounts kept beside them, because the running balance can be filled in only once
 * the rows are complete. Entries go through the check functions, which return a refusal or fill
 * the rows to store, and checkbalances judges the balances that would result. The write functions
 * do not repeat those checks, so they have to run first. A ledger item can be stored with the bank
 * rows in one transaction.
 */
#include "assets/bankbook.h"

#include "app/md.h"
#include "assets/overview.h"
#include "books/listcodes.h"
#include "platform/dates.h"
#include "platform/numbercheck.h"

#include <algorithm>

namespace gildfern::assets {

// The seven columns separated by | must keep the order in which readregister builds its rows;
// Balance is column 5, the cell that fillbalances writes.
const QString registerformat = QStringLiteral("^Num |^Date          |<Payee                     |>Deposit    "
                                              "       |>Payment          |>Balance            "
                                              "|<memo                    ");

// Works by position: amounts[i] must belong to cells[i], and each row needs at least six cells
// because cell 5 is overwritten, not appended.
moneysum fillbalances(std::vector<QStringList>& cells, const std::vector<registeramounts>& amounts,
                      bool newestfirst, const QString& pattern) {
    const std::size_t n = std::min(cells.size(), amounts.size());
    moneysum b, din, dout;
    for (std::size_t k = 0; k < n; ++k) {
        // The balance runs from the oldest row whatever the listing order. With newest first and
        // the rows payment 30, deposit 100, k = 0 takes i = 1 and writes 100, then k = 1 takes i =
        // 0 and writes 70.
        const std::size_t i = newestfirst ? n - 1 - k : k;
        const registeramounts& a = amounts[i];
        if (a.in)
            b += *a.in;
        else if (a.out)
            b -= *a.out;
        // The totals are kept apart from the balance: a row holding both amounts counts in both
        // sums, while the balance above takes only its deposit.
        if (a.in) din += *a.in;
        if (a.out) dout += *a.out;
        cells[i][5] = b.format(pattern);
    }
    if (n > 0) {
        QStringList total;
        total << QString::number(n + 1) << QString() << QStringLiteral("Total amount") << din.format(pattern)
              << dout.format(pattern) << (din - dout).format(pattern) << QString();
        cells.push_back(total);
    }
    return b;
}

// Texts, key and amounts of a row go into three lists at the same position. fillbalances adds the
// total row to the cells only, so keys ends up one shorter than a register that has rows.
registerview readregister(db::connection& setup, std::int64_t bank, bool newestfirst,
                          const QString& pattern) {
    registerview v;
    {
        db::statement s = setup.query("SELECT tongname FROM bankinfo WHERE idx = ?", bank);
        if (s.next()) v.accountname = s.text("tongname");
    }
    std::vector<registeramounts> amounts;
    db::statement s = setup.query(newestfirst ? QStringLiteral("SELECT * FROM banktable WHERE banknum = ? "
                                                               "ORDER BY guraday DESC, idx DESC")
                                              : QStringLiteral("SELECT * FROM banktable WHERE banknum = ? "
                                                               "ORDER BY guraday ASC, idx ASC"),
                                  bank);
    while (s.next()) {
        const auto in = s.optamount("inmoney");
        const auto out = s.optamount("outmoney");
        const QDate d = s.date("guraday");
        QStringList row;
        // A row without a valid date shows its stored text instead. The empty sixth cell holds the
        // place of the balance, which is not known yet.
        row << QString::number(v.cells.size() + 1) << (d.isValid() ? dates::ymd(d) : s.text("guraday"))
            << s.text("Item") << (in ? in->format(pattern) : QString())
            << (out ? out->format(pattern) : QString()) << QString() << oneline(s.text("Memo"));
        v.cells.push_back(row);
        v.keys.push_back(s.integer("idx"));
        amounts.push_back({in, out});
    }
    v.balance = fillbalances(v.cells, amounts, newestfirst, pattern);
    return v;
}

namespace {

// Shared by the entry and the edit check. bothfocus names the box to focus when both amounts or
// neither were entered, with none standing for the deposit box.
refusal checkamounts(const QString& payee, const QString& deposit, const QString& payment, banktx& tx,
                     box bothfocus) {
    if (payee.trimmed().isEmpty()) return {QStringLiteral("Please enter the item field!"), box::payee};
    const bool hasin = !deposit.trimmed().isEmpty(), hasout = !payment.trimmed().isEmpty();
    if (!hasin && !hasout)
        return {QStringLiteral("Please enter the deposit or payment field!"),
                bothfocus == box::none ? box::deposit : bothfocus};
    if (hasin && hasout)
        return {QStringLiteral("Please enter only one, either deposit or payment field"),
                bothfocus == box::none ? box::deposit : bothfocus};
    // From here on tx is changed, even if the number is refused below. Both amounts are cleared so
    // that a reused tx cannot keep the side that is now empty.
    tx.item = payee;
    tx.in.reset();
    tx.out.reset();
    if (hasin) {
        tx.in = money::parse(deposit);
        if (!tx.in) return {numberrefusal(deposit), box::deposit};
    } else {
        tx.out = money::parse(payment);
        if (!tx.out) return {numberrefusal(payment), box::payment};
    }
    return {};
}

// QString tells a null string from an empty one; an empty text is made null here before it is
// bound, so that an empty memo is stored as Null.
QString orNull(const QString& t) {
    return t.isEmpty() ? QString() : t;
}

} // namespace

refusal checkentry(const QString& payee, const QString& deposit, const QString& payment, banktx& tx) {
    return checkamounts(payee, deposit, payment, tx, box::none);
}

refusal checkedit(const QString& payee, const QString& deposit, const QString& payment, banktx& tx) {
    return checkamounts(payee, deposit, payment, tx, box::payment);
}

codecheck checkledgercode(db::connection& book, const QString& code) {
    // With no book there is nothing to judge the code by, nor to receive the item.
    if (!book.isopen()) return {{QString::fromLatin1(nobookopen), box::book}, {}};
    if (code.size() != 2) return {{QStringLiteral("The entered List Code is wrong!"), box::code}, {}};
    // Two blanks have the right length, so they are caught only here.
    if (code.trimmed().isEmpty())
        return {{QStringLiteral("Please fill in the Code List field!"), box::code}, {}};
    const std::optional<QString> named = listcodes::subinuse(book, code);
    if (!named)
        return {{QStringLiteral("Please fill in the code that is currently being used!"), box::code}, {}};
    return {{}, *named};
}

namespace {

void insertbank(db::connection& setup, const banktx& t) {
    setup.exec(
        "INSERT INTO banktable (banknum, guraday, Item, inmoney, outmoney, Memo) VALUES (?, ?, ?, ?, ?, ?)",
        t.banknum, t.day, t.item, t.in, t.out, orNull(t.memo));
}

} // namespace

bool writebank(db::connection& setup, const std::vector<banktx>& rows, const std::optional<ledgercopy>& copy,
               const bookfile& book) {
    // A row without its account would show in no register.
    for (const banktx& t : rows)
        if (setup.scalar("SELECT count(*) FROM bankinfo WHERE idx = ?", t.banknum) == 0) return false;
    if (!copy) {
        // A transaction left without commit rolls back, so a failure at the second row of a
        // transfer also takes back the first.
        db::transaction tr(setup);
        for (const banktx& t : rows)
            insertbank(setup, t);
        tr.commit();
        return true;
    }
    // The name jb given here is the prefix of the table in the INSERT below. The attachment is
    // made before the transaction and outlives the whole write.
    db::attachment a(setup, book.path, QStringLiteral("jb"), book.key);
    db::writeacross(setup, [&](db::transaction& tr) {
        // A code such as 01 puts the amount into suip and Null into jichul; a code such as 41 does
        // the reverse.
        const bool income = copy->code.startsWith(QLatin1Char('0'));
        setup.exec("INSERT INTO jb.nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)",
                   copy->iday, orNull(copy->item), income ? std::optional<money>(copy->amount) : std::nullopt,
                   income ? std::nullopt : std::optional<money>(copy->amount), copy->code);
        for (const banktx& t : rows)
            insertbank(setup, t);
        tr.commit();
    });
    return true;
}

void deletebanktx(db::connection& setup, std::int64_t idx) {
    setup.exec("DELETE FROM banktable WHERE idx = ?", idx);
}

std::optional<banktx> loadbanktx(db::connection& setup, std::int64_t idx) {
    db::statement s = setup.query("SELECT * FROM banktable WHERE idx = ?", idx);
    if (!s.next()) return std::nullopt;
    banktx t;
    t.banknum = s.integer("banknum");
    t.day = s.date("guraday");
    t.item = s.text("Item");
    t.in = s.optamount("inmoney");
    t.out = s.optamount("outmoney");
    t.memo = s.text("Memo");
    return t;
}

// t.banknum is not written. The count of changed rows tells whether the transaction was still
// there.
bool updatebanktx(db::connection& setup, std::int64_t idx, const banktx& t) {
    return setup.exec("UPDATE banktable SET guraday = ?, Item = ?, inmoney = ?, outmoney = ?, Memo = ? WHERE "
                      "idx = ?",
                      t.day, t.item, t.in, t.out, orNull(t.memo), idx) > 0;
}

// out stays untouched until the checks have passed. With amount 1000 and charge 5, the From row
// pays 1005, the To row receives 1000 and out.total is 1005.
refusal checktransfer(const transferentry& e, transferrows& out) {
    if (e.payee.trimmed().isEmpty()) return {QStringLiteral("Please enter the item field!"), box::payee};
    if (e.amount.trimmed().isEmpty()) return {QStringLiteral("Please enter transfer amount!"), box::amount};
    const auto amount = money::parse(e.amount);
    if (!amount) return {numberrefusal(e.amount), box::amount};
    money total = *amount;
    if (!e.charge.isEmpty()) {
        const auto charge = money::parse(e.charge);
        if (!charge) return {numberrefusal(e.charge), box::charge};
        // The paying account is charged the amount and the charge in one payment.
        const auto sum = total.plus(*charge);
        if (!sum) return {totaltoolarge, box::charge};
        total = *sum;
    }
    if (!e.from)
        return {QStringLiteral("Please select account you want to transfer money from(From account)!"),
                box::none};
    if (!e.to)
        return {QStringLiteral("Please select account you want to transfer money to(To account)!"),
                box::none};
    out.total = total;
    out.rows.clear();
    banktx f;
    f.banknum = *e.from;
    f.day = e.day;
    f.item = e.payee;
    f.out = total;
    f.memo = e.memo;
    // The To row starts as a copy to share date, payee and memo, so the copied payment must be
    // cleared before the deposit is set.
    banktx t = f;
    t.banknum = *e.to;
    t.out.reset();
    t.in = *amount;
    out.rows = {f, t};
    return {};
}

namespace {
// An account's balance: its deposits less its payments.
moneysum bankbalance(db::connection& setup, std::int64_t bank) {
    db::statement s =
        setup.query("SELECT msum(inmoney) AS i, msum(outmoney) AS o FROM banktable WHERE banknum = ?", bank);
    return s.next() ? s.total("i") - s.total("o") : moneysum();
}
} // namespace

refusal checkbalances(db::connection& setup, const std::vector<banktx>& rows,
                      std::optional<std::int64_t> replacing) {
    const auto change = [](const banktx& t) {
        return moneysum(t.in.value_or(money())) - t.out.value_or(money());
    };
    std::optional<banktx> old;
    if (replacing) old = loadbanktx(setup, *replacing);
    std::vector<std::int64_t> banks;
    // Each account is gathered once, so that two rows for the same account are judged by their
    // joint effect.
    for (const banktx& t : rows)
        if (std::find(banks.begin(), banks.end(), t.banknum) == banks.end()) banks.push_back(t.banknum);
    for (const std::int64_t bank : banks) {
        const moneysum before = bankbalance(setup, bank);
        moneysum after = before;
        // The stored row is still part of the balance and is taken out before its replacement is
        // added: a deposit edited from 50 to 80 moves the balance by 30.
        if (old && old->banknum == bank) after -= change(*old);
        for (const banktx& t : rows)
            if (t.banknum == bank) after += change(t);
        const auto distance = [](moneysum m) { return m < moneysum() ? -m : m; };
        // A balance already out of range may still be moved back towards zero. If the limit were
        // 100, going from 120 to 110 would pass, while 120 to 130 or 90 to 110 would be refused.
        if (!after.fits() && distance(after) > distance(before)) return {totaltoolarge, box::none};
    }
    return {};
}

// A column name cannot be a bound parameter, so which picks one of four fixed statements. A number
// outside 1 to 4 gives 0, as does a stored value other than 1.
int readsavebox(db::connection& setup, int which) {
    static const char* const sql[4] = {"SELECT s1 FROM setupval LIMIT 1", "SELECT s2 FROM setupval LIMIT 1",
                                       "SELECT s3 FROM setupval LIMIT 1", "SELECT s4 FROM setupval LIMIT 1"};
    if (which < 1 || which > 4) return 0;
    return setup.scalar(QString::fromLatin1(sql[which - 1])) == 1 ? 1 : 0;
}

void storesavebox(db::connection& setup, int which, int value) {
    static const char* const sql[4] = {"UPDATE setupval SET s1 = ?", "UPDATE setupval SET s2 = ?",
                                       "UPDATE setupval SET s3 = ?", "UPDATE setupval SET s4 = ?"};
    if (which < 1 || which > 4) return;
    // Adding the missing row and setting the option belong together: with no row in the table the
    // UPDATE would match nothing and the choice would be lost.
    db::transaction tr(setup);
    if (setup.scalar("SELECT count(*) FROM setupval") == 0) setup.exec("INSERT INTO setupval DEFAULT VALUES");
    // Only the first row is the options row.
    setup.exec(QString::fromLatin1(sql[which - 1]) +
                   QStringLiteral(" WHERE rowid = (SELECT min(rowid) FROM setupval)"),
               value);
    tr.commit();
}

} // namespace gildfern::assets
