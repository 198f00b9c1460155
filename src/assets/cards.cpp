/*
 * Loads, checks and stores card accounts, and splits a purchase into rows of cardtable. For a
 * purchase, readsettling turns the stored list positions into day numbers, settlingdate and
 * schedule derive the dates from them, and checkpurchase fills in the amounts. checkshares belongs
 * before savepurchase, because both run the same split and only the former turns an overflow into
 * a message. The rows of one purchase are tied together by halnum, the idx of the first row.
 */
#include "assets/cards.h"

#include "assets/overview.h"
#include "assets/records.h"
#include "platform/dates.h"
#include "platform/money.h"
#include "platform/numbercheck.h"

namespace gildfern::assets {

namespace {
// A null QString is what gets stored as Null; an empty but non-null one would be stored as an
// empty text, so both kinds of empty text end up the same here.
QString ornull(const QString& t) {
    return t.isEmpty() ? QString() : t;
}

// Fills parameters 1 to 18 in the column order that the INSERT and the UPDATE below share. Each
// caller then binds parameter 19 itself: num for a new card, idx for an existing one. A new column
// must go into both statements and this list at the same position, and it moves that last number.
void bindfields(db::statement& s, const cardaccount& a) {
    s.bindall(ornull(a.cardoff), ornull(a.cardname), ornull(a.cardnum), ornull(a.cardpw), a.usey, a.usem,
              a.payday, ornull(a.cycnum), a.payday1, a.payday2, a.payday3, a.payday4, a.accountnum,
              ornull(a.limitcard), ornull(a.hyunm), ornull(a.daem),
              dates::ymd(a.balday).isEmpty() ? QString() : dates::ymd(a.balday), ornull(a.bigo));
}
} // namespace

// Columns are fetched by name, so the table's column order does not matter. Gives nullopt when no
// row has the key.
std::optional<cardaccount> loadcard(db::connection& setup, std::int64_t idx) {
    db::statement s = setup.query("SELECT * FROM cardinfo WHERE idx = ?", idx);
    if (!s.next()) return std::nullopt;
    cardaccount a;
    a.idx = s.integer("idx");
    a.usey = int(s.integer("usey"));
    a.usem = int(s.integer("usem"));
    a.payday = int(s.integer("payday"));
    a.payday1 = int(s.integer("payday1"));
    a.payday2 = int(s.integer("payday2"));
    a.payday3 = int(s.integer("payday3"));
    a.payday4 = int(s.integer("payday4"));
    a.accountnum = s.integer("accountnum");
    a.balday = s.date("balday");
    a.cardoff = s.text("cardoff");
    a.cardname = s.text("cardname");
    a.cardnum = s.text("cardnum");
    a.cardpw = s.text("cardpw");
    a.cycnum = s.text("cycnum");
    a.limitcard = s.text("limitcard");
    a.hyunm = s.text("hyunm");
    a.daem = s.text("daem");
    a.bigo = s.text("bigo");
    return a;
}

const QString bankgonetext = QStringLiteral("The payment account was deleted: choose one");

cardcheck checkcard(const cardaccount& a, bool hasbank, bool bankchosen) {
    if (a.cardoff.isEmpty()) return {QStringLiteral("Please enter the company name of the card!"), 1};
    if (a.cardname.isEmpty()) return {QStringLiteral("Please enter the name of card/check in the field!"), 2};
    // Tested before the choice, since without any bank account there is nothing to choose from.
    if (!hasbank)
        return {QStringLiteral("There is no account number available. Please create new account first!"), 0};
    if (!bankchosen)
        return {QStringLiteral("The payment account of this card was deleted. Please choose an account!"), 3};
    return {};
}

std::int64_t addcard(db::connection& setup, const cardaccount& a) {
    db::transaction tr(setup);
    // The display number is taken inside the transaction that inserts the row using it.
    const std::int64_t num = nextnum(setup, family::card);
    db::statement s = setup.prepare(
        "INSERT INTO cardinfo (cardoff, cardname, cardnum, cardpw, usey, usem, payday, cycnum, payday1, "
        "payday2, payday3, payday4, accountnum, limitcard, hyunm, daem, balday, bigo, num) VALUES (?, ?, ?, "
        "?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    bindfields(s, a);
    s.bind(19, num);
    s.run();
    const std::int64_t key = setup.lastid();
    tr.commit();
    return key;
}

bool updatecard(db::connection& setup, const cardaccount& a) {
    db::statement s = setup.prepare("UPDATE cardinfo SET cardoff = ?, cardname = ?, cardnum = ?, cardpw = ?, "
                                    "usey = ?, usem = ?, payday = ?, "
                                    "cycnum = ?, payday1 = ?, payday2 = ?, payday3 = ?, payday4 = ?, "
                                    "accountnum = ?, limitcard = ?, hyunm "
                                    "= ?, daem = ?, balday = ?, bigo = ? WHERE idx = ?");
    bindfields(s, a);
    s.bind(19, a.idx);
    // The count of changed rows is 0 when no row has this idx, which tells the caller that the
    // card is gone.
    return s.run() > 0;
}

// Both positions are day - 1 in a list of 31 days. First day 16 is position 15 and gives 14, the
// 15th; first day 1 is position 0 and wraps to 30, the 31st.
int linkedendday(int startpos) {
    return startpos == 0 ? 30 : startpos - 1;
}
// The exact inverse: 14 gives 15, and 30 wraps back to 0.
int linkedstartday(int endpos) {
    return endpos == 30 ? 0 : endpos + 1;
}

bool islimitnumber(const QString& text) {
    return text.isEmpty() || money::parse(text).has_value();
}

// ---- Purchases

std::optional<cardsettling> readsettling(db::connection& setup, std::int64_t card) {
    db::statement s = setup.query("SELECT payday, payday3, payday4 FROM cardinfo WHERE idx = ?", card);
    if (!s.next()) return std::nullopt;
    // payday and payday4 are positions counted from 0, so position 14 becomes day 15. payday3 is a
    // month choice and stays as stored.
    return cardsettling{int(s.integer("payday")) + 1, int(s.integer("payday3")),
                        int(s.integer("payday4")) + 1};
}

QDate settlingdate(const QDate& purchase, const cardsettling& c) {
    // With S = 15, e = 1 and E = 10, a purchase on 20 March starts at k = 1, goes to 2 because 20
    // > 10, and settles on 15 May; one on 5 March settles on 15 April.
    int k = c.e == 0 ? 2 : c.e == 1 ? 1 : 0;
    if (purchase.day() > c.E) ++k;
    // The month handed over can be as high as 15 (December plus 3), so this relies on clampday
    // carrying it into the next year.
    return dates::clampday(purchase.year(), purchase.month() + k, c.S);
}

std::vector<QDate> schedule(const QDate& base, int D, int count) {
    std::vector<QDate> out;
    // An invalid base or a count below 1 gives an empty list, and savepurchase then stores its
    // rows with invalid dates.
    if (!base.isValid() || count < 1) return out;
    out.reserve(std::size_t(count));
    out.push_back(base);
    for (int i = 1; i < count; ++i) {
        const QDate& prev = out.back();
        // The day comes from D each time and not from the previous date, so a short month does not
        // shorten the later ones: 31 January with D = 31 is followed by the end of February and
        // then 31 March.
        out.push_back(dates::clampday(prev.year(), prev.month() + 1, D));
    }
    return out;
}

purchasecheck checkpurchase(const QString& payee, const QString& payment, const QString& charge,
                            purchase& p) {
    // Trimming serves only the test for blank; the payee is kept as typed.
    if (payee.trimmed().isEmpty()) return {QStringLiteral("Please enter the item field!"), 1};
    if (payment.trimmed().isEmpty()) return {QStringLiteral("Please enter the payment field!"), 2};
    const auto pay = money::parse(payment);
    if (!pay) return {numberrefusal(payment), 2};
    std::optional<money> c;
    // An empty charge stays nullopt, which is stored as Null and is distinct from an entered 0.
    if (!charge.isEmpty()) {
        c = money::parse(charge);
        if (!c) return {numberrefusal(charge), 3};
        // Every row stores the purchase's total, payment and charge together.
        if (!pay->plus(*c)) return {totaltoolarge, 3};
    }
    // p is written only after every check has passed, so a refusal leaves it as it was.
    p.item = payee;
    p.payment = *pay;
    p.charge = c;
    return {};
}

// Runs the real split and drops the result, as shares reports an amount out of range by throwing
// std::overflow_error. Needs p.payment, p.charge and p.halbu to be set already.
purchasecheck checkshares(const purchase& p, int decimals) {
    try {
        shares(p.payment, p.halbu, decimals);
    } catch (const std::overflow_error&) {
        return {toolarge, 2};
    }
    try {
        if (p.charge) shares(*p.charge, p.halbu, decimals);
    } catch (const std::overflow_error&) {
        return {toolarge, 3};
    }
    return {};
}

std::vector<money> shares(money amount, int n, int decimals) {
    // Also keeps the division below away from zero.
    if (n <= 0) return {amount};
    // With 0 decimals, 100 in 3 quotas gives 33, 33 and 34, while 200 gives 67, 67 and 66: the
    // last quota may be larger or smaller than the others.
    const money s = amount.divided(n, decimals);
    std::vector<money> out(std::size_t(n), s);
    // The last quota takes the exact remainder, so the quotas always add up to the amount, also
    // when it has more decimals than the pattern shows.
    out.back() = amount - s * (n - 1);
    return out;
}

std::int64_t savepurchase(db::connection& setup, const purchase& p, int decimals) {
    const int n = p.halbu;
    // Every quota row carries this whole total, not its own share. checkpurchase has already
    // tested that the sum stays in range.
    const money total = p.charge ? p.payment + *p.charge : p.payment;
    const std::vector<money> pay = n == 0 ? std::vector<money>{p.payment} : shares(p.payment, n, decimals);
    // As long as pay, so both can be indexed by quota; without a charge every entry stays nullopt.
    std::vector<std::optional<money>> charge(pay.size());
    if (p.charge) {
        const std::vector<money> c = n == 0 ? std::vector<money>{*p.charge} : shares(*p.charge, n, decimals);
        for (std::size_t i = 0; i < c.size(); ++i)
            charge[i] = c[i];
    }
    db::transaction tr(setup);
    // Rows without their card would show in no register.
    if (setup.scalar("SELECT count(*) FROM cardinfo WHERE idx = ?", p.cardnum) == 0) return 0;
    std::int64_t halnum = 0;
    for (std::size_t i = 0; i < pay.size(); ++i) {
        const QDate day = i < p.dates.size() ? p.dates[i] : QDate();
        std::optional<std::int64_t> what;
        // Quotas are numbered from 1; a full payment keeps Null here.
        if (n != 0) what = std::int64_t(i + 1);
        setup.exec(
            "INSERT INTO cardtable (cardnum, cardday, halbu, Item, usemoney, susum, totalm, Memo, ispay, "
            "payday, halnum, whatnum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)",
            p.cardnum, p.cardday, n, p.item, pay[i], charge[i], total, ornull(p.memo), day,
            i == 0 ? std::optional<std::int64_t>() : std::optional<std::int64_t>(halnum), what);
        // The first row's key exists only after its insert, so that row goes in with a Null halnum
        // and is then pointed at itself. If it gets idx 41, the rows after it are inserted with
        // halnum 41 directly.
        if (i == 0) {
            halnum = setup.lastid();
            setup.exec("UPDATE cardtable SET halnum = ? WHERE idx = ?", halnum, halnum);
        }
    }
    tr.commit();
    return halnum;
}

} // namespace gildfern::assets
