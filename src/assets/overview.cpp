#include "assets/overview.h"

#include "platform/dates.h"

namespace gildfern::assets {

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

const std::array<QString, 6> realtypes = {
    QStringLiteral("Apartment"),         QStringLiteral("House"),
    QStringLiteral("Territory"),         QStringLiteral("Store/Building"),
    QStringLiteral("Factory/Warehouse"), QStringLiteral("Others"),
};

std::array<QString, 10> overview::boxes(const QString& pattern) const {
    const moneysum v[10] = {deposit,          stock,         realestate,         otherassets, loan, cardcheck,
                            otherliabilities, totalassets(), totalliabilities(), nominal()};
    std::array<QString, 10> out;
    for (int i = 0; i < 10; ++i)
        out[i] = v[i].format(pattern);
    return out;
}

QString oneline(const QString& memo) {
    QString t = memo;
    t.remove(QLatin1Char('\r'));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

QDate nextsettling(int payday0, const QDate& today) {
    const int s = payday0 + 1;
    QDate d = dates::clampday(today.year(), today.month(), s);
    if (d < today) {
        const QDate next = today.addMonths(1);
        d = dates::clampday(next.year(), next.month(), s);
    }
    return d;
}

cardowed cardamounts(db::connection& setup, std::int64_t card, const QDate& settling) {
    cardowed o;
    // Each purchase that still has an unsettled quota: its total (read from its newest row, as
    // every row of a group carries it) less the settled quotas and their charges.
    db::statement groups = setup.query(
        "SELECT DISTINCT halnum FROM cardtable WHERE ispay = 0 AND cardnum = ? ORDER BY halnum DESC", card);
    while (groups.next()) {
        const std::int64_t h = groups.integer("halnum");
        db::statement newest = setup.query("SELECT totalm FROM cardtable WHERE halnum = ? AND cardnum = ? "
                                           "ORDER BY cardday DESC, idx DESC LIMIT 1",
                                           h, card);
        if (newest.next()) o.outstanding += newest.amount("totalm");
        db::statement settled = setup.query("SELECT msum(usemoney) AS u, msum(susum) AS s FROM cardtable "
                                            "WHERE ispay = 1 AND halnum = ? AND cardnum = ?",
                                            h, card);
        if (settled.next()) {
            o.outstanding -= settled.total("u");
            o.outstanding -= settled.total("s");
        }
    }
    const QDate last = dates::lastday(settling.year(), settling.month());
    db::statement due = setup.query("SELECT msum(usemoney) AS u, msum(susum) AS s FROM cardtable "
                                    "WHERE ispay = 0 AND payday <= ? AND cardnum = ?",
                                    last, card);
    if (due.next()) o.due = due.total("u") + due.total("s");
    return o;
}

moneysum bankbalance(db::connection& setup, std::int64_t bank) {
    db::statement s =
        setup.query("SELECT msum(inmoney) AS i, msum(outmoney) AS o FROM banktable WHERE banknum = ?", bank);
    return s.next() ? s.total("i") - s.total("o") : moneysum();
}

namespace {

QString datecell(const db::statement& s, const char* field) {
    const QDate d = s.date(field);
    return d.isValid() ? dates::ymd(d) : s.text(field);
}

// A stored amount shown with the pattern; a text that is no number is shown as stored and sums
// nothing.
QString amountcell(const std::optional<money>& m, const QString& stored, const QString& pattern) {
    return m ? m->format(pattern) : stored;
}

std::optional<money> storedamount(const db::statement& s, const char* field) {
    if (s.isnull(field)) return std::nullopt;
    return money::parse(s.text(field));
}

} // namespace

overview readoverview(db::connection& setup, const QString& pattern, const QDate& today) {
    overview ov;

    { // bank accounts
        auto& rows = ov.lists[0];
        db::statement s = setup.query("SELECT * FROM bankinfo ORDER BY num");
        while (s.next()) {
            listrow r;
            r.idx = s.integer("idx");
            const bool include = !s.isnull("isuse") && s.integer("isuse") == 0;
            const moneysum bal = bankbalance(setup, r.idx);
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
        db::statement s = setup.query("SELECT * FROM cardinfo ORDER BY num");
        while (s.next()) {
            listrow r;
            r.idx = s.integer("idx");
            const QDate settling = nextsettling(int(s.integer("payday")), today);
            const cardowed o = cardamounts(setup, r.idx, settling);
            r.cells << QString::number(rows.size() + 1) << s.text("cardoff") << s.text("cardname")
                    << s.text("cardnum") << dates::ymd(settling) << o.due.format(pattern)
                    << (o.outstanding - o.due).format(pattern) << oneline(s.text("bigo"));
            ov.cardcheck += o.outstanding;
            rows.push_back(std::move(r));
        }
    }
    { // stock accounts
        auto& rows = ov.lists[2];
        db::statement s = setup.query("SELECT * FROM certiinfo ORDER BY num");
        while (s.next()) {
            listrow r;
            r.idx = s.integer("idx");
            const auto chu = storedamount(s, "chumoney");
            const auto ph = storedamount(s, "phmoney");
            r.cells << QString::number(rows.size() + 1) << s.text("certioff") << s.text("soname")
                    << s.text("accountname") << amountcell(chu, s.text("chumoney"), pattern)
                    << amountcell(ph, s.text("phmoney"), pattern) << datecell(s, "phday")
                    << oneline(s.text("bigo"));
            if (ph) ov.stock += *ph;
            rows.push_back(std::move(r));
        }
    }
    { // insurance: listed only, no total
        auto& rows = ov.lists[3];
        db::statement s = setup.query("SELECT * FROM insinfo ORDER BY num");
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
        db::statement s = setup.query("SELECT * FROM realinfo ORDER BY num");
        while (s.next()) {
            listrow r;
            r.idx = s.integer("idx");
            const bool isnullkind = s.isnull("gubun");
            const std::int64_t kind = s.integer("gubun");
            const bool others = !isnullkind && kind == 5;
            const QString type =
                (!isnullkind && kind >= 0 && kind <= 5) ? realtypes[size_t(kind)] : QString();
            const auto rating = storedamount(s, "realmoney");
            const auto loan = storedamount(s, "daemoney");
            r.cells << QString::number(rows.size() + 1) << type << s.text("jasanname") << s.text("souju")
                    << amountcell(rating, s.text("realmoney"), pattern)
                    << amountcell(loan, s.text("daemoney"), pattern) << datecell(s, "phday")
                    << oneline(s.text("bigo"));
            if (rating) (others ? ov.otherassets : ov.realestate) += *rating;
            if (loan) (others ? ov.otherliabilities : ov.loan) += *loan;
            rows.push_back(std::move(r));
        }
    }
    return ov;
}

} // namespace gildfern::assets
