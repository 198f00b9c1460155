/*
 * Checks how a ledger list is laid out for printing. Three fixed rows go through
 * ledger::printdocument, and the resulting items are compared one by one with lines written out by
 * hand as pairs of column stop and text. A second pass with a two-decimal pattern checks that the
 * amounts follow the pattern given.
 */
#include "ledger/ledgerprint.h"

#include <gtest/gtest.h>

using namespace gildfern;
using piece = printdoc::piece;

namespace {

const QString wholes = QStringLiteral("###,###,###,##0");

// Newest first, each balance being the one after its entry: 1,234,417 + 200 = 1,234,617, then - 50
// = 1,234,567. An amount left unset prints as an empty text, while the zero expense of the last
// row is set and prints as "0".
std::vector<ledger::row> threerows() {
    std::vector<ledger::row> rows(3);
    rows[0].day = QStringLiteral("2003-06-03");
    rows[0].item = QStringLiteral("Lunch");
    rows[0].jichul = money::fromwhole(50);
    rows[0].balance = money::fromwhole(1234567);
    rows[0].codename = QStringLiteral("Food");
    rows[1].day = QStringLiteral("2003-06-02");
    rows[1].item = QStringLiteral("Salary");
    rows[1].suip = money::fromraw(2000000); // 200
    rows[1].balance = money::fromwhole(1234617);
    rows[2].day = QStringLiteral("2003-06-01");
    rows[2].item = QStringLiteral("식비");
    rows[2].jichul = money::fromwhole(0);
    rows[2].balance = money::fromwhole(1234417);
    return rows;
}

// Pairs the nth text with the nth stop without checking the count, so at most seven texts may be
// given.
std::vector<piece> at(std::initializer_list<const char*> texts) {
    const int stops[] = {2, 10, 25, 55, 70, 85, 100};
    std::vector<piece> p;
    int i = 0;
    for (const char* t : texts)
        p.push_back({stops[i++], QString::fromUtf8(t)});
    return p;
}

TEST(ledgerprint, documentlinesatthetabstops) {
    const printdoc doc = ledger::printdocument(threerows(), wholes);
    const std::vector<piece> none;
    const std::vector<piece> rule{{1, QString(108, u'-')}};
    const std::vector<std::vector<piece>> want{
        none,
        none,
        {{2, QStringLiteral("Income/Expense from : ")}},
        none,
        at({"Num", "Date", "Item", "Income", "Expense", "Balance", "Sub List"}),
        rule,
        at({"1", "2003-06-03", "Lunch", "", "50", "1,234,567", "Food"}),
        at({"2", "2003-06-02", "Salary", "200", "", "1,234,617", ""}),
        at({"3", "2003-06-01", "식비", "", "0", "1,234,417", ""}),
        rule,
    };
    // Stops here on a differing count, as the loop indexes the items by the wanted lines.
    ASSERT_EQ(doc.items().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(doc.items()[i].picture.isNull());
        EXPECT_EQ(doc.items()[i].pieces, want[i]) << "line " << i;
    }
    EXPECT_EQ(doc.orientation, ledger::printorientation); // the print dialog opens with it
    EXPECT_EQ(ledger::printorientation, QPageLayout::Landscape);
}

TEST(ledgerprint, amountsfollowthedisplaypattern) {
    const printdoc doc = ledger::printdocument(threerows(), QStringLiteral("###,###,###,##0.00"));
    // Items 0 to 5 are the lines above the entries, so 7 is the second row, Salary.
    EXPECT_EQ(doc.items()[7].pieces[3].text, QStringLiteral("200.00"));
    EXPECT_EQ(doc.items()[7].pieces[5].text, QStringLiteral("1,234,617.00"));
}

} // namespace
