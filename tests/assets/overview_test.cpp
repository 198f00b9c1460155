/*
 * Checks the asset overview: the next settling date of a card, the cell texts of each list, and
 * the totals built from them. The tests write rows straight into the setup file, call readoverview
 * with a number pattern and a fixed "today", and compare the result. In lists, index 0 holds
 * banks, 1 cards, 2 stock, 3 insurance and 4 real estate and other property. Totals are kept as
 * exact money values apart from the formatted cells, so both are checked. An overview is a
 * snapshot, and has to be read again after the tables change.
 */
#include "assetbook.h"
#include "assets/overview.h"

using namespace gildfern;
using testkit::assetbook;

namespace {
const QString plain = QStringLiteral("###,###,###,##0");
const QString point = QStringLiteral("###,###,###,##0.00");
} // namespace

TEST(overviewrules, nextsettlingdate) {
    // These rule tests run without the fixture, so they need a date helper of their own.
    const auto d = [](const char* t) { return QDate::fromString(QString::fromLatin1(t), Qt::ISODate); };
    const struct {
        // The pay day counts from zero: 14 means the 15th and 30 means the 31st, cut back to the
        // last day of a shorter month.
        int payday0;
        const char *today, *want;
    } cases[] = {
        {30, "2024-04-10", "2024-04-30"}, // day 31 in a 30-day month
        {30, "2024-02-05", "2024-02-29"}, // leap February
        {14, "2024-05-15", "2024-05-15"}, // today stays in this month
        {14, "2024-05-16", "2024-06-15"},
        {9, "2024-12-20", "2025-01-10"}, // December past the day: January of the next year
        {30, "2023-01-31", "2023-01-31"},
        {30, "2023-02-01", "2023-02-28"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(assets::nextsettling(c.payday0, d(c.today)), d(c.want)) << c.today;
}

TEST(overviewrules, memoshowsononeline) {
    // A carriage return with its line feed counts as one break and gives one space, not two.
    EXPECT_EQ(assets::oneline(QStringLiteral("first\r\nsecond\nthird")),
              QStringLiteral("first second third"));
}

TEST_F(assetbook, banklistbalancesandthedeposittotal) {
    const auto a = addbank("Salary", 2);
    const auto b = addbank("Saving", 1, 1); // not counted
    const auto c = addbank("Empty", 3);
    // A bank whose isuse is NULL is treated as not included, the same as one switched off.
    setup().exec("UPDATE bankinfo SET isuse = NULL, Memo = ? WHERE idx = ?", QStringLiteral("two\r\nlines"),
                 c);
    addtx(a, "2024-01-02", "10.4", nullptr);
    addtx(a, "2024-01-03", "10.4", nullptr);
    addtx(a, "2024-01-04", nullptr, "30");
    addtx(b, "2024-01-04", "500", nullptr);
    const auto ov = assets::readoverview(setup(), plain, d("2024-05-06"));
    const auto& rows = ov.lists[0];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].idx, b); // by num
    EXPECT_EQ(rows[0].cells.join('|'), QStringLiteral("1|Bank|Saving|Kim|001|500|Don't Include|"));
    // Rounding happens once, on the sum: -9.2 shows as -9, while rounding each amount first would
    // give 10 + 10 - 30 = -10.
    EXPECT_EQ(rows[1].cells.join('|'), QStringLiteral("2|Bank|Salary|Kim|001|-9|Include|"));
    EXPECT_EQ(rows[2].cells.join('|'), QStringLiteral("3|Bank|Empty|Kim|001|0|Don't Include|two lines"));
    // The stored amounts are summed: 10.4 + 10.4 - 30 = -9.2.
    EXPECT_EQ(ov.deposit, *money::parse("-9.2"));
    EXPECT_EQ(ov.totalassets(), *money::parse("-9.2"));
    // The boxes are formatted with the pattern passed here, not the one used for reading, so the
    // fraction hidden in the list appears again.
    EXPECT_EQ(ov.boxes(point)[0], QStringLiteral("-9.20"));
}

TEST_F(assetbook, cardamountsfollowthesettlingmonth) {
    setup().exec(
        "INSERT INTO cardinfo (num, cardoff, cardname, cardnum, payday) VALUES (1, 'Co', 'Visa', '9', 14)");
    const auto card = setup().lastid();
    // One purchase of 1,000 with a charge of 20 in two quotas (500 + 10 each).
    auto quota = [&](const char* payday, int ispay, std::int64_t halnum) {
        setup().exec(
            "INSERT INTO cardtable (cardnum, cardday, usemoney, susum, totalm, ispay, payday, halnum) "
            "VALUES (?, '2024-04-20', ?, ?, ?, ?, ?, ?)",
            card, money::fromwhole(500), money::fromwhole(10), money::fromwhole(1020), ispay, d(payday),
            halnum);
        return setup().lastid();
    };
    const auto first = quota("2024-05-15", 0, 0);
    // halnum of the first quota is its own key, which is known only after the insert; the second
    // quota then points to the same key.
    setup().exec("UPDATE cardtable SET halnum = ? WHERE idx = ?", first, first);
    quota("2024-06-15", 0, first);

    auto ov = assets::readoverview(setup(), plain, d("2024-05-06"));
    ASSERT_EQ(ov.lists[1].size(), 1u);
    // The three cells are the next settling date, the amount due on it and the amount due after
    // it: 510 in May and 510 in June, together the 1,020 of cardcheck.
    EXPECT_EQ(ov.lists[1][0].cells.mid(4, 3).join('|'), QStringLiteral("2024-05-15|510|510"));
    EXPECT_EQ(ov.cardcheck, money::fromwhole(1020));
    EXPECT_EQ(ov.totalliabilities(), money::fromwhole(1020));

    // The first quota settled, the next settling date in June.
    setup().exec("UPDATE cardtable SET ispay = 1 WHERE idx = ?", first);
    // On 20 May the 15th has passed, so the June quota moves into the due cell and nothing is left
    // after it.
    ov = assets::readoverview(setup(), plain, d("2024-05-20"));
    EXPECT_EQ(ov.lists[1][0].cells.mid(4, 3).join('|'), QStringLiteral("2024-06-15|510|0"));
    EXPECT_EQ(ov.cardcheck, money::fromwhole(510));

    // Everything settled: nothing owed.
    setup().exec("UPDATE cardtable SET ispay = 1");
    ov = assets::readoverview(setup(), plain, d("2024-05-20"));
    EXPECT_EQ(ov.lists[1][0].cells.mid(5, 2).join('|'), QStringLiteral("0|0"));
    EXPECT_TRUE(ov.cardcheck.iszero());
}

TEST_F(assetbook, stockrealestateandinsurancetotals) {
    setup().exec("INSERT INTO certiinfo (num, certioff, soname, accountname, chumoney, phmoney, phday) "
                 "VALUES (1, 'Sec', 'Lee', 'Main', '1200', '1500.5', '2024-03-01')");
    setup().exec("INSERT INTO insinfo (num, insoffice, sangname, rname, gday, naptotal, isst) "
                 "VALUES (1, 'Life', 'Plan', 'Park', '2020-01-01', '900', 'Normal')");
    // The three rows cover a real estate type, the type shown as Others, and no type at all.
    setup().exec("INSERT INTO realinfo (num, gubun, jasanname, souju, realmoney, daemoney, phday) VALUES "
                 "(1, 0, 'Flat', 'Me', '300000', '100000', '2024-01-01'), "
                 "(2, 5, 'Car', 'Me', '20000', '5000', NULL), "
                 "(3, NULL, 'Plot', 'Me', '7000', NULL, NULL)");
    const auto ov = assets::readoverview(setup(), point, d("2024-05-06"));
    EXPECT_EQ(ov.lists[2][0].cells.join('|'), QStringLiteral("1|Sec|Lee|Main|1,200.00|1,500.50|2024-03-01|"));
    EXPECT_EQ(ov.lists[3][0].cells.join('|'), QStringLiteral("1|Life|Plan|Park|2020-01-01|900.00|Normal|"));
    EXPECT_EQ(ov.lists[4][1].cells[1], QStringLiteral("Others"));
    EXPECT_EQ(ov.lists[4][2].cells[1], QString()); // Null type
    // Stock is valued at phmoney, 1500.5, and not at chumoney, 1200.
    EXPECT_EQ(ov.stock, *money::parse("1500.5"));
    // The row without a type counts as real estate, 300,000 + 7,000, and its NULL daemoney adds
    // nothing to the loan. The Others row goes to the other assets and liabilities instead.
    EXPECT_EQ(ov.realestate, money::fromwhole(307000));
    EXPECT_EQ(ov.loan, money::fromwhole(100000));
    EXPECT_EQ(ov.otherassets, money::fromwhole(20000));
    EXPECT_EQ(ov.otherliabilities, money::fromwhole(5000));
    // Insurance enters no total.
    EXPECT_EQ(ov.nominal(), *money::parse("1500.5") + money::fromwhole(307000 + 20000 - 100000 - 5000));
}
