/*
 * Follows a card purchase from the card's settling rule to its stored quotas, the due list, the
 * quota view and the quota editor. savepurchase writes one cardtable row per quota, tied together
 * by halnum, which is the idx of the first row, and repeats the purchase total in totalm on each
 * of them. Viewing, deleting and editing therefore reach the whole group even when given the key
 * of one quota. The checks parse typed text and answer with a message and a box number.
 */
#include "assetbook.h"
#include "assets/cardquota.h"
#include "assets/cards.h"
#include "assets/overview.h"

using namespace gildfern;
using testkit::assetbook;

namespace {
const QString plain = QStringLiteral("###,###,###,##0");
const QString cents = QStringLiteral("###,###,###,##0.00");
money M(const char* t) {
    return *money::parse(QString::fromLatin1(t));
}
// Lists one column of a purchase in idx order, which is the quota order. A NULL appears as "null"
// so that a missing amount can be told from a stored 0.
QStringList amounts(db::connection& c, std::int64_t halnum, const char* field) {
    QStringList out;
    db::statement s =
        c.query(QStringLiteral("SELECT * FROM cardtable WHERE halnum = ? ORDER BY idx"), halnum);
    while (s.next())
        out << (s.isnull(field) ? QStringLiteral("null") : s.amount(field).plain());
    return out;
}
} // namespace

class cards : public assetbook {
  protected:
    // payday and payday4 are stored one below the day given, so 14 becomes 13, while e goes into
    // payday3 unchanged.
    std::int64_t addcardrow(int S = 14, int e = 1, int E = 20) {
        assets::cardaccount a;
        a.cardoff = QStringLiteral("Issuer");
        a.cardname = QStringLiteral("Visa");
        a.payday = S - 1;
        a.payday3 = e;
        a.payday4 = E - 1;
        return assets::addcard(setup(), a);
    }
    // Returns the halnum of the new group. n is the number of quotas, with 0 for a full payment; a
    // nullptr charge stays unset, which the rows store as NULL. decimals sets how finely the
    // shares are rounded.
    std::int64_t buy(std::int64_t card, const char* day, const char* pay, const char* charge, int n,
                     const char* settle, int decimals = 0, const char* memo = "") {
        assets::purchase p;
        p.cardnum = card;
        p.cardday = d(day);
        p.halbu = n;
        p.item = QStringLiteral("Shop");
        p.payment = M(pay);
        if (charge) p.charge = M(charge);
        p.memo = QString::fromUtf8(memo);
        // The schedule is longer than n needs: without a count it runs to 121 dates, and the
        // purchase uses as many as it has quotas.
        p.dates = assets::schedule(d(settle), d(settle).day());
        return assets::savepurchase(setup(), p, decimals);
    }
};

TEST_F(cards, recordsgetnextnumandchecksinorder) {
    const auto a = addcardrow();
    const auto b = addcardrow();
    EXPECT_EQ(setup().scalar("SELECT num FROM cardinfo WHERE idx = ?", a), 1);
    EXPECT_EQ(setup().scalar("SELECT num FROM cardinfo WHERE idx = ?", b), 2);
    auto c = *assets::loadcard(setup(), b);
    EXPECT_EQ(c.payday, 13);
    EXPECT_TRUE(c.cardpw.isEmpty());
    EXPECT_TRUE(setup().scalar("SELECT count(*) FROM cardinfo WHERE cardpw IS NULL") == 2);
    // updatecard stores the text as given, blanks included, and leaves num alone.
    c.cardoff = QStringLiteral("  ");
    c.limitcard = QStringLiteral("2000");
    EXPECT_TRUE(assets::updatecard(setup(), c));
    EXPECT_EQ(assets::loadcard(setup(), b)->cardoff, QStringLiteral("  "));
    EXPECT_EQ(setup().scalar("SELECT num FROM cardinfo WHERE idx = ?", b), 2);

    assets::cardaccount x;
    EXPECT_EQ(assets::checkcard(x, true).message,
              QStringLiteral("Please enter the company name of the card!"));
    // A single blank passes as a company name, so the refusal moves on to box 2, the card name.
    // Unlike the payee checks, this one does not count blanks as empty.
    x.cardoff = QStringLiteral(" ");
    EXPECT_EQ(assets::checkcard(x, true).box, 2);
    x.cardname = QStringLiteral("N");
    EXPECT_EQ(assets::checkcard(x, false).message,
              QStringLiteral("There is no account number available. Please create new account first!"));
    EXPECT_TRUE(assets::checkcard(x, true).message.isEmpty());

    // These days are counted from 0 and wrap round 31 of them: the end day before start 0 is 30,
    // and the start day after end 30 is 0.
    EXPECT_EQ(assets::linkedendday(0), 30);
    EXPECT_EQ(assets::linkedendday(14), 13);
    EXPECT_EQ(assets::linkedstartday(30), 0);
    EXPECT_EQ(assets::linkedstartday(19), 20);
    EXPECT_FALSE(assets::islimitnumber(QStringLiteral("-")));
    EXPECT_FALSE(assets::islimitnumber(QStringLiteral("+")));
    EXPECT_TRUE(assets::islimitnumber(QStringLiteral("2000")));
    EXPECT_TRUE(assets::islimitnumber(QString()));
}

TEST_F(cards, settlingdates) {
    // The month moves on by 2 - e, and by one more when the purchase falls after day E; the day is
    // S, cut to the length of that month. For S 31, e 0, E 20, 25 November is past day 20, so 3
    // months lead to February 2025 and its 28th. With e 2 no month is added, so a purchase on 20
    // March gets 10 March.
    const struct {
        int S, e, E;
        const char *bought, *settles;
    } cases[] = {
        {14, 1, 20, "2024-03-10", "2024-04-14"}, {14, 1, 20, "2024-03-25", "2024-05-14"},
        {31, 1, 20, "2024-03-10", "2024-04-30"}, {31, 1, 20, "2024-03-25", "2024-05-31"},
        {31, 0, 20, "2024-11-25", "2025-02-28"}, {10, 2, 25, "2024-03-20", "2024-03-10"},
        {5, 1, 31, "2024-12-31", "2025-01-05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(assets::settlingdate(d(c.bought), {c.S, c.e, c.E}), d(c.settles)) << c.bought;
    // The wanted day 31 is passed along with the first date because the dates are cut to short
    // months one at a time: after 29 February the schedule must return to 31 March, not stay on
    // the 29th.
    const auto s = assets::schedule(d("2024-01-31"), 31, 5);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[1], d("2024-02-29"));
    EXPECT_EQ(s[2], d("2024-03-31"));
    EXPECT_EQ(s[3], d("2024-04-30"));
    EXPECT_EQ(s[4], d("2024-05-31"));
    EXPECT_EQ(assets::schedule(d("2024-11-15"), 15, 3)[2], d("2025-01-15"));
    EXPECT_EQ(assets::schedule(d("2024-01-15"), 15).size(), 121u);
}

TEST_F(cards, purchasechecks) {
    const struct {
        const char *payee, *pay, *charge, *message;
        int box;
    } cases[] = {
        {"  ", "1", "", "Please enter the item field!", 1},
        {"A", " ", "", "Please enter the payment field!", 2},
        {"A", "-", "", "Please use numbers only!", 2},
        {"A", "5", "+", "Please use numbers only!", 3},
        {" A ", "5", "", "", 0},
    };
    for (const auto& c : cases) {
        assets::purchase p;
        const auto r = assets::checkpurchase(QString::fromLatin1(c.payee), QString::fromLatin1(c.pay),
                                             QString::fromLatin1(c.charge), p);
        EXPECT_EQ(r.message, QString::fromLatin1(c.message));
        EXPECT_EQ(r.box, c.box);
        // p is looked at after an accepted entry alone. The blanks around the item are kept, and
        // an empty charge stays unset instead of zero.
        if (!r) {
            EXPECT_EQ(p.item, QStringLiteral(" A "));
            EXPECT_FALSE(p.charge);
        }
    }
}

TEST_F(cards, splitintoquotas) {
    const auto card = addcardrow();
    const auto h = buy(card, "2024-03-10", "100000", "1000", 3, "2024-04-14");
    // 100000 / 3 is rounded to 33333 for the first two quotas, and the last one takes what is
    // left, 100000 - 66666 = 33334.
    EXPECT_EQ(amounts(setup(), h, "usemoney").join(' '), QStringLiteral("33333 33333 33334"));
    EXPECT_EQ(amounts(setup(), h, "susum").join(' '), QStringLiteral("333 333 334"));
    EXPECT_EQ(amounts(setup(), h, "totalm").join(' '), QStringLiteral("101000 101000 101000"));
    EXPECT_EQ(setup().scalar("SELECT min(idx) FROM cardtable WHERE halnum = ?", h), h);
    db::statement s =
        setup().query("SELECT whatnum, payday, ispay, halbu FROM cardtable WHERE halnum = ? ORDER BY idx", h);
    QStringList got;
    while (s.next())
        got << QStringLiteral("%1 %2 %3 %4")
                   .arg(s.integer(0))
                   .arg(s.text(1))
                   .arg(s.integer(2))
                   .arg(s.integer(3));
    EXPECT_EQ(got.join('|'), QStringLiteral("1 2024-04-14 0 3|2 2024-05-14 0 3|3 2024-06-14 0 3"));

    const auto h2 = buy(card, "2024-03-10", "100000", "1000", 3, "2024-04-14", 2);
    EXPECT_EQ(amounts(setup(), h2, "usemoney").join(' '), QStringLiteral("33333.33 33333.33 33333.34"));
    const auto h3 = buy(card, "2024-03-10", "-5000", nullptr, 3, "2024-04-14");
    // A negative payment is split the same way: -5000 / 3 rounds to -1667, which leaves -1666 for
    // the last quota.
    EXPECT_EQ(amounts(setup(), h3, "usemoney").join(' '), QStringLiteral("-1667 -1667 -1666"));
    EXPECT_EQ(amounts(setup(), h3, "susum").join(' '), QStringLiteral("null null null"));
    // With one quota the remainder is the full 10.6, so nothing is rounded although decimals is 0.
    // The charge "0" is stored as 0, not as NULL.
    const auto h4 = buy(card, "2024-03-10", "10.6", "0", 1, "2024-04-14");
    EXPECT_EQ(amounts(setup(), h4, "usemoney").join(' '), QStringLiteral("10.6")); // the one quota is all
    EXPECT_EQ(amounts(setup(), h4, "susum").join(' '), QStringLiteral("0"));
    EXPECT_EQ(amounts(setup(), h4, "totalm").join(' '), QStringLiteral("10.6"));
    EXPECT_EQ(setup().scalar("SELECT whatnum FROM cardtable WHERE idx = ?", h4), 1);
    // Zero quotas means full payment: one row with halbu 0 and whatnum NULL, unlike the single
    // quota above, whose whatnum is 1. Its halnum is its own idx.
    const auto h5 = buy(card, "2024-03-10", "1234.5678", "10", 0, "2024-04-14");
    EXPECT_EQ(amounts(setup(), h5, "usemoney").join(' '), QStringLiteral("1234.5678"));
    EXPECT_EQ(amounts(setup(), h5, "totalm").join(' '), QStringLiteral("1244.5678"));
    EXPECT_TRUE(setup().query("SELECT * FROM cardtable WHERE idx = ?", h5).next());
    EXPECT_EQ(
        setup().scalar("SELECT count(*) FROM cardtable WHERE idx = ? AND halnum = ? AND whatnum IS NULL AND "
                       "halbu = 0",
                       h5, h5),
        1);
}

// The quotas of a purchase, and the shares of its charge, add up to the payment and the charge
// whatever their decimals and the pattern's; the quota view then runs down to 0 and its total row
// is the purchase's total.
TEST_F(cards, quotasaddupexactly) {
    const auto card = addcardrow();
    const char* payments[] = {"100000", "100.5", "2500000.02", "1234.5678", "-5000", "0.07"};
    const char* charges[] = {nullptr, "19503", "3.33"};
    const int counts[] = {1, 2, 3, 6, 7, 36};
    // The loops cover 2 x 6 x 3 x 6 = 216 purchases, among them amounts finer than the pattern and
    // splits like 0.07 in 36, where the rounded share is 0 and the last quota holds it all.
    for (const int decimals : {0, 2})
        for (const char* pay : payments)
            for (const char* charge : charges)
                for (const int n : counts) {
                    SCOPED_TRACE(std::string(pay) + " + " + (charge ? charge : "no charge") + " in " +
                                 std::to_string(n) + " at " + std::to_string(decimals) + " decimals");
                    const auto h = buy(card, "2024-03-10", pay, charge, n, "2024-04-14", decimals);
                    const money p = M(pay), c = charge ? M(charge) : money();
                    // whatnum < n leaves out the last quota, the one that takes the rounding
                    // difference. With n = 1 no row is left and min and max are NULL, hence the
                    // test on n further down.
                    db::statement s = setup().query(
                        "SELECT count(*), min(usemoney), max(usemoney) FROM cardtable WHERE halnum = ? AND "
                        "whatnum < ?",
                        h, n);
                    ASSERT_TRUE(s.next());
                    EXPECT_EQ(s.integer(0), n - 1);
                    EXPECT_EQ(setup().scalar("SELECT sum(usemoney) FROM cardtable WHERE halnum = ?", h),
                              p.raw());
                    EXPECT_EQ(
                        setup().scalar("SELECT coalesce(sum(susum), 0) FROM cardtable WHERE halnum = ?", h),
                        c.raw());
                    if (n > 1) { // quotas 1..n-1 are the equal rounded share
                        EXPECT_EQ(s.integer(1), p.divided(n, decimals).raw());
                        EXPECT_EQ(s.integer(2), p.divided(n, decimals).raw());
                    }

                    const QString pattern = decimals == 0 ? plain : cents;
                    const auto v = assets::readquotas(setup(), h, false, pattern);
                    ASSERT_EQ(v.cells.size(), std::size_t(n + 1));
                    EXPECT_EQ(v.cells[std::size_t(n - 1)][6], money().format(pattern));
                    EXPECT_EQ(v.cells.back()[5], (p + c).format(pattern));
                    EXPECT_EQ(v.cells.back()[3], p.format(pattern));
                }
}

TEST_F(cards, listwithdueamountsandhandover) {
    const auto card = addcardrow();
    const auto h = buy(card, "2024-03-10", "100000", "1000", 3, "2024-04-14", 0, "two\r\nlines");
    // By 30 April one quota is due, so A is 33,333, B 333 and the sum 33,666. The column before
    // the memo is what stays open after it: 101,000 - 33,666 = 67,334.
    auto l = assets::readcardlist(setup(), card, d("2024-04-30"), true, false, plain);
    ASSERT_EQ(l.cells.size(), 2u);
    EXPECT_EQ(l.cells[0].join('|'),
              QStringLiteral(
                  "1|24-03-10|Shop|101,000|33,333|333|33,666|Not settled|24-04-14|3 M|1|67,334|two lines"));
    EXPECT_EQ(l.cells[1][0], QStringLiteral("2"));
    EXPECT_EQ(l.cells[1][6], QStringLiteral("33,666"));
    EXPECT_EQ(l.listidx, std::vector<std::int64_t>{h});
    EXPECT_EQ(l.settleidx, std::vector<std::int64_t>{h});

    setup().exec("UPDATE cardtable SET ispay = 1 WHERE idx = ?", h);
    // Quota 1 is settled and quota 2 is due by now, so the remainder counts both as paid: 101,000
    // - 2 x 33,666 = 33,668.
    l = assets::readcardlist(setup(), card, d("2024-05-31"), true, false, plain);
    EXPECT_EQ(l.cells[0][10], QStringLiteral("2"));
    EXPECT_EQ(l.cells[0][11], QStringLiteral("33,668"));
    EXPECT_EQ(l.cells[0][7], QStringLiteral("Not settled"));
    EXPECT_EQ(l.settleidx.size(), 1u);

    // All due quotas settled: gone under "not settled", shown under "show all" with A = B = 0.
    l = assets::readcardlist(setup(), card, d("2024-04-30"), true, false, plain);
    EXPECT_TRUE(l.cells.empty());
    l = assets::readcardlist(setup(), card, d("2024-04-30"), false, false, plain);
    ASSERT_EQ(l.cells.size(), 2u);
    EXPECT_EQ(l.cells[0][4], QStringLiteral("0"));
    EXPECT_EQ(l.cells[0][5], QString());
    EXPECT_EQ(l.cells[0][7], QStringLiteral("Settled"));
    EXPECT_EQ(l.cells[0][11], QStringLiteral("67,334"));
    EXPECT_TRUE(l.settleidx.empty());

    // A full payment due by the cutoff leaves nothing after settlement; sort order both ways.
    const auto f = buy(card, "2024-01-02", "500", nullptr, 0, "2024-02-14");
    l = assets::readcardlist(setup(), card, d("2024-06-30"), true, false, plain);
    ASSERT_EQ(l.cells.size(), 3u);
    EXPECT_EQ(l.cells[0][9], QStringLiteral("Full payment"));
    EXPECT_EQ(l.cells[0][10], QString());
    EXPECT_EQ(l.cells[0][11], QString());
    EXPECT_EQ(l.listidx[0], f);
    EXPECT_EQ(l.settleidx, (std::vector<std::int64_t>{f, h + 2, h + 1})); // last-added first in a group
    EXPECT_EQ(l.cells[1][0], QStringLiteral("2"));
    // The settled quota 1 is left out of A and B, but its purchase counts in full: 101,000 + 500 =
    // 101,500, A = 33,333 + 33,334 + 500 = 67,167 and B = 333 + 334 = 667.
    EXPECT_EQ(l.cells[2].join('|'), QStringLiteral("3||Total amount|101,500|67,167|667|67,834|||||0|"));
    l = assets::readcardlist(setup(), card, d("2024-06-30"), true, true, plain);
    EXPECT_EQ(l.listidx[0], h + 2);
}

TEST_F(cards, untilmonths) {
    const auto u = assets::makeuntilmonths(d("2024-03-10"));
    // January 2000 counts as month 1, so March 2024 is month 12 x 24 + 3 = 291. The month ends run
    // ten years past it and the choices five.
    const int m = 12 * 24 + 3;
    EXPECT_EQ(u.monthends.size(), std::size_t(m + 120));
    EXPECT_EQ(u.monthends[0], d("2000-01-31"));
    EXPECT_EQ(u.monthends[1], d("2000-02-29"));
    EXPECT_EQ(u.items.size(), m + 60);
    // The choices begin a month later than the month ends: item 0 belongs with monthends[1], so an
    // index is turned into a date through cutoff(). The default choice for 10 March is the end of
    // April, not of March.
    EXPECT_EQ(u.items[0], QStringLiteral("2000 Feb "));
    EXPECT_EQ(u.cutoff(u.selected), d("2024-04-30"));
}

TEST_F(cards, quotaviewanddeletes) {
    const auto card = addcardrow();
    const auto h = buy(card, "2024-03-10", "30000", nullptr, 3, "2024-04-14");
    auto v = assets::readquotas(setup(), h + 1, false, plain);
    ASSERT_EQ(v.cells.size(), 4u);
    // The column before the last is what is left after the quota: 30,000 - 10,000 = 20,000, down
    // to 0 on quota 3. The last one is the quota number, empty for a full payment.
    EXPECT_EQ(v.cells[0].join('|'), QStringLiteral("1|Not settled|24-04-14|10,000||10,000|20,000|1"));
    EXPECT_EQ(v.cells[1][6], QStringLiteral("10,000"));
    EXPECT_EQ(v.cells[2][6], QStringLiteral("0"));
    EXPECT_EQ(v.cells[3].join('|'), QStringLiteral("4||Total amount|30,000|0|30,000||"));
    EXPECT_EQ(v.keys, (std::vector<std::int64_t>{h, h + 1, h + 2}));

    const auto f = buy(card, "2024-03-10", "700", "7", 0, "2024-04-14");
    v = assets::readquotas(setup(), f, true, plain);
    ASSERT_EQ(v.cells.size(), 2u);
    EXPECT_EQ(v.cells[0].join('|'), QStringLiteral("1|Not settled|24-04-14|700|7|707|0|"));
    EXPECT_EQ(v.cells[1][0], QStringLiteral("2"));

    EXPECT_EQ(assets::deletepurchasequestion("1", "3 M", true),
              QStringLiteral(
                  "Are you sure you want to delete num 1?\r\n\r\n(Caution) All quota to payee 3 M will be "
                  "deleted."));
    EXPECT_EQ(assets::deletepurchasequestion("1", "3 M", false),
              QStringLiteral(
                  "Are you sure you want to delete number 1?\r\n\r\n(Caution) Quota description 3 M will "
                  "be deleted."));
    EXPECT_EQ(assets::deletepurchasequestion("2", "Full payment", true),
              QStringLiteral("Are you sure you want to delete number 2?"));

    setup().exec("UPDATE cardtable SET ispay = 1 WHERE idx IN (?, ?)", h, h + 1);
    // One key removes the whole group, the two settled quotas included; the row left over is the
    // full payment f.
    assets::deletepurchase(setup(), h + 2, false);
    EXPECT_EQ(count("cardtable"), 1);
    assets::deletepurchase(setup(), f, true);
    EXPECT_EQ(count("cardtable"), 0);
}

TEST_F(cards, quotaeditormovesthetotalbythechange) {
    const auto card = addcardrow();
    const auto h = buy(card, "2024-03-10", "300", nullptr, 3, "2024-04-14");
    auto held = assets::loadquota(setup(), h + 1);
    ASSERT_TRUE(held);
    // The order is settling date, purchase date, payee, payment, charge, memo and the unsettle
    // flag. The purchase date, payee and memo are written to the whole group, the settling date
    // and the amounts to the edited quota.
    assets::quotaedit e{d("2024-05-20"),
                        d("2024-03-11"),
                        QStringLiteral("O'Brien"),
                        QStringLiteral("150"),
                        QString(),
                        QStringLiteral("it's"),
                        false};
    EXPECT_FALSE(assets::checkquota(e));
    EXPECT_TRUE(assets::savequota(setup(), held, e));
    // The change, 150 - 100 = 50, is added to the purchase total on each row, giving 350, while
    // the other quotas keep their 100.
    EXPECT_EQ(amounts(setup(), h, "totalm").join(' '), QStringLiteral("350 350 350"));
    EXPECT_EQ(amounts(setup(), h, "usemoney").join(' '), QStringLiteral("100 150 100"));
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM cardtable WHERE Item = 'O''Brien' AND Memo = 'it''s' AND "
                             "cardday = '2024-03-11'"),
              3);
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM cardtable WHERE payday = '2024-05-20'"), 1);

    held = assets::loadquota(setup(), h + 1);
    // A charge added to a quota that had none moves the total by the full 10; clearing it below
    // takes the 10 off again and stores NULL.
    e.charge = QStringLiteral("10");
    assets::savequota(setup(), held, e);
    EXPECT_EQ(amounts(setup(), h, "totalm").join(' '), QStringLiteral("360 360 360"));
    held = assets::loadquota(setup(), h + 1);
    e.charge.clear();
    e.memo.clear();
    assets::savequota(setup(), held, e);
    EXPECT_EQ(amounts(setup(), h, "totalm").join(' '), QStringLiteral("350 350 350"));
    EXPECT_EQ(amounts(setup(), h, "susum").join(' '), QStringLiteral("null null null"));
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM cardtable WHERE Memo IS NULL"), 3);

    setup().exec("UPDATE cardtable SET ispay = 1 WHERE idx = ?", h);
    held = assets::loadquota(setup(), h);
    assets::savequota(setup(), held, e);
    EXPECT_EQ(setup().scalar("SELECT ispay FROM cardtable WHERE idx = ?", h), 1);
    EXPECT_EQ(amounts(setup(), h, "totalm").join(' '), QStringLiteral("400 400 400")); // quota 1: 100 -> 150
    e.unsettle = true;
    // Just the flag differs from the save before. The total must stay at 400, though held was
    // loaded before that save, and this is tested further down.
    assets::savequota(setup(), held, e);
    EXPECT_EQ(setup().scalar("SELECT ispay FROM cardtable WHERE idx = ?", h), 0);

    const struct {
        const char *item, *pay, *charge;
        int box;
    } refused[] = {{" ", "1", "", 1}, {"A", " ", "", 2}, {"A", "-", "", 2}, {"A", "1", "+", 3}};
    for (const auto& r : refused) {
        assets::quotaedit x{d("2024-01-01"),
                            d("2024-01-01"),
                            QString::fromLatin1(r.item),
                            QString::fromLatin1(r.pay),
                            QString::fromLatin1(r.charge),
                            QString(),
                            false};
        EXPECT_EQ(assets::checkquota(x).box, r.box);
    }
    EXPECT_FALSE(assets::savequota(setup(), std::nullopt, e)); // a key without a row writes nothing
    EXPECT_EQ(amounts(setup(), h, "totalm").join(' '), QStringLiteral("400 400 400"));

    // Deleted after the editor loaded it: false, and the group's total stays (150 vs 100 would move it).
    held = assets::loadquota(setup(), h + 2);
    setup().exec("DELETE FROM cardtable WHERE idx = ?", h + 2);
    EXPECT_FALSE(assets::savequota(setup(), held, e));
    EXPECT_EQ(amounts(setup(), h, "totalm").join(' '), QStringLiteral("400 400"));
}
