/*
 * Checks the sheets made from asset lists by cell position, cell type and style. The overview and
 * search tests fill a workbook in memory and inspect it directly, while the register test goes
 * through the saved file and reads it back. Grids are given as text, so the checks also settle
 * which columns become numbers and which stay text.
 */
#include "assets/assetexport.h"
#include "platform/sheetlayout.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

using namespace gildfern;

TEST(assetexport, overviewsectionsfollowthelistsizes) {
    std::array<assets::gridtexts, 5> lists;
    const QStringList header = {"Num",         "Bank name", "Account name",     "Depositor",
                                "Account Num", "Balance",   "Include to asset", "Memo"};
    for (auto& l : lists)
        l.push_back(header);
    // Two rows here and one in the next list give the sections different heights, so a fixed row
    // offset would fail the checks below.
    lists[0].push_back({"1", "B", "Main", "Kim", "0123", "1,000", "Include", ""});
    lists[0].push_back({"2", "B", "Other", "Kim", "77", "-5", "Don't Include", ""});
    lists[1].push_back({"1", "Co", "Visa", "9", "2024-05-15", "510", "510", ""});
    std::array<QString, 10> boxes;
    // Each box holds its index plus one, so a number in the totals lines names its source: "Total
    // assets:8" comes from boxes[7].
    for (int i = 0; i < 10; ++i)
        boxes[size_t(i)] = QString::number(i + 1);
    sheet::workbook wb;
    assets::filloverviewexcel(wb, QDate(2024, 5, 6), lists, boxes);
    const sheet::worksheet& ws = wb.activesheet();
    EXPECT_TRUE(wb.failure().isEmpty());
    EXPECT_EQ(std::get<QString>(ws.valueat(1, 1)), QStringLiteral("Current asset list   Date:2024-05-06"));
    EXPECT_EQ(std::get<QString>(ws.valueat(3, 1)), QStringLiteral("Bank accounts"));
    EXPECT_EQ(std::get<QString>(ws.valueat(4, 2)), QStringLiteral("Bank name"));
    // The leading zero would be lost if the account number were stored as a number; std::get also
    // throws when the cell holds another type.
    EXPECT_EQ(std::get<QString>(ws.valueat(5, 5)), QStringLiteral("0123"));
    // A section takes its title, its list with the header, and one blank row: 3 + 1 + 3 + 1 = 8,
    // then 8 + 1 + 2 + 1 = 12. The header-only lists take three rows each, giving 15, 18 and 21
    // for the totals.
    EXPECT_EQ(std::get<QString>(ws.valueat(8, 1)), QStringLiteral("Card/Check accounts"));
    EXPECT_EQ(std::get<QString>(ws.valueat(10, 5)), QStringLiteral("2024-05-15")); // kept as text
    EXPECT_EQ(std::get<QString>(ws.valueat(12, 1)), QStringLiteral("Stock accounts"));
    EXPECT_EQ(std::get<QString>(ws.valueat(15, 1)), QStringLiteral("Insurance accounts"));
    EXPECT_EQ(std::get<QString>(ws.valueat(18, 1)), QStringLiteral("Real-Estate/Others accounts"));
    EXPECT_EQ(std::get<QString>(ws.valueat(21, 1)),
              QStringLiteral("Total assets:8     Deposit:1     Stock:2     Real-Estate:3     Others:4"));
    EXPECT_EQ(std::get<QString>(ws.valueat(22, 1)),
              QStringLiteral("Total liabilities:9     Loan:5     Card/Check:6     Others:7"));
    EXPECT_EQ(std::get<QString>(ws.valueat(23, 1)), QStringLiteral("Total nominal assets:10"));
    EXPECT_EQ(ws.styleat(21, 1).fontsize, 11);
    EXPECT_EQ(ws.styleat(3, 1).fontsize, 11);
    EXPECT_EQ(ws.styleat(5, 2).fontsize, 9);
    EXPECT_EQ(ws.page().orient, sheet::pagesetup::orientation::landscape);
}

TEST(assetexport, registerreadsback) {
    // The opener and the answer to the box must be in place before the export runs, since it shows
    // the saved message and opens the file during the call.
    testkit::recordingopener opener;
    testkit::scriptedresponder boxes;
    boxes.answer(msgbox::answer::ok);
    const assets::gridtexts grid = {
        {"Num", "Date", "Payee", "Deposit", "Payment", "Balance", "memo"},
        {"1", "2003-05-01", "Salary", "1,000", "", "1,000", "12"},
        {"2", "", "Total amount", "1,000", "0", "1,000", ""},
    };
    ASSERT_TRUE(assets::make_asset_excel("Main Account transaction  ", grid));
    EXPECT_EQ(boxes.texts(), QStringList{sheet::excelsaved});
    ASSERT_EQ(opener.opened.size(), 1);
    const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    EXPECT_EQ(s.cell("A1")["value"].toString(), QStringLiteral("Main Account transaction  "));
    EXPECT_EQ(s.cell("A1")["size"].toDouble(), 16);
    // The title is in row 1 and the grid starts in row 2, so grid[1] is read at row 3 and the
    // total at row 4.
    EXPECT_EQ(s.cell("B3")["value"].toString(), QStringLiteral("2003-05-01"));
    EXPECT_EQ(s.cell("B3")["type"].toString(), QStringLiteral("s"));
    EXPECT_EQ(s.cell("D3")["value"].toDouble(), 1000);
    // The memo "12" looks like a number but stays a string, whereas the deposit "1,000" in D3
    // reads back as the number 1000.
    EXPECT_EQ(s.cell("G3")["type"].toString(), QStringLiteral("s"));
    EXPECT_EQ(s.cell("C4")["value"].toString(), QStringLiteral("Total amount"));
    EXPECT_EQ(s.cell("G4")["left"].toString(), QStringLiteral("hair"));
}

TEST(assetexport, searchlayout) {
    sheet::workbook wb;
    assets::fillbanksearchexcel(wb, {{"Num", "Date", "Payee", "Deposit", "Payment", "Account name"},
                                     {"1", "2024-01-02", "x", "5", "", "123"}});
    const sheet::worksheet& ws = wb.activesheet();
    EXPECT_EQ(std::get<QString>(ws.valueat(1, 1)), QStringLiteral("Search result"));
    EXPECT_EQ(std::get<QString>(ws.valueat(3, 6)), QStringLiteral("123")); // account stays text
    EXPECT_EQ(ws.columnwidth(6), 25);
    EXPECT_EQ(ws.page().rightmargin, 0.3);
    EXPECT_EQ(ws.page().footermargin, 0.18);
}
