/*
 * Builds the whole asset overview in one pass per family: rows of ready-formatted cells, and
 * running totals as exact sums. readoverview drives it, and two helpers total the bank and card
 * transactions by account key beforehand, so that no statement runs per row. The rows then look up
 * their figures in those maps, where a missing key means zero. Totals are added from the stored
 * amounts and not from the formatted cells, so the display pattern cannot affect them. boxes turns
 * the finished totals into text last.
 */
#include "assets/overview.h"

#include "platform/dates.h"

#include <unordered_map>

namespace gildfern::assets {

// Indexed like overview::lists, by family - 1. Each string has eight segments parted by bars, in
// the order in which readoverview fills the eight cells of a row, so a column has to be moved in
// both places.
const std::array<QString, 5> listformats = {
    QStringLiteral(
        "^Num |^Bank name               |^Account name                      |^Depositor               "
        "|^Account Num             |>Balance                      |^Include to asset   |<Memo          "
        "                 "),
    QStringLiteral(
        "^Num |^Company name          |^Name                   |^Card Num                       "
        "|^Settling date       |>Amount to settle            |>Amount after settlement |<Memo       "
        "                      "),
    QStringLiteral(
        "^Num |^Stock company               |^Proprietor                |^Title                       "
        "    |>Presumed stock price  |>Rating amount            |^Final rating date   |<Memo         "
        "                     "),
    QStringLiteral(
        "^Num |^Company name                  |^Insurance name                           |^Contractor "
        "            |^Contract date          |>Total paid          |^State              |<Memo      "
        "                      "),
    QStringLiteral(
        "^Num |^Type               |^Name of asset                       |^Owner                    "
        "|>Rating amount        |>Loan amount              |^Final rating date            |<Memo    "
        "                          "),
};

// The position is the value stored in gubun, so reordering these names would relabel existing
// records. readoverview also relies on 5 being the last one, Others, when it picks the totals.
const std::array<QString, 6> realtypes = {
    QStringLiteral("Apartment"),         QStringLiteral("House"),
    QStringLiteral("Territory"),         QStringLiteral("Store/Building"),
    QStringLiteral("Factory/Warehouse"), QStringLiteral("Others"),
};

std::array<QString, 10> overview::boxes(const QString& pattern) const {
    // The order is that of the boxes: four asset totals, three liability totals, then the two sums
    // and the net. The last three are computed here from the fields, so they cannot disagree with
    // the first seven.
    const moneysum v[10] = {deposit,          stock,         realestate,         otherassets, loan, cardcheck,
                            otherliabilities, totalassets(), totalliabilities(), nominal()};
    std::array<QString, 10> out;
    for (int i = 0; i < 10; ++i)
        out[i] = v[i].format(pattern);
    return out;
}

QString oneline(const QString& memo) {
    QString t = memo;
    // Removing the carriage returns first makes a CR LF pair one blank and not two: "a\r\nb"
    // becomes "a b".
    t.remove(QLatin1Char('\r'));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

QDate nextsettling(int payday0, const QDate& today) {
    // payday0 counts from 0, so 14 means the 15th. With today 20 March, 15 March is past and the
    // result is 15 April; on 15 March itself the result is that same day.
    const int s = payday0 + 1;
    QDate d = dates::clampday(today.year(), today.month(), s);
    if (d < today) {
        // addMonths shortens the day where needed, 31 January giving the last of February, so the
        // following month is never skipped. The day is then clamped anew from s, so a short month
        // does not carry its shorter day forward.
        const QDate next = today.addMonths(1);
        d = dates::clampday(next.year(), next.month(), s);
    }
    return d;
}

namespace {

QString datecell(const db::statement& s, const char* field) {
    const QDate d = s.date(field);
    // A field that does not read as a date is shown as its stored text, so the user still sees
    // what is there.
    return d.isValid() ? dates::ymd(d) : s.text(field);
}

// A stored amount shown with the pattern; a text that is no number is shown as stored and sums
// nothing.
QString amountcell(const std::optional<money>& m, const QString& stored, const QString& pattern) {
    return m ? m->format(pattern) : stored;
}

std::optional<money> storedamount(const db::statement& s, const char* field) {
    // Null and unparsable text both come back empty, which keeps them out of the totals;
    // amountcell then falls back to the stored text.
    if (s.isnull(field)) return std::nullopt;
    return money::parse(s.text(field));
}

} // namespace

namespace {

// Every account's balance, by account key: one grouped statement over every transaction, read
// in one pass (a walk of the owner index would fetch the rows' pages in account order).
std::unordered_map<std::int64_t, moneysum> bankbalances(db::connection& setup) {
    // Accounts without transactions get no entry here; the reader takes a missing key as a zero
    // balance.
    std::unordered_map<std::int64_t, moneysum> out;
    db::statement s = setup.query("SELECT banknum, msum(inmoney) AS i, msum(outmoney) AS o FROM banktable "
                                  "NOT INDEXED GROUP BY banknum");
    while (s.next())
        out[s.integer("banknum")] = s.total("i") - s.total("o");
    return out;
}

// What every card owes (see cardamounts), by card key, from one statement over the unsettled
// quotas and the settled quotas of their purchases. lastdays: each card's last day counted as due.
std::unordered_map<std::int64_t, cardowed>
cardsowed(db::connection& setup, const std::unordered_map<std::int64_t, QDate>& lastdays) {
    std::unordered_map<std::int64_t, cardowed> out;
    // Every row is tested, so the table is read in one pass and the rows sorted, rather than
    // walked through the owner index in card order.
    db::statement s = setup.query(
        "SELECT cardnum, halnum, totalm, usemoney, susum, ispay, payday FROM cardtable NOT INDEXED WHERE "
        "ispay "
        "= 0 OR halnum IN (SELECT halnum FROM cardtable WHERE ispay = 0) ORDER BY cardnum, halnum, cardday "
        "DESC, idx DESC");
    // The group being read: its card and purchase, its newest total, what of it was settled, and
    // whether it still has an unsettled quota.
    bool ingroup = false, open = false, nullgroup = false;
    std::int64_t card = 0, halnum = 0;
    moneysum newest, settled;
    // Ends the group just read. A purchase counts when it still has an unsettled quota: with a
    // newest total of 300 and one settled quota of 98 plus a charge of 2, it adds 200. Fully
    // settled purchases add nothing.
    const auto close = [&] {
        if (ingroup && open && !nullgroup) out[card].outstanding += newest - settled;
    };
    while (s.next()) {
        const std::int64_t c = s.integer("cardnum");
        const bool nullh = s.isnull("halnum");
        const std::int64_t h = s.integer("halnum");
        // The null flag is compared along with the number, so rows without a halnum cannot run
        // into a numbered purchase of the same card.
        if (!ingroup || c != card || nullh != nullgroup || h != halnum) {
            close();
            ingroup = true;
            open = false;
            card = c;
            halnum = h;
            nullgroup = nullh;
            // The descending sort on cardday and idx puts the newest row first in its group, so
            // its totalm is the one to keep; the older rows' totals are ignored.
            newest = s.amount("totalm");
            settled = moneysum();
        }
        const moneysum quota = moneysum(s.amount("usemoney")) + moneysum(s.amount("susum"));
        if (s.integer("ispay") == 1) {
            settled += quota;
        } else if (s.integer("ispay") == 0) {
            open = true;
            const auto last = lastdays.find(c);
            const QDate payday = s.date("payday");
            // Due is added row by row, independent of the group's close. A card missing from
            // lastdays or a quota without a valid payday adds nothing to it.
            if (last != lastdays.end() && payday.isValid() && payday <= last->second) out[c].due += quota;
        }
    }
    // The loop closes a group when the next one begins, so the last group has to be closed here or
    // its debt would be lost.
    close();
    return out;
}

} // namespace

overview readoverview(db::connection& setup, const QString& pattern, const QDate& today) {
    overview ov;

    { // bank accounts
        auto& rows = ov.lists[0];
        // Read before the loop, so the number of statements stays the same however many accounts
        // there are.
        const auto balances = bankbalances(setup);
        db::statement s = setup.query("SELECT * FROM bankinfo ORDER BY num, idx");
        while (s.next()) {
            listrow r;
            r.idx = s.integer("idx");
            // A stored 0 means include; Null or another value leaves the account out of the
            // deposit total, though its row still shows the balance.
            const bool include = !s.isnull("isuse") && s.integer("isuse") == 0;
            const auto b = balances.find(r.idx);
            const moneysum bal = b == balances.end() ? moneysum() : b->second;
            r.cells << QString::number(rows.size() + 1) << s.text("bankname") << s.text("tongname")
                    << s.text("Name") << s.text("accountnum") << bal.format(pattern)
                    << (include ? QStringLiteral("Include") : QStringLiteral("Don't Include"))
                    << oneline(s.text("Memo"));
            if (include) ov.deposit += bal;
            rows.push_back(std::move(r));
        }
    }
    { // card and check accounts
        auto& rows = ov.lists[1];
        std::unordered_map<std::int64_t, QDate> lastdays;
        db::statement s = setup.query("SELECT * FROM cardinfo ORDER BY num, idx");
        while (s.next()) {
            listrow r;
            r.idx = s.integer("idx");
            const QDate settling = nextsettling(int(s.integer("payday")), today);
            // Due reaches to the end of the settling month and not just to the settling day: a
            // card settling on 15 April takes in quotas up to 30 April.
            lastdays[r.idx] = dates::lastday(settling.year(), settling.month());
            // The two empty strings hold columns 5 and 6 open until the amounts are known.
            // Dropping them would shift the memo and make the later writes by index wrong.
            r.cells << QString::number(rows.size() + 1) << s.text("cardoff") << s.text("cardname")
                    << s.text("cardnum") << dates::ymd(settling) << QString() << QString()
                    << oneline(s.text("bigo"));
            rows.push_back(std::move(r));
        }
        // Needs lastdays filled for every card, hence the second pass over the finished rows.
        const auto owed = cardsowed(setup, lastdays);
        for (listrow& r : rows) {
            const auto o = owed.find(r.idx);
            const cardowed w = o == owed.end() ? cardowed{} : o->second;
            r.cells[5] = w.due.format(pattern);
            // What remains once the due part is paid: outstanding 500 with 200 due shows 300. The
            // liability total below takes the full 500.
            r.cells[6] = (w.outstanding - w.due).format(pattern);
            ov.cardcheck += w.outstanding;
        }
    }
    { // stock accounts
        auto& rows = ov.lists[2];
        db::statement s = setup.query("SELECT * FROM certiinfo ORDER BY num, idx");
        while (s.next()) {
            listrow r;
            r.idx = s.integer("idx");
            const auto chu = storedamount(s, "chumoney");
            const auto ph = storedamount(s, "phmoney");
            r.cells << QString::number(rows.size() + 1) << s.text("certioff") << s.text("soname")
                    << s.text("accountname") << amountcell(chu, s.text("chumoney"), pattern)
                    << amountcell(ph, s.text("phmoney"), pattern) << datecell(s, "phday")
                    << oneline(s.text("bigo"));
            // The rating amount alone enters the total; the presumed price is for display.
            if (ph) ov.stock += *ph;
            rows.push_back(std::move(r));
        }
    }
    { // insurance: listed only, no total
        auto& rows = ov.lists[3];
        db::statement s = setup.query("SELECT * FROM insinfo ORDER BY num, idx");
        while (s.next()) {
            listrow r;
            r.idx = s.integer("idx");
            const auto paid = storedamount(s, "naptotal");
            r.cells << QString::number(rows.size() + 1) << s.text("insoffice") << s.text("sangname")
                    << s.text("rname") << datecell(s, "gday") << amountcell(paid, s.text("naptotal"), pattern)
                    << s.text("isst") << oneline(s.text("bigo"));
            rows.push_back(std::move(r));
        }
    }
    { // real estate and others
        auto& rows = ov.lists[4];
        db::statement s = setup.query("SELECT * FROM realinfo ORDER BY num, idx");
        while (s.next()) {
            listrow r;
            r.idx = s.integer("idx");
            const bool isnullkind = s.isnull("gubun");
            const std::int64_t kind = s.integer("gubun");
            // Kind 5 sends both amounts to the "other" totals. Null or an out-of-range kind such
            // as 7 shows a blank type and is counted with real estate.
            const bool others = !isnullkind && kind == 5;
            const QString type =
                (!isnullkind && kind >= 0 && kind <= 5) ? realtypes[size_t(kind)] : QString();
            const auto rating = storedamount(s, "realmoney");
            const auto loan = storedamount(s, "daemoney");
            r.cells << QString::number(rows.size() + 1) << type << s.text("jasanname") << s.text("souju")
                    << amountcell(rating, s.text("realmoney"), pattern)
                    << amountcell(loan, s.text("daemoney"), pattern) << datecell(s, "phday")
                    << oneline(s.text("bigo"));
            // The conditional yields a reference to one of the two totals, so the addition changes
            // that field itself.
            if (rating) (others ? ov.otherassets : ov.realestate) += *rating;
            if (loan) (others ? ov.otherliabilities : ov.loan) += *loan;
            rows.push_back(std::move(r));
        }
    }
    return ov;
}

} // namespace gildfern::assets
