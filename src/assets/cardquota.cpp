/*
 * Reads and changes card purchases, which are stored as one row per quota and tied together by
 * halnum. readcardlist folds the rows of a purchase into one line up to a cutoff day, and hands
 * out the key of a representative row, from which readquotas and deletepurchase find the group
 * again. A quota is edited by loading it, checking the entry with checkquota and storing it with
 * savequota; both work out the purchase's new total through the same helper, so they agree on what
 * is out of range.
 */
#include "assets/cardquota.h"

#include "assets/overview.h"
#include "platform/dates.h"
#include "platform/moneysum.h"
#include "platform/numbercheck.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace gildfern::assets {

// Thirteen columns; readcardlist fills its cells by these positions, so a column moved here has to
// move there and in the spreadsheet export as well.
const QString cardlistformat = QStringLiteral("^Num|^Date       |<Payee            |>total payment|>settling "
                                              "amount A|>service charge B|>A + B          "
                                              "|^Condition  |^Settling date|^Division       |^Quota "
                                              "num|>Amount after settlement|<Memo                  "
                                              "                                    ");
const QString quotagridformat =
    QStringLiteral("^Num|^Condition  |^Settling date |>Settling amount A|>Service charge B|>A + B            "
                   "|>Amount after settlement|^Quota num");

namespace {
QString fmt(money v, const QString& pattern) {
    return v.format(pattern);
}
QString ornull(const QString& t) {
    return t.isEmpty() ? QString() : t;
}
} // namespace

// Entry 0 of monthends has no list item, so item i belongs to entry i + 1. An item out of range,
// such as -1 for no selection, gives an invalid date.
QDate untilmonths::cutoff(int item) const {
    if (item < 0 || std::size_t(item) + 1 >= monthends.size()) return {};
    return monthends[std::size_t(item) + 1];
}

// Months are counted from January 2000 as 1. For a day in March 2024, m is 12 * 24 + 3 = 291,
// which gives 411 month ends, 351 items and item 290 selected, whose cutoff is entry 291. A day
// before 2000 leaves the lists empty.
untilmonths makeuntilmonths(const QDate& today) {
    untilmonths u;
    const int m = 12 * (today.year() - 2000) + today.month();
    if (m < 1) return u;
    for (int i = 1; i <= m + 120; ++i)
        u.monthends.push_back(dates::lastday(2000, i));
    for (int i = 1; i <= m + 60; ++i) {
        const QDate& d = u.monthends[std::size_t(i)];
        u.items << dates::yyyy(d) + QLatin1Char(' ') + dates::mmm(d) + QLatin1Char(' ');
    }
    u.selected = m - 1;
    return u;
}

namespace {
// One stored row of a purchase group, as the list reads it.
struct grouprow {
    // halbu 0 marks a full payment; another value is shown as the number of months.
    std::int64_t idx = 0, halbu = 0;
    std::optional<std::int64_t> whatnum;
    QDate cardday, payday;
    QString item, memo;
    std::optional<money> totalm, susum;
    money usemoney;
    // The has flags remember which columns were not Null, so that the list leaves those cells
    // blank instead of formatting an empty value.
    bool ispay = false, hascardday = false, hasitem = false, hasmemo = false;
};
} // namespace

// Works in two passes: the first query fixes the order of the purchases, the second collects their
// rows, and the loop over the groups then folds each into one line. listidx gets one key per line,
// settleidx the key of each unsettled quota due by the cutoff.
cardlist readcardlist(db::connection& setup, std::int64_t card, const QDate& cutoff, bool notsettled,
                      bool newestfirst, const QString& pattern) {
    cardlist out;
    // The groups in the order their first listed row comes.
    std::vector<std::int64_t> groups;
    {
        std::unordered_set<std::int64_t> seen;
        db::statement s = setup.query(
            QStringLiteral(
                "SELECT halnum FROM cardtable WHERE %1 payday <= ? AND cardnum = ? ORDER BY payday %2, "
                "idx %2")
                .arg(notsettled ? QStringLiteral("ispay = 0 AND") : QString(),
                     newestfirst ? QStringLiteral("DESC") : QStringLiteral("ASC")),
            cutoff, card);
        while (s.next()) {
            const std::int64_t h = s.integer("halnum");
            // Only the first sight of a group adds it, so a purchase with several quotas due takes
            // the place of its first one in the payday order.
            if (seen.insert(h).second) groups.push_back(h);
        }
    }
    // Every row of the listed groups that the list uses: the rows due by the cutoff, and the
    // settled rows, whose amounts leave the amount after settlement. Newest purchase day first.
    std::unordered_map<std::int64_t, std::vector<grouprow>> rowsof;
    {
        // The inner SELECT repeats the filter of the first query, so both passes cover the same
        // purchases; change the two together. Settled rows are fetched even when due after the
        // cutoff, since their amounts have to leave the remainder.
        db::statement s = setup.query(
            QStringLiteral(
                "SELECT * FROM cardtable WHERE cardnum = ? AND (payday <= ? OR ispay = 1) AND halnum IN "
                "(SELECT halnum FROM cardtable WHERE %1 payday <= ? AND cardnum = ?) ORDER BY cardday "
                "DESC, idx DESC")
                .arg(notsettled ? QStringLiteral("ispay = 0 AND") : QString()),
            card, cutoff, cutoff, card);
        // The column positions are looked up once, before the loop over the rows.
        const int idx = s.index("idx"), halbu = s.index("halbu"), whatnum = s.index("whatnum"),
                  cardday = s.index("cardday"), payday = s.index("payday"), item = s.index("Item"),
                  memo = s.index("Memo"), totalm = s.index("totalm"), susum = s.index("susum"),
                  usemoney = s.index("usemoney"), ispay = s.index("ispay"), halnum = s.index("halnum");
        while (s.next()) {
            grouprow g;
            g.idx = s.integer(idx);
            g.halbu = s.integer(halbu);
            if (!s.isnull(whatnum)) g.whatnum = s.integer(whatnum);
            g.hascardday = !s.isnull(cardday);
            g.cardday = s.date(cardday);
            g.payday = s.date(payday);
            g.hasitem = !s.isnull(item);
            g.item = s.text(item);
            g.hasmemo = !s.isnull(memo);
            g.memo = s.text(memo);
            g.totalm = s.optamount(totalm);
            g.susum = s.optamount(susum);
            g.usemoney = s.amount(usemoney);
            g.ispay = s.integer(ispay) != 0;
            rowsof[s.integer(halnum)].push_back(std::move(g));
        }
    }
    // Sums for the total row, numbered after the columns they end up in.
    money s3, s4, s5, s11;
    for (const std::int64_t H : groups) {
        const auto found = rowsof.find(H);
        if (found == rowsof.end()) continue;
        money T; // the settled quotas and charges of the whole group
        for (const grouprow& g : found->second)
            if (g.ispay) T += g.usemoney + g.susum.value_or(money());
        QStringList c;
        for (int i = 0; i < 13; ++i)
            c << QString();
        money A, B, total;
        bool first = true;
        for (const grouprow& g : found->second) {
            // The query also brought settled rows from after the cutoff; they must not describe
            // the purchase or add to its due amounts.
            if (!g.payday.isValid() || g.payday > cutoff) continue; // counted in T only
            // The rows come newest purchase day first, then highest key, so this one row
            // represents the purchase and supplies the texts of its line.
            if (first) {
                first = false;
                out.listidx.push_back(g.idx);
                c[0] = QString::number(out.cells.size() + 1);
                if (g.hascardday) c[1] = dates::yymmdd(g.cardday);
                if (g.hasitem) c[2] = g.item;
                if (g.totalm) {
                    total = *g.totalm;
                    c[3] = fmt(total, pattern);
                }
                c[7] = g.ispay ? QStringLiteral("Settled") : QStringLiteral("Not settled");
                c[8] = dates::yymmdd(g.payday);
                c[9] = g.halbu == 0 ? QStringLiteral("Full payment")
                                    : QString::number(g.halbu) + QStringLiteral(" M");
                if (g.whatnum) c[10] = QString::number(*g.whatnum);
                if (g.hasmemo) c[12] = oneline(g.memo);
            }
            // Settled quotas are already in T; adding them here too would take them off the
            // remainder twice.
            if (!g.ispay) {
                out.settleidx.push_back(g.idx);
                A += g.usemoney;
                if (g.susum) B += *g.susum;
            }
        }
        if (first) continue; // the group has no row due by the cutoff any more
        c[4] = fmt(A, pattern);
        if (!B.iszero()) c[5] = fmt(B, pattern);
        c[6] = fmt(A + B, pattern);
        // What is left once the due quotas are paid. For a total of 300 in three quotas of 100
        // without charges, one settled and one due, A + B is 100 and T is 100, so R is 100, the
        // quota still to come.
        const money R = (total - (A + B)) - T;
        if (!R.iszero()) c[11] = fmt(R, pattern);
        if (!c[3].isEmpty()) s3 += total;
        s4 += A;
        s5 += B;
        s11 += R;
        out.cells.push_back(c);
    }
    // An empty list gets no total row. The row has no entry in listidx, so its line must not be
    // used as a position there.
    if (!out.cells.empty()) {
        QStringList t;
        for (int i = 0; i < 13; ++i)
            t << QString();
        t[0] = QString::number(out.cells.size() + 1);
        t[2] = QStringLiteral("Total amount");
        t[3] = fmt(s3, pattern);
        t[4] = fmt(s4, pattern);
        t[5] = fmt(s5, pattern);
        t[6] = fmt(s4 + s5, pattern);
        t[11] = fmt(s11, pattern);
        out.cells.push_back(t);
    }
    return out;
}

// For a full payment only the representative row is read, otherwise the whole group in order of
// settling day, whatever cutoff the list had. A row that is gone gives an empty view.
quotaview readquotas(db::connection& setup, std::int64_t representative, bool fullpayment,
                     const QString& pattern) {
    quotaview v;
    std::int64_t halnum = 0;
    money total; // the purchase's total as its list row shows it, from the stored row
    {
        db::statement r = setup.query("SELECT halnum, totalm FROM cardtable WHERE idx = ?", representative);
        if (!r.next()) return v;
        halnum = r.integer("halnum");
        total = r.amount("totalm");
    }
    // The two branches run different queries, so the statement is held in an optional and built in
    // place by whichever applies.
    std::optional<db::statement> s;
    if (fullpayment)
        s.emplace(setup.query("SELECT * FROM cardtable WHERE idx = ?", representative));
    else
        s.emplace(
            setup.query("SELECT * FROM cardtable WHERE halnum = ? ORDER BY payday ASC, idx ASC", halnum));
    // Starts at the purchase's total and drops by each row's amount and charge, settled or not: a
    // total of 300 with three quotas of 100 shows 200, 100 and 0.
    money running = total, s3, s4;
    while (s->next()) {
        QStringList c;
        for (int i = 0; i < 8; ++i)
            c << QString();
        c[0] = QString::number(v.keys.size() + 1);
        c[1] = s->integer("ispay") == 0 ? QStringLiteral("Not settled") : QStringLiteral("Settled");
        c[2] = dates::yymmdd(s->date("payday"));
        money a, b;
        if (!s->isnull("usemoney")) {
            a = s->amount("usemoney");
            c[3] = fmt(a, pattern);
        }
        const auto charge = s->optamount("susum");
        // A charge of zero is shown blank, the same as no charge.
        if (charge && !charge->iszero()) {
            b = *charge;
            c[4] = fmt(b, pattern);
        }
        c[5] = fmt(a + b, pattern);
        running -= a + b;
        c[6] = fmt(running, pattern);
        if (!s->isnull("whatnum")) c[7] = QString::number(s->integer("whatnum"));
        s3 += a;
        s4 += b;
        v.keys.push_back(s->integer("idx"));
        v.cells.push_back(c);
    }
    // Column 6 stays blank in the total row because it holds a running remainder, which has no
    // meaningful sum.
    if (!v.cells.empty()) {
        QStringList t;
        for (int i = 0; i < 8; ++i)
            t << QString();
        t[0] = QString::number(v.cells.size() + 1);
        t[2] = QStringLiteral("Total amount");
        t[3] = fmt(s3, pattern);
        t[4] = fmt(s4, pattern);
        t[5] = fmt(s3 + s4, pattern);
        v.cells.push_back(t);
    }
    return v;
}

// division is compared with the text readcardlist puts into its Division column, so the two
// spellings must stay the same. For quotas, a division such as "6 M" is built into the warning,
// whose wording depends on fromkey.
QString deletepurchasequestion(const QString& num, const QString& division, bool fromkey) {
    const bool full = division == QStringLiteral("Full payment");
    if (full) return QStringLiteral("Are you sure you want to delete number ") + num + QLatin1Char('?');
    const QString gap = QStringLiteral("\r\n\r\n");
    if (fromkey)
        return QStringLiteral("Are you sure you want to delete num ") + num + QLatin1Char('?') + gap +
               QStringLiteral("(Caution) All quota to payee ") + division +
               QStringLiteral(" will be deleted.");
    return QStringLiteral("Are you sure you want to delete number ") + num + QLatin1Char('?') + gap +
           QStringLiteral("(Caution) Quota description ") + division + QStringLiteral(" will be deleted.");
}

// With quotas the whole group goes, including rows that are settled or due after the list's
// cutoff. If the representative row is already gone, the inner SELECT is empty and nothing is
// deleted.
void deletepurchase(db::connection& setup, std::int64_t representative, bool fullpayment) {
    if (fullpayment)
        setup.exec("DELETE FROM cardtable WHERE idx = ?", representative);
    else
        setup.exec("DELETE FROM cardtable WHERE halnum IN (SELECT halnum FROM cardtable WHERE idx = ?)",
                   representative);
}

// The charge stays optional, so that a quota without one can be told from a charge of zero.
std::optional<quotarow> loadquota(db::connection& setup, std::int64_t idx) {
    db::statement s = setup.query("SELECT * FROM cardtable WHERE idx = ?", idx);
    if (!s.next()) return std::nullopt;
    quotarow q;
    q.idx = s.integer("idx");
    q.halnum = s.integer("halnum");
    q.payday = s.date("payday");
    q.cardday = s.date("cardday");
    q.item = s.text("Item");
    q.memo = s.text("Memo");
    q.usemoney = s.amount("usemoney");
    q.totalm = s.amount("totalm");
    q.susum = s.optamount("susum");
    q.ispay = int(s.integer("ispay"));
    return q;
}

namespace {
// The purchase's total moved by the change of the quota's two shares; nothing when it would pass
// the range of an amount.
std::optional<money> newtotal(const quotarow& held, money pay, std::optional<money> charge) {
    // The sum is carried in moneysum and tested only at the end, so a step in between may pass the
    // range. With total 300, a quota of 100 plus charge 5 changed to 120 without charge gives 300
    // + 120 - 100 + 0 - 5 = 315.
    const moneysum t =
        moneysum(held.totalm) + pay - held.usemoney + charge.value_or(money()) - held.susum.value_or(money());
    return t.value();
}
} // namespace

// The number beside a message names the box: 1 item, 2 payment, 3 charge. Without a held quota
// there is no total to test, so only the texts are checked.
quotacheck checkquota(const quotaedit& e, const quotarow* held) {
    if (e.item.trimmed().isEmpty()) return {QStringLiteral("Please enter the item field!"), 1};
    if (e.payment.trimmed().isEmpty()) return {QStringLiteral("Please enter the payment field!"), 2};
    const auto pay = money::parse(e.payment);
    if (!pay) return {numberrefusal(e.payment), 2};
    const auto charge = e.charge.isEmpty() ? std::nullopt : money::parse(e.charge);
    if (!e.charge.isEmpty() && !charge) return {numberrefusal(e.charge), 3};
    if (held && !newtotal(*held, *pay, charge)) return {totaltoolarge, 2};
    return {};
}

// Expects an entry that checkquota has accepted, since the payment is parsed again here and taken
// as a number. Returns false when there is no held quota or its row has been deleted.
bool savequota(db::connection& setup, const std::optional<quotarow>& held, const quotaedit& e) {
    if (!held) return false;
    const money pay = *money::parse(e.payment);
    const std::optional<money> charge = e.charge.isEmpty() ? std::nullopt : money::parse(e.charge);
    const std::optional<money> total = newtotal(*held, pay, charge);
    if (!total) throw std::overflow_error("card purchase total out of range");
    // From here on newtotal is this amount and hides the function of the same name.
    const money newtotal = *total;
    db::transaction tr(setup);
    // ispay is touched only when the quota is to be unsettled; otherwise it keeps its stored
    // value.
    const int changed =
        e.unsettle
            ? setup.exec("UPDATE cardtable SET payday = ?, usemoney = ?, susum = ?, ispay = 0 WHERE idx = ?",
                         e.payday, pay, charge, held->idx)
            : setup.exec("UPDATE cardtable SET payday = ?, usemoney = ?, susum = ? WHERE idx = ?", e.payday,
                         pay, charge, held->idx);
    if (changed == 0) return false; // deleted meanwhile: the transaction rolls back
    // Date, item, memo and total belong to the purchase and are repeated in each of its rows. The
    // whole group is updated because the list and the quota view take them from a single row,
    // which may be another than the one edited.
    setup.exec("UPDATE cardtable SET cardday = ?, Item = ?, Memo = ?, totalm = ? WHERE halnum = ?", e.cardday,
               e.item, ornull(e.memo), newtotal, held->halnum);
    tr.commit();
    return true;
}

} // namespace gildfern::assets
