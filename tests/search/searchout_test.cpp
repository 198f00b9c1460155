/*
 * Checks the two ways a search result leaves its window: as the lines of a print document and as a
 * workbook. One small grid of texts feeds both paths. For the workbook, the layout is first
 * checked in memory through fillsearchexcel; then make_search_excel runs as a whole and the file
 * it hands to the opener is read back. The recording opener and the scripted message boxes must
 * exist before the export is called, since they catch what it opens and says.
 */
#include "platform/sheetlayout.h"
#include "search/searchout.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace gildfern;

namespace {

// The grid as the search window shows it after three items were found (R = 5).
std::vector<QStringList> grid() {
    // Some cells are chosen because they are easily misread: =1+1 looks like a formula, 0123 would
    // lose its zero as a number, and 식비 must survive as Unicode.
    return {{"Num", "Date", "Item", "Income", "Expense", "Sub List"},
            {"1", "2024-03-01", "=1+1", "", "1,234", "0123"},
            {"2", "2024-02-01", "Salary", "3,000", "", "Wage"},
            {"3", "2024-01-05", "식비", "", "7", ""},
            {"", "", "Total amount", "3,000", "1,241", ""}};
}

} // namespace

TEST(searchout, printdocumentlinesatthestops) {
    auto rows = grid();
    // printdocument takes the rows without their header; the six headings expected in item 4 are
    // its own.
    rows.erase(rows.begin());
    const printdoc doc = search::printdocument("Search result  (found :3)", rows);
    const auto& it = doc.items();
    // Two blanks, the title, a blank, the headings, a rule, four rows and a closing rule make 11
    // items. An ASSERT, because the indexes below reach up to 10.
    ASSERT_EQ(it.size(), 2u + 1 + 1 + 1 + 1 + 4 + 1);
    EXPECT_TRUE(it[0].pieces.empty() && it[1].pieces.empty() && it[3].pieces.empty());
    EXPECT_EQ(it[2].pieces, std::vector<printdoc::piece>({{2, "Search result  (found :3)"}}));
    EXPECT_EQ(it[4].pieces.size(), 6u);
    EXPECT_EQ(it[4].pieces[5], (printdoc::piece{85, "Sub List"}));
    EXPECT_EQ(it[5].pieces, std::vector<printdoc::piece>({{1, QString(108, '-')}}));
    EXPECT_EQ(it[7].pieces[3], (printdoc::piece{55, "3,000"}));
    // The total row's two empty leading cells still count as pieces, so its label is at index 2.
    EXPECT_EQ(it[9].pieces[2], (printdoc::piece{25, "Total amount"}));
    EXPECT_EQ(it[10].pieces, it[5].pieces);
}

TEST(searchout, sheetlayout) {
    sheet::workbook wb;
    search::fillsearchexcel(wb, grid());
    ASSERT_TRUE(wb.failure().isEmpty()) << wb.failure().toStdString();
    sheet::worksheet& ws = wb.activesheet();
    EXPECT_EQ(ws.merges(), std::vector<sheet::area>({{1, 1, 1, 6}}));
    EXPECT_EQ(ws.valueat(1, 1), sheet::value(QStringLiteral("Search result")));
    EXPECT_EQ(ws.styleat(1, 1).fontsize, 16);
    const double widths[] = {5, 14, 25, 13, 13, 23};
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(ws.columnwidth(c), widths[c - 1]) << c;

    using v = sheet::value;
    // Grid row i lands on sheet row i + 2, below the title: the first item is in row 3 and the
    // total, grid row 4, in row 6. Figures become numbers (1,234 is 1234.0), while the date, =1+1
    // and 0123 stay text.
    const struct {
        int row, col;
        v want;
    } cells[] = {
        {2, 2, v(QStringLiteral("Date"))},
        {2, 6, v(QStringLiteral("Sub List"))},
        {3, 1, v(1.0)},
        {3, 2, v(QStringLiteral("2024-03-01"))},
        {3, 3, v(QStringLiteral("=1+1"))},
        {3, 5, v(1234.0)},
        {3, 6, v(QStringLiteral("0123"))},
        {4, 4, v(3000.0)},
        {6, 3, v(QStringLiteral("Total amount"))},
        {6, 5, v(1241.0)},
        {7, 1, v()},
    };
    for (const auto& c : cells)
        EXPECT_EQ(ws.valueat(c.row, c.col), c.want) << "row " << c.row << " col " << c.col;

    // Hairlines exactly on A2:F6.
    for (auto [r, c] : {std::pair{2, 1}, {6, 6}, {4, 3}})
        for (sheet::line l :
             {ws.styleat(r, c).left, ws.styleat(r, c).top, ws.styleat(r, c).right, ws.styleat(r, c).bottom})
            EXPECT_EQ(l, sheet::line::hair) << r << "," << c;
    // A cell holds its own four lines, so the cells just outside the area are checked on the side
    // that touches it.
    EXPECT_EQ(ws.styleat(7, 1).top, sheet::line::none);
    EXPECT_EQ(ws.styleat(1, 1).bottom, sheet::line::none);
    EXPECT_EQ(ws.styleat(4, 4).fontsize, 9);
    EXPECT_EQ(ws.page().leftmargin, 0.55);
    EXPECT_EQ(ws.page().rightmargin, 0.33);
    EXPECT_EQ(ws.page().topmargin, 0.5);
    EXPECT_EQ(ws.page().bottommargin, 0.49);
}

TEST(searchout, longlistsgettheirbordersdowntothetotalrow) {
    std::vector<QStringList> rows = grid();
    rows.pop_back();
    // Numbering goes on from the three items that pop_back left, which gives 12000 items before
    // the total.
    for (int r = 4; r <= 12000; ++r)
        rows.push_back({QString::number(r), "2024-01-01", "x", "", "1", "Food"});
    rows.push_back({"", "", "Total amount", "3,000", "12,001", ""});
    sheet::workbook wb;
    search::fillsearchexcel(wb, rows);
    ASSERT_TRUE(wb.failure().isEmpty());
    // The title takes one sheet row above the grid, so the last grid row is at rows.size() + 1.
    const int last = int(rows.size()) + 1; // 12002
    sheet::worksheet& ws = wb.activesheet();
    EXPECT_EQ(ws.styleat(last, 6).bottom, sheet::line::hair);
    EXPECT_EQ(ws.styleat(last + 1, 6).top, sheet::line::none);
    EXPECT_EQ(ws.valueat(last, 3), sheet::value(QStringLiteral("Total amount")));
    EXPECT_EQ(ws.page().bottommargin, 0.49);
}

TEST(searchout, exportreadsbackandthemessagefollows) {
    testkit::recordingopener opener;
    testkit::scriptedresponder boxes;
    boxes.expect(sheet::excelsaved);
    ASSERT_TRUE(search::make_search_excel(grid()));
    // An ASSERT, because front() below needs a list that is not empty.
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(boxes.texts(), QStringList{sheet::excelsaved});

    const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    EXPECT_EQ(s["merged"].toArray(), QJsonArray({"A1:F1"}));
    EXPECT_EQ(s.cell("A1")["value"].toString(), QStringLiteral("Search result"));
    EXPECT_EQ(s.cell("B3")["value"].toString(), QStringLiteral("2024-03-01"));
    // Text must be stored as type s and figures as n, so the type is checked beside the value.
    EXPECT_EQ(s.cell("B3")["type"].toString(), QStringLiteral("s"));
    EXPECT_EQ(s.cell("F3")["value"].toString(), QStringLiteral("0123"));
    EXPECT_EQ(s.cell("F3")["type"].toString(), QStringLiteral("s"));
    EXPECT_EQ(s.cell("E3")["value"].toDouble(), 1234);
    EXPECT_EQ(s.cell("E3")["type"].toString(), QStringLiteral("n"));
    EXPECT_EQ(s.cell("C5")["value"].toString(), QStringLiteral("식비"));
    for (const char* name : {"A2", "F6"})
        for (const char* side : {"left", "right", "top", "bottom"})
            EXPECT_EQ(s.cell(name)[side].toString(), QStringLiteral("hair")) << name << " " << side;
    EXPECT_EQ(s["margins"].toObject()["left"].toDouble(), 0.55);
    EXPECT_EQ(s["margins"].toObject()["right"].toDouble(), 0.33);
}

TEST(searchout, afailedexportsayswhat) {
    testkit::recordingopener opener;
    // The opener now reports failure, which must turn the result false and bring up this message
    // instead of the saved one.
    opener.answer = false;
    testkit::scriptedresponder boxes;
    boxes.expect("The Excel file could not be opened: ");
    EXPECT_FALSE(search::make_search_excel(grid()));
    ASSERT_EQ(boxes.count(), 1);
    // Only the start is compared; the text after the colon may vary.
    EXPECT_TRUE(boxes.lasttext().startsWith("The Excel file could not be opened: "));
}
