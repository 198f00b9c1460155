/*
 * The tests check the calendar's Excel export in two ways: on a workbook in memory that
 * fillcalendarexcel fills, and on the file make_calendar_excel produces, read back with readxlsx.
 * Both use the 42 cell texts from cells(). In the tests that go through make_calendar_excel, the
 * recording opener and the scripted responder are set up first, so that the file's handover and
 * the message boxes are met by the test's own objects.
 */
#include "calendar/calexport.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QJsonArray>
#include <QLocale>
#include <gtest/gtest.h>

using namespace gildfern;

namespace {

// Index i lands in row 3 + i / 7 and column 1 + i % 7 of the sheet, so index 3 becomes D3 and
// index 41 becomes G8. Index 3 alone has a title and memo lines; the others have an empty title
// line.
std::array<QString, 42> cells() {
    std::array<QString, 42> c;
    for (int i = 0; i < 42; ++i)
        c[i] = QString::number(i + 1) + "\r\n\r\n" + QString(187, ' ');
    c[3] = "4\r\nNew year\r\nline 1\r\nline 2" + QString(187, ' ');
    return c;
}

} // namespace

TEST(calexport, title) {
    EXPECT_EQ(calendar::calendartitle(QDate(2003, 5, 20)),
              "2003 " + QLocale::system().monthName(5, QLocale::ShortFormat) + " Calendar");
}

TEST(calexport, monthpage) {
    sheet::workbook wb;
    calendar::fillcalendarexcel(wb, "2003 May Calendar", cells());
    ASSERT_TRUE(wb.failure().isEmpty()) << wb.failure().toStdString();
    sheet::worksheet& ws = wb.activesheet();
    // An area is first row, first column, last row, last column: this one is A1:G1, as the
    // read-back test sees it.
    EXPECT_EQ(ws.merges(), std::vector<sheet::area>({{1, 1, 1, 7}}));
    EXPECT_EQ(ws.styleat(1, 1).fontsize, 20);
    EXPECT_EQ(ws.styleat(1, 1).horizontal, sheet::halign::center);
    EXPECT_EQ(ws.valueat(2, 1), sheet::value(QString("SUN")));
    EXPECT_EQ(ws.valueat(2, 7), sheet::value(QString("SAT")));
    EXPECT_EQ(ws.styleat(2, 4).horizontal, sheet::halign::center);
    // The CR LF pairs of the input arrive as single LF, while the 187 trailing spaces are kept.
    EXPECT_EQ(ws.valueat(3, 4), sheet::value("4\nNew year\nline 1\nline 2" + QString(187, ' ')));
    EXPECT_EQ(ws.valueat(8, 7), sheet::value("42\n\n" + QString(187, ' ')));
    EXPECT_EQ(ws.styleat(8, 7).vertical, sheet::valign::top);
    EXPECT_EQ(ws.styleat(8, 7).horizontal, sheet::halign::left);
    EXPECT_EQ(ws.styleat(5, 5).fontsize, 9);
    EXPECT_EQ(ws.styleat(8, 7).bottom, sheet::line::hair);
    EXPECT_EQ(ws.styleat(2, 1).top, sheet::line::hair);
    // The title has no border of its own; the hairline below it belongs to the top of row 2.
    EXPECT_EQ(ws.styleat(1, 1).bottom, sheet::line::none);
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(ws.columnwidth(c), 17.4);
    EXPECT_EQ(ws.rowheight(1), 27.75);
    EXPECT_EQ(ws.rowheight(2), 16.5);
    for (int r = 3; r <= 8; ++r)
        EXPECT_EQ(ws.rowheight(r), 77.25);
    EXPECT_EQ(ws.page().orient, sheet::pagesetup::orientation::landscape);
    EXPECT_EQ(ws.page().leftmargin, 0.63);
    EXPECT_EQ(ws.page().bottommargin, 0.4);
}

TEST(calexport, monthpagereadback) {
    testkit::recordingopener opener;
    testkit::scriptedresponder boxes;
    boxes.expect("Please save your Excel file first, then press OK!");
    ASSERT_TRUE(calendar::make_calendar_excel("2003 May Calendar", cells()));
    EXPECT_EQ(boxes.texts(), QStringList{"Please save your Excel file first, then press OK!"});
    // This has to stop the test on a mismatch, because front() on an empty list is undefined.
    ASSERT_EQ(opener.opened.size(), 1);
    const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    EXPECT_EQ(s["merged"].toArray(), QJsonArray({"A1:G1"}));
    EXPECT_EQ(s.cell("A1")["value"].toString(), QString("2003 May Calendar"));
    EXPECT_EQ(s.cell("A1")["size"].toDouble(), 20.0);
    EXPECT_EQ(s.cell("D3")["value"].toString(), "4\nNew year\nline 1\nline 2" + QString(187, ' '));
    EXPECT_EQ(s.cell("G8")["valign"].toString(), QString("top"));
    EXPECT_EQ(s.cell("G8")["right"].toString(), QString("hair"));
    EXPECT_EQ(s["orientation"].toString(), QString("landscape"));
}

TEST(calexport, afailedhandoverissaid) {
    testkit::recordingopener opener;
    // With the opener answering false, the call must both show the message and return false.
    opener.answer = false;
    testkit::scriptedresponder boxes;
    boxes.expect("The Excel file could not be opened");
    EXPECT_FALSE(calendar::make_calendar_excel("t", cells()));
    EXPECT_TRUE(boxes.lasttext().startsWith("The Excel file could not be opened"));
}
