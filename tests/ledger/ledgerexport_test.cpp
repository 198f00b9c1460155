/*
 * Checks the spreadsheet made from the ledger's rows at two depths. The layout test fills a
 * workbook in memory and reads its cells, styles and page setup directly. The others run the whole
 * export, with a recording opener in place of the spreadsheet program and a scripted responder
 * answering the message boxes; where it succeeds, the written file is read back. The three sample
 * rows feed both ways, so a difference between the workbook and the file shows up as one test
 * failing alone.
 */
#include "ledger/ledgerexport.h"
#include "platform/sheetlayout.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace gildfern;

namespace {

// Handed to the export for the amounts, yet the cells are expected to hold bare numbers:
// 1234567.0, not the text "1,234,567".
const QString wholes = QStringLiteral("###,###,###,##0");
const QDate from(2003, 6, 1);

// Newest first, with balances that follow from the oldest up: 1234417 after the first day, plus
// 200 is 1234617, minus 50 is 1234567. Each row sets one amount only, and the last has no sub-list
// name, so the empty cells are covered too.
std::vector<ledger::row> threerows() {
    std::vector<ledger::row> rows(3);
    rows[0].day = QStringLiteral("2003-06-03");
    rows[0].item = QStringLiteral("=1+1"); // an item is never a formula
    rows[0].jichul = money::fromwhole(50);
    rows[0].balance = money::fromwhole(1234567);
    // A name made of digits: turned into a number it would lose its leading zero and become 123.
    rows[0].codename = QStringLiteral("0123");
    rows[1].day = QStringLiteral("2003-06-02");
    rows[1].item = QStringLiteral("Salary");
    rows[1].suip = money::fromwhole(200);
    rows[1].balance = money::fromwhole(1234617);
    rows[1].codename = QStringLiteral("Wage");
    rows[2].day = QStringLiteral("2003-06-01");
    rows[2].item = QStringLiteral("식비");
    rows[2].jichul = money::fromwhole(7);
    rows[2].balance = money::fromwhole(1234417);
    return rows;
}

TEST(ledgerexport, layoutofthesheet) {
    sheet::workbook wb;
    ledger::filljangbuexcel(wb, threerows(), from, wholes);
    ASSERT_TRUE(wb.failure().isEmpty()) << wb.failure().toStdString();
    sheet::worksheet& ws = wb.activesheet();

    EXPECT_EQ(ws.merges(), std::vector<sheet::area>({{1, 1, 1, 7}}));
    EXPECT_EQ(ws.valueat(1, 1), sheet::value(QStringLiteral("Income/Expense detail (2003-06-01 ~ )")));
    EXPECT_EQ(ws.styleat(1, 1).fontsize, 16);
    EXPECT_EQ(ws.styleat(1, 1).horizontal, sheet::halign::center);
    const double widths[] = {4, 9, 22, 12, 12, 12, 22};
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(ws.columnwidth(c), widths[c - 1]) << c;

    // Grid row r lands on sheet row r + 2; dates and sub-list names stay text, amounts are numbers.
    using v = sheet::value;
    const QString s[] = {QStringLiteral("Num"),        QStringLiteral("Date"), QStringLiteral("Sub List"),
                         QStringLiteral("2003-06-03"), QStringLiteral("=1+1"), QStringLiteral("0123"),
                         QStringLiteral("Wage"),       QStringLiteral("식비")};
    // Row 3 is the first entry, so the 200 of rows[1] is looked for at row 4, column 4. An unset
    // amount or name in a listed row is an empty text, while row 6, just below the last entry,
    // must hold no value at all.
    const struct {
        int row, col;
        v want;
    } cells[] = {
        {2, 1, v(s[0])},  {2, 2, v(s[1])},      {2, 7, v(s[2])}, {3, 1, v(1.0)},       {3, 2, v(s[3])},
        {3, 3, v(s[4])},  {3, 4, v(QString())}, {3, 5, v(50.0)}, {3, 6, v(1234567.0)}, {3, 7, v(s[5])},
        {4, 4, v(200.0)}, {4, 7, v(s[6])},      {5, 3, v(s[7])}, {5, 7, v(QString())}, {6, 1, v()},
    };
    for (const auto& c : cells)
        EXPECT_EQ(ws.valueat(c.row, c.col), c.want) << "row " << c.row << " col " << c.col;

    // Font 9 on the cells, hairlines on A2:G5 only, no diagonals.
    const sheet::style corner = ws.styleat(2, 1), inner = ws.styleat(4, 4), outside = ws.styleat(6, 4);
    EXPECT_EQ(inner.fontsize, 9);
    for (sheet::line l : {corner.left, corner.top, inner.left, inner.right, inner.top, inner.bottom})
        EXPECT_EQ(l, sheet::line::hair);
    EXPECT_EQ(inner.diagonaldown, sheet::line::none);
    // The edge between rows 5 and 6 belongs to the cell above it, so the cell below the table
    // carries no line of its own. In the same way the line under the title is the top of A2, not
    // the bottom of A1.
    EXPECT_EQ(outside.top, sheet::line::none);
    EXPECT_EQ(ws.styleat(1, 1).bottom, sheet::line::none);

    const sheet::pagesetup& p = ws.page();
    EXPECT_EQ(p.leftmargin, 0.55);
    EXPECT_EQ(p.rightmargin, 0.33);
    EXPECT_EQ(p.topmargin, 0.5);
    EXPECT_EQ(p.bottommargin, 0.49);
    EXPECT_FALSE(p.orient.has_value());
    EXPECT_EQ(p.zoom, 0);
}

TEST(ledgerexport, writtenfilereadsbackandthemessagefollows) {
    testkit::recordingopener opener;
    testkit::scriptedresponder boxes;
    // The box comes up inside the export call, so its answer has to be scripted beforehand.
    boxes.expect(sheet::excelsaved);
    ASSERT_TRUE(ledger::make_jangbu_excel(threerows(), from, wholes));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(boxes.texts(), QStringList{sheet::excelsaved});
    EXPECT_EQ(boxes.lasttitle(), QStringLiteral("Gildfern"));

    // The path is the one the opener was given, so this reads the very file the user would see.
    const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    EXPECT_EQ(s["merged"].toArray(), QJsonArray({"A1:G1"}));
    EXPECT_EQ(s.cell("A1")["value"].toString(), QStringLiteral("Income/Expense detail (2003-06-01 ~ )"));
    EXPECT_EQ(s.cell("A1")["size"].toDouble(), 16);
    EXPECT_EQ(s.cell("B3")["value"].toString(), QStringLiteral("2003-06-03"));
    EXPECT_EQ(s.cell("B3")["type"].toString(), QStringLiteral("s"));
    EXPECT_EQ(s.cell("C3")["value"].toString(), QStringLiteral("=1+1"));
    // The type tells text from a formula: "s" is a string cell, so "=1+1" is shown as typed and
    // not worked out to 2. Amounts must come back as "n", or the sheet could not sum them.
    EXPECT_EQ(s.cell("C3")["type"].toString(), QStringLiteral("s"));
    EXPECT_EQ(s.cell("G3")["value"].toString(), QStringLiteral("0123"));
    EXPECT_EQ(s.cell("D4")["value"].toDouble(), 200);
    EXPECT_EQ(s.cell("D4")["type"].toString(), QStringLiteral("n"));
    EXPECT_EQ(s.cell("F3")["value"].toDouble(), 1234567);
    EXPECT_EQ(s.cell("C5")["value"].toString(), QStringLiteral("식비"));
    EXPECT_EQ(s.cell("C5")["size"].toDouble(), 9);
    // A2 and G5 are opposite corners of the table and D4 lies inside it, so a border range one row
    // or column short is caught.
    for (const char* name : {"A2", "G5", "D4"})
        for (const char* side : {"left", "right", "top", "bottom"})
            EXPECT_EQ(s.cell(name)[side].toString(), QStringLiteral("hair")) << name << " " << side;
    const QJsonObject widths = s["widths"].toObject();
    const double want[] = {4, 9, 22, 12, 12, 12, 22}; // the file adds the cell padding
    // The letter is counted up from A, so c = 2 looks up column C and expects about 22.
    for (int c = 0; c < 7; ++c)
        EXPECT_NEAR(widths[QString(QChar(u'A' + c))].toDouble(), want[c], 1.0) << c;
    const QJsonObject m = s["margins"].toObject();
    EXPECT_EQ(m["left"].toDouble(), 0.55);
    EXPECT_EQ(m["bottom"].toDouble(), 0.49);
}

TEST(ledgerexport, afailureissaidnotthesavemessage) {
    testkit::recordingopener opener;
    opener.answer = false; // no spreadsheet program takes the file
    testkit::scriptedresponder boxes;
    boxes.expect("The Excel file could not be opened: ");
    EXPECT_FALSE(ledger::make_jangbu_excel(threerows(), from, wholes));
    // One box in all: the failure is told and the saved message does not follow it. Only the fixed
    // start of the text is compared.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_NE(boxes.lasttext(), sheet::excelsaved);
    EXPECT_TRUE(boxes.lasttext().startsWith(QStringLiteral("The Excel file could not be opened: ")));
}

// An empty list gives false just as a failed export does, but without a box or a file handed on,
// so the result alone does not tell a caller that something went wrong.
TEST(ledgerexport, nothinglistednothingdone) {
    testkit::recordingopener opener;
    testkit::scriptedresponder boxes;
    EXPECT_FALSE(ledger::make_jangbu_excel({}, from, wholes));
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(opener.opened.isEmpty());
}

} // namespace
