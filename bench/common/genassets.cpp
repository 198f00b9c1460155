/*
 * Fills a settings database with random but repeatable bank and card data, inside one transaction.
 * Accounts and cards get the numbers 1 to their count, and the transactions and purchases draw
 * their owner from that range, so the rows refer to each other without lookups. One generator with
 * a fixed seed feeds all of it, so an added or removed draw changes everything after it.
 */
#include "common/genassets.h"

#include <QDate>
#include <algorithm>
#include <random>

namespace gildfern::bench {

// Accounts and transactions, cards and purchases in monthly quotas over 2020-2025; the quotas
// due before 2025 are settled.
void generateassets(db::connection& c, const assetshape& shape) {
    const int banks = shape.banks, banktxs = shape.banktxs, cards = shape.cards, quotas = shape.quotas;
    std::mt19937_64 rnd(20261213);
    // Without a surrounding transaction each INSERT would commit by itself, which is far slower
    // for tens of thousands of rows.
    db::transaction t(c);
    {
        db::statement s = c.prepare(QStringLiteral("INSERT INTO bankinfo (num, isuse, bankname, tongname, "
                                                   "Name, accountnum) VALUES (?, ?, ?, ?, ?, ?)"));
        for (int i = 1; i <= banks; ++i) {
            s.reset();
            s.bindall(i, int(rnd() % 2), QStringLiteral("Bank %1").arg(i % 40),
                      QStringLiteral("Account %1").arg(i), QStringLiteral("Owner"),
                      QStringLiteral("%1").arg(100000 + i));
            s.run();
        }
        db::statement x = c.prepare(QStringLiteral(
            "INSERT INTO banktable (banknum, guraday, Item, inmoney, outmoney) VALUES (?, ?, ?, ?, ?)"));
        const QDate first(2020, 1, 1);
        for (int i = 0; i < banktxs; ++i) {
            const bool in = rnd() % 2;
            const money m = money::fromraw(std::int64_t(10000 + rnd() % 50000000));
            x.reset();
            // The modulo needs at least one account. Offsets of 0 to 2189 days give dates from
            // 2020-01-01 to 2025-12-29, and exactly one of the two amounts is set, the other being
            // NULL.
            x.bindall(std::int64_t(1 + rnd() % banks), first.addDays(qint64(rnd() % 2190)),
                      QStringLiteral("Item %1").arg(i), in ? std::optional<money>(m) : std::nullopt,
                      in ? std::nullopt : std::optional<money>(m));
            x.run();
        }
    }
    {
        db::statement s = c.prepare(QStringLiteral("INSERT INTO cardinfo (num, cardoff, cardname, payday, "
                                                   "payday3, payday4, accountnum) VALUES (?, ?, "
                                                   "?, ?, 1, 30, ?)"));
        for (int i = 1; i <= cards; ++i) {
            s.reset();
            s.bindall(i, QStringLiteral("Issuer %1").arg(i % 10), QStringLiteral("Card %1").arg(i),
                      int(rnd() % 28), std::int64_t(1 + rnd() % banks));
            s.run();
        }
        db::statement q = c.prepare(QStringLiteral(
            "INSERT INTO cardtable (cardnum, cardday, halbu, Item, usemoney, susum, totalm, ispay, payday, "
            "halnum, whatnum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        db::statement h = c.prepare(QStringLiteral("UPDATE cardtable SET halnum = ? WHERE idx = ?"));
        const QDate first(2020, 1, 1), settled(2025, 1, 1);
        int made = 0;
        // Counts quota rows, not purchases, so the table ends with exactly the requested number.
        while (made < quotas) {
            const std::int64_t card = std::int64_t(1 + rnd() % cards);
            const QDate day = first.addDays(qint64(rnd() % 2190));
            int halbu = int(rnd() % 13); // 0 full payment, 2..12 quotas
            // One quota is the same as full payment, so 1 is folded into 0.
            if (halbu == 1) halbu = 0;
            // The last purchase is cut to fit: with 19,995 of 20,000 made and halbu 12, five rows
            // are written, though they still carry halbu 12.
            const int n = std::min(halbu == 0 ? 1 : halbu, quotas - made);
            const money share = money::fromraw(std::int64_t(10000 + rnd() % 5000000));
            const std::optional<money> charge =
                rnd() % 4 == 0 ? std::optional<money>(money::fromraw(std::int64_t(rnd() % 100000)))
                               : std::nullopt;
            // The total covers the rows really written: a raw share of 100000 with a charge of 500
            // over 3 quotas gives 301500, repeated on each row.
            const money total = share * n + (charge ? *charge * n : money());
            std::int64_t halnum = 0;
            for (int k = 0; k < n; ++k) {
                // Counted from the purchase day, not from the previous payday, so a short month
                // does not shift later ones: 2024-01-31 gives 2024-02-29, then 2024-03-31.
                const QDate payday = day.addMonths(k + 1);
                q.reset();
                q.bindall(card, day, halbu, QStringLiteral("Shop %1").arg(made), share, charge, total,
                          payday < settled ? 1 : 0, payday,
                          halnum == 0 ? std::optional<std::int64_t>() : halnum,
                          halbu == 0 ? std::optional<int>() : std::optional<int>(k + 1));
                q.run();
                // A purchase is identified by the idx of its first quota, which is known only
                // after the insert. That row goes in with a NULL halnum and is then updated to
                // point at itself; later quotas carry the number from the start.
                if (k == 0) {
                    halnum = c.lastid();
                    h.reset();
                    h.bindall(halnum, halnum);
                    h.run();
                }
                ++made;
            }
        }
    }
    t.commit();
}

} // namespace gildfern::bench
