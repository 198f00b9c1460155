#include "platform/cellnames.h"
#include "platform/sheet.h"
#include "platform/sheetfit.h"
#include "support/readback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace gildfern;
using namespace gildfern::sheet;

namespace {

// A small sheet laid out the way the exports lay theirs out.
void fill(workbook& wb) {
    worksheet& ws = wb.activesheet();
    ws.allcells().setfontsize(9);
    const double widths[] = {4, 9, 22, 12, 12, 12, 22};
    for (int c = 1; c <= 7; ++c)
        ws.cell(1, c).setcolumnwidth(widths[c - 1]);
    ws.setvalue(1, 1, QStringLiteral("Test title"));
    ws.cells(cellrange(1, 1, 7, 1)).sethalign(halign::center).merge();
    ws.cell(1, 1).setfontsize(16).setrowheight(25);
    const char* heads[] = {"Num", "Date", "Item", "Income", "Expense", "Balance", "Sub List"};
    for (int c = 1; c <= 7; ++c)
        ws.setvalue(2, c, QString::fromUtf8(heads[c - 1]));
    ws.setvalue(3, 1, QStringLiteral("1"));
    ws.setvalue(3, 2, QStringLiteral("'07-01-05"));
    ws.setvalue(3, 3, QStringLiteral("=1+1"));
    ws.setvalue(3, 4, 1234.5);
    ws.setvalue(3, 5, money::fromraw(12345678));
    ws.setvalue(3, 6, QStringLiteral("1,234,567"));
    ws.settext(3, 7, QStringLiteral("first line\nsecond line"));
    ws.setvalue(4, 3, QStringLiteral("Total amount"));
    ws.cells(QStringLiteral("B4:G4")).setinterior(15);
    ws.cells(cellrange(1, 2, 7, 4))
        .setborders(edge::diagonaldown | edge::diagonalup, line::none)
        .setborders(edge::grid, line::hair);
    pagesetup& p = ws.page();
    p.orient = pagesetup::orientation::landscape;
    p.papersize = papera4;
    p.leftmargin = p.rightmargin = p.topmargin = p.bottommargin = 0.5;
    p.footermargin = 0.18;
    p.zoom = 85;
    p.centerhorizontally = true;
    p.titlecolumns = {1, 3};
    p.titlerows = {2, 2};
}

} // namespace

// The private folder is checked at every use: opened to others or swapped for a link, it is
// left alone and a new one is made.
TEST(sheetxlsx, privatefolderisrecheckedateveryuse) {
    testkit::recordingopener opener;
    workbook wb(QStringLiteral("t"));
    auto folderofnext = [&] {
        QString error;
        EXPECT_TRUE(show(wb, &error)) << error.toStdString();
        return QFileInfo(lastpath()).path();
    };
    const QString first = folderofnext();
    EXPECT_EQ(folderofnext(), first);
    ASSERT_TRUE(QFile::setPermissions(first, QFile::Permissions(0x7755)));
    const QString second = folderofnext();
    EXPECT_NE(second, first);
    ASSERT_TRUE(QFile::rename(second, second + "-moved"));
    ASSERT_TRUE(QFile::link(second + "-moved", second));
    const QString third = folderofnext();
    EXPECT_NE(third, second);
    EXPECT_EQ(QFileInfo(third).permissions() & QFile::Permissions(0x0077), QFile::Permissions());
    QFile::remove(second);
    for (const QString& f : {first, second + "-moved", third})
        QDir(f).removeRecursively();
}

TEST(sheetxlsx, exportlayoutreadsbackfromthewrittenfile) {
    testkit::recordingopener opener;
    workbook wb(QStringLiteral("Test title"));
    fill(wb);
    QString error;
    ASSERT_TRUE(show(wb, &error)) << error.toStdString();
    ASSERT_EQ(opener.opened.size(), 1);
    const QString path = opener.opened.front();
    EXPECT_EQ(path, lastpath());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("gildfern-Test-title-")));
    EXPECT_EQ(QFileInfo(QFileInfo(path).path()).permissions() & QFile::Permissions(0x0077),
              QFile::Permissions());
    EXPECT_EQ(QFileInfo(QFileInfo(path).path()).permissions() & QFile::ReadOwner, QFile::ReadOwner);

    const testkit::xlsxsheet s = testkit::readxlsx(path);
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();

    EXPECT_EQ(s["merged"].toArray(), QJsonArray({"A1:G1"}));
    EXPECT_EQ(s.cell("A1")["value"].toString(), "Test title");
    EXPECT_EQ(s.cell("A1")["halign"].toString(), "center");
    EXPECT_EQ(s.cell("A1")["size"].toDouble(), 16);
    EXPECT_EQ(s.cell("A2")["size"].toDouble(), 9);

    struct expecttext {
        const char* cell;
        const char* text;
    };
    for (auto [name, text] :
         {expecttext{"B3", "07-01-05"}, expecttext{"C3", "=1+1"}, expecttext{"C4", "Total amount"}}) {
        EXPECT_EQ(s.cell(name)["type"].toString(), "s") << name;
        EXPECT_EQ(s.cell(name)["value"].toString(), text) << name;
    }
    struct expectnumber {
        const char* cell;
        double number;
        const char* format;
    };
    for (auto [name, number, format] :
         {expectnumber{"A3", 1, "General"}, expectnumber{"D3", 1234.5, "General"},
          expectnumber{"E3", 1234.5678, "General"}, expectnumber{"F3", 1234567, "#,##0"}}) {
        EXPECT_EQ(s.cell(name)["type"].toString(), "n") << name;
        EXPECT_EQ(s.cell(name)["value"].toDouble(), number) << name;
        EXPECT_EQ(s.cell(name)["numfmt"].toString(), format) << name;
    }
    EXPECT_TRUE(s.cell("G3")["wrap"].toBool());

    for (int r = 2; r <= 4; ++r)
        for (int c = 1; c <= 7; ++c) {
            const QJsonObject x = s.cell(makecell(c, r));
            for (const char* sidename : {"left", "right", "top", "bottom"})
                EXPECT_EQ(x[QLatin1String(sidename)].toString(), "hair")
                    << makecell(c, r).toStdString() << sidename;
        }
    EXPECT_TRUE(s.cell("A1")["bottom"].isNull());
    EXPECT_EQ(s.cell("B4")["fill"].toString(), "FFC0C0C0");
    EXPECT_EQ(s.cell("G4")["fill"].toString(), "FFC0C0C0");
    EXPECT_TRUE(s.cell("A4")["fill"].isNull());
    EXPECT_TRUE(s.cell("B3")["fill"].isNull());

    const QJsonObject widths = s["widths"].toObject();
    const double expectwidths[] = {4, 9, 22, 12, 12, 12, 22};
    for (int c = 1; c <= 7; ++c) // the file stores the width with the cell padding added
        EXPECT_NEAR(widths[cellcol(c)].toDouble(), expectwidths[c - 1], 1.0) << c;
    EXPECT_EQ(s["heights"].toObject()["1"].toDouble(), 25);
    EXPECT_EQ(s["heights"].toObject()["3"].toDouble(), 24.75); // G3's two lines at 9 points

    EXPECT_EQ(s["orientation"].toString(), "landscape");
    EXPECT_EQ(s["paper"].toInt(), 9);
    // The zoom meant to hold the sheet on one page width is written as a fit to that width.
    EXPECT_TRUE(s["fit"].toBool());
    EXPECT_EQ(s["fitwidth"].toInt(), 1);
    EXPECT_EQ(s["fitheight"].toInt(), 0);
    EXPECT_TRUE(s["scale"].isNull());
    const QJsonObject m = s["margins"].toObject();
    for (const char* side : {"left", "right", "top", "bottom"})
        EXPECT_DOUBLE_EQ(m[QLatin1String(side)].toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(m["footer"].toDouble(), 0.18);
    EXPECT_TRUE(s["centerh"].toBool());
    EXPECT_EQ(s["titlecols"].toString(), "A:C");
    EXPECT_EQ(s["titlerows"].toString(), "2:2");
}

TEST(sheet, typedvaluesbecomewhatthespreadsheetmakesofthem) {
    struct row {
        const char* typed;
        value expect;
        const char* format;
    };
    const row rows[] = {
        {"'07-01-05", QStringLiteral("07-01-05"), ""},
        {"'1234", QStringLiteral("1234"), ""},
        {"=1+1", QStringLiteral("=1+1"), ""},
        {"1,234", 1234.0, "#,##0"},
        {"-1,234.50", -1234.5, "#,##0.00"},
        {"  12.5 ", 12.5, ""},
        {"0", 0.0, ""},
        {"0123", QStringLiteral("0123"), ""},
        {"1234567890123456", QStringLiteral("1234567890123456"), ""},
        {"1,23", QStringLiteral("1,23"), ""},
        {"2003-06-01", QStringLiteral("2003-06-01"), ""},
        {"15 Day", QStringLiteral("15 Day"), ""},
        {"-", QStringLiteral("-"), ""},
    };
    workbook wb;
    worksheet& ws = wb.activesheet();
    int r = 0;
    for (const row& x : rows) {
        ws.setvalue(++r, 1, QString::fromUtf8(x.typed));
        EXPECT_EQ(ws.valueat(r, 1), x.expect) << x.typed;
        EXPECT_EQ(ws.styleat(r, 1).numberformat, QString::fromUtf8(x.format)) << x.typed;
    }
    ws.settext(1, 2, QStringLiteral("'"));
    EXPECT_EQ(ws.valueat(1, 2), value(QString()));
    EXPECT_TRUE(wb.failure().isEmpty());
}

// An amount as the window shows it takes the money format whether or not it groups thousands,
// with the decimals it shows; a text that is no number stays as typed.
TEST(sheet, amountstakethemoneyformat) {
    struct row {
        const char* shown;
        value expect;
        const char* format;
    };
    const row rows[] = {
        {"27.10", 27.1, "#,##0.00"},
        {"30.00", 30.0, "#,##0.00"},
        {"30", 30.0, "#,##0"},
        {"1,150.00", 1150.0, "#,##0.00"},
        {"-1,234,567.89", -1234567.89, "#,##0.00"},
        {"0.00", 0.0, "#,##0.00"},
        {"-5.5", -5.5, "#,##0.0"},
        {"Total amount", QStringLiteral("Total amount"), ""},
        {"", QString(), ""},
        {"0123", QStringLiteral("0123"), ""},
        {"'12", QStringLiteral("12"), ""},
    };
    workbook wb;
    worksheet& ws = wb.activesheet();
    int r = 0;
    for (const row& x : rows) {
        ws.setamount(++r, 1, QString::fromUtf8(x.shown));
        EXPECT_EQ(ws.valueat(r, 1), x.expect) << x.shown;
        EXPECT_EQ(ws.styleat(r, 1).numberformat, QString::fromUtf8(x.format)) << x.shown;
        if (const double* d = std::get_if<double>(&x.expect)) {
            EXPECT_EQ(shownnumber(*d, ws.styleat(r, 1).numberformat), QString::fromUtf8(x.shown)) << x.shown;
        }
    }
}

// A sheet without a zoom laid out one page wide at full size, whose figures widen it past the
// page, is fitted to one page width where that holds it at 50 % or more; one that fits, one laid
// out wider than the page, and one the fit would shrink below 50 % are left at full size.
TEST(sheet, asheetwidenedpastitspageisfittedtoitswidth) {
    struct row {
        const char* name;
        std::vector<double> widths; // set, from column A
        int figures;                // columns after them holding a figure of 30 digits
        bool fitted;
    };
    const row rows[] = {
        {"fits", {25, 25, 25}, 0, false},
        {"widened past the page", {25, 25, 25}, 1, true},
        {"laid out past the page", {100, 100}, 1, false},
        {"widened far past the page", {25, 25, 25}, 6, false},
    };
    for (const row& x : rows) {
        workbook wb;
        worksheet& ws = wb.activesheet();
        int c = 0;
        for (double w : x.widths)
            ws.cell(1, ++c).setcolumnwidth(w);
        for (int k = 0; k < x.figures; ++k) {
            ws.cell(1, ++c).setcolumnwidth(10);
            ws.setvalue(2, c, 123456789012345.0);
            ws.cell(2, c).setnumberformat(QStringLiteral("#,##0.0000000000"));
        }
        const pagesetup p = ws.writtenpage();
        EXPECT_EQ(p.fitwidth, x.fitted) << x.name;
        EXPECT_EQ(p.zoom, 0) << x.name;
    }
}

TEST(sheet, mergekeepsthefirstvalueandthetopleftlook) {
    workbook wb;
    worksheet& ws = wb.activesheet();
    ws.cell(3, 1).setbold(true);
    ws.settext(3, 1, QStringLiteral("Income")); // written into the bottom cell before the merge
    ws.settext(4, 1, QStringLiteral("dropped"));
    ws.cells(QStringLiteral("A2:A4")).merge();
    EXPECT_EQ(ws.valueat(2, 1), value(QStringLiteral("Income")));
    EXPECT_EQ(ws.valueat(3, 1), value());
    EXPECT_EQ(ws.valueat(4, 1), value());
    EXPECT_FALSE(ws.styleat(3, 1).bold); // every cell takes A2's look
    ASSERT_EQ(ws.merges().size(), 1u);
    EXPECT_EQ(ws.merges().front(), (area{2, 1, 4, 1}));
}

// A cell keeps every character of a text but NUL, up to 32,767 characters; a longer text is cut
// to that length with a mark, and the cell is named.
TEST(sheet, textskeepwhatacellholds) {
    const QString pair = QString::fromUtf16(u"\U0001F600"); // one character, two UTF-16 units
    const struct {
        const char* what;
        QString text, want;
        bool cut;
    } cases[] = {
        {"NULs go, the rest stays", QString::fromUtf16(u"a\0b\0\0c", 6), "abc", false},
        {"other control characters stay", "tab\there\x01", "tab\there\x01", false},
        {"at the limit", QString(celltextmax, u'x'), QString(celltextmax, u'x'), false},
        {"NULs do not count", QString(celltextmax, u'x') + QChar(u'\0'), QString(celltextmax, u'x'), false},
        {"one past the limit", QString(celltextmax + 1, u'x'),
         QString(celltextmax - cutmark.size(), u'x') + cutmark, true},
        {"a character is not split",
         QString(celltextmax - cutmark.size() - 1, u'x') + pair + QString(10, u'y'),
         QString(celltextmax - cutmark.size() - 1, u'x') + cutmark, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        workbook wb;
        worksheet& ws = wb.activesheet();
        ws.settext(2, 3, c.text);
        const QString got = std::get<QString>(ws.valueat(2, 3));
        EXPECT_EQ(got.size(), c.want.size());
        EXPECT_TRUE(got == c.want);
        EXPECT_LE(got.size(), celltextmax);
        EXPECT_EQ(wb.cutcells(), c.cut ? QStringList{"C2"} : QStringList());
    }

    workbook wb;
    const QString longtext(40000, u'm');
    wb.activesheet().setvalue(7, 28, longtext);
    wb.activesheet().settext(9, 2, longtext);
    wb.activesheet().cells(QStringLiteral("A8:B9")).merge(); // the cut text moves with its value
    wb.activesheet().settext(7, 28, QStringLiteral("short again"));
    wb.addsheet(QStringLiteral("Second")).settext(1, 1, longtext);
    EXPECT_EQ(wb.cutcells(), QStringList({"A8", "Second!A1"}));
    EXPECT_TRUE(wb.failure().isEmpty());
}

TEST(sheet, bordersframetheedgesandtheinsidelines) {
    workbook wb;
    worksheet& ws = wb.activesheet();
    ws.cells(QStringLiteral("B2:C3")).setborders(edge::outline, line::thin);
    ws.cells(QStringLiteral("B5:C6")).setborders(edge::insidevertical | edge::insidehorizontal, line::medium);
    struct row {
        int r, c;
        line left, top, bottom, right;
    };
    const line n = line::none, t = line::thin, m = line::medium;
    const row rows[] = {{2, 2, t, t, n, n}, {3, 3, n, n, t, t}, {5, 2, n, n, m, m}, {6, 3, m, m, n, n}};
    for (const row& x : rows) {
        const style s = ws.styleat(x.r, x.c);
        EXPECT_EQ(s.left, x.left) << x.r << "," << x.c;
        EXPECT_EQ(s.top, x.top) << x.r << "," << x.c;
        EXPECT_EQ(s.bottom, x.bottom) << x.r << "," << x.c;
        EXPECT_EQ(s.right, x.right) << x.r << "," << x.c;
    }
}

TEST(sheet, allcellsreachcellswrittenbeforeandafter) {
    workbook wb;
    worksheet& ws = wb.activesheet();
    ws.setvalue(1, 1, QStringLiteral("before"));
    ws.allcells().setfontsize(10);
    ws.cell(1, 1).setfontsize(16);
    ws.setvalue(500000, 3, QStringLiteral("after")); // no row cap of our own
    EXPECT_EQ(ws.styleat(1, 1).fontsize, 16);
    EXPECT_EQ(ws.styleat(500000, 3).fontsize, 10);
    EXPECT_EQ(ws.styleat(7, 7).fontsize, 10);
    EXPECT_EQ(legacycolor(15), std::optional<QRgb>(0xC0C0C0));
    EXPECT_EQ(legacycolor(57), std::nullopt);
}

TEST(sheetxlsx, failuresarereportednotshownassuccess) {
    {
        testkit::recordingopener opener;
        workbook wb(QStringLiteral("bad"));
        wb.activesheet().cells(QStringLiteral("A0:B")).merge();
        wb.activesheet().cell(1, 0).setbold(true);
        QString error;
        EXPECT_FALSE(show(wb, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("A0:B"))) << error.toStdString();
        EXPECT_TRUE(opener.opened.isEmpty());
    }
    {
        testkit::recordingopener opener;
        opener.answer = false;
        workbook wb(QStringLiteral("unopened"));
        wb.activesheet().setvalue(1, 1, QStringLiteral("x"));
        QString error;
        EXPECT_FALSE(show(wb, &error));
        EXPECT_FALSE(error.isEmpty());
        ASSERT_EQ(opener.opened.size(), 1);
        EXPECT_TRUE(QFileInfo::exists(opener.opened.front())); // written, only the opening failed
    }
    workbook wb;
    wb.activesheet().setname(QStringLiteral("bad[name]"));
    QString error;
    EXPECT_FALSE(wb.save(QDir::tempPath() + QStringLiteral("/gildfern-never-written.xlsx"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/gildfern-never-written.xlsx")));
}

TEST(sheetfit, figuresasthecellshowsthem) {
    const struct {
        double v;
        const char* format;
        const char* shown;
    } cases[] = {
        {1234567890.12, "#,##0.00", "1,234,567,890.12"},
        {-1234567890, "#,##0", "-1,234,567,890"},
        {999, "#,##0", "999"},
        {1000, "#,##0", "1,000"},
        {-0.001, "#,##0.00", "0.00"}, // rounds to zero: no sign
        {0.5, "#,##0", "1"},
        {1234.5, "", "1234.5"},
        {12345678.26, "0.0", "12345678.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownnumber(c.v, QString::fromLatin1(c.format)), QString::fromLatin1(c.shown)) << c.shown;
    // Wider fonts need wider columns; a figure of 16 characters in 10 points needs more than the
    // 16 * 10 / 11 units its digits take.
    EXPECT_GT(figurewidth(QStringLiteral("1,234,567,890.12"), 10), 16 * 10 / 11.0);
    EXPECT_GT(figurewidth(QStringLiteral("1,234"), 16), figurewidth(QStringLiteral("1,234"), 9));
}

// A width set by the layout is the least a column gets: widened to its widest figure, kept where
// the figures fit; texts and values merged across columns do not widen it.
TEST(sheetfit, writtenwidthsfitthewidestfigure) {
    workbook wb;
    worksheet& ws = wb.activesheet();
    ws.allcells().setfontsize(10);
    for (int c = 1; c <= 4; ++c)
        ws.cell(1, c).setcolumnwidth(9);
    ws.setvalue(2, 1, QStringLiteral("1,234"));
    ws.setvalue(3, 1, QStringLiteral("12"));
    ws.setvalue(2, 2, QStringLiteral("1,234,567,890.12"));
    ws.setvalue(3, 2, QStringLiteral("-5"));
    ws.setvalue(2, 3, QStringLiteral("A text much wider than nine characters"));
    ws.setvalue(4, 3, QStringLiteral("1,234,567,890"));
    ws.cells(QStringLiteral("C4:D4")).merge();
    ws.setvalue(2, 6, money::fromwhole(1234567890)); // no width set
    ws.setvalue(2, 7, 12.0);                         // no width set, fits the default
    const std::map<int, double> w = ws.writtenwidths();
    EXPECT_EQ(w.at(1), 9);
    EXPECT_GE(w.at(2), 16 * 10 / 11.0);
    EXPECT_EQ(w.at(3), 9);
    EXPECT_EQ(w.at(4), 9);
    EXPECT_GE(w.at(6), 10 * 11 / 11.0);
    EXPECT_EQ(w.count(7), 0u);
    EXPECT_EQ(ws.columnwidth(2), 9); // the layout's own width is kept in the model

    // The file gets the widened widths.
    testkit::recordingopener opener;
    QString error;
    ASSERT_TRUE(show(wb, &error)) << error.toStdString();
    const testkit::xlsxsheet s = testkit::readxlsx(lastpath());
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    // C4 is spread over C4:D4, which hold it together.
    EXPECT_EQ(testkit::narrowfigures(s), QStringList{"C4"});
    EXPECT_LT(s["widths"].toObject()["A"].toDouble(), 10);
}

// A height set by the layout is the least a row gets: raised to its tallest cell, each line of a
// wrapped text at its font's line height; a title at its font size; a value merged down rows
// does not count, nor a text that does not wrap; rows that fit the default height get none.
TEST(sheetfit, writtenheightsholdtheirlines) {
    workbook wb;
    worksheet& ws = wb.activesheet();
    ws.allcells().setfontsize(9);
    ws.setvalue(1, 1, QStringLiteral("A title"));
    ws.cells(QStringLiteral("A1:D1")).merge();
    ws.cell(1, 1).setfontsize(16);
    ws.settext(2, 2, QStringLiteral("one\ntwo\nthree"));
    ws.cell(3, 1).setrowheight(40);
    ws.settext(3, 2, QStringLiteral("one\ntwo"));
    ws.cell(4, 1).setrowheight(12);
    ws.settext(4, 2, QStringLiteral("one\ntwo\nthree\nfour"));
    ws.cell(4, 3).setfontsize(20);
    ws.setvalue(4, 3, 12.0);
    ws.settext(5, 1, QStringLiteral("merged\ndown\nthree\nrows"));
    ws.cells(QStringLiteral("A5:A7")).merge();
    ws.settext(8, 1, QStringLiteral("single"));
    ws.cell(9, 1).setrowheight(12);
    ws.settext(9, 2, QStringLiteral("one\ntwo"));
    ws.cell(9, 2).setwrap(false); // shows on one line
    ws.settext(10, 2, QStringLiteral("x\n").repeated(60));
    const struct {
        int row;
        double height; // 0: none written
    } rows[] = {
        {1, linesheight(1, 16)}, // the title whole
        {2, linesheight(3, 9)},
        {3, 40},                // the layout's height holds the two lines
        {4, linesheight(4, 9)}, // the four lines, more than the 20-point figure beside them
        {5, 0},                 // merged down: A5:A7 holds it together
        {8, 0},                 // one 9-point line fits the default height
        {9, linesheight(1, 9)}, // one line, above the layout's 12
        {10, 409},              // the most a row holds
    };
    const std::map<int, double> h = ws.writtenheights();
    for (const auto& r : rows) {
        if (r.height == 0)
            EXPECT_EQ(h.count(r.row), 0u) << r.row;
        else
            EXPECT_DOUBLE_EQ(h.count(r.row) ? h.at(r.row) : 0, r.height) << r.row;
    }
    EXPECT_EQ(ws.rowheight(4), 12); // the layout's own height is kept in the model
    // Whole lines: a line of the default font takes the default height, larger fonts more, and
    // every height is whole pixels.
    EXPECT_EQ(linesheight(1, 11), defaultrowheight);
    EXPECT_EQ(linesheight(2, 11), 2 * defaultrowheight);
    EXPECT_GE(linesheight(1, 16), 16 * 1.3);
    EXPECT_GT(linesheight(4, 9), linesheight(1, 20));
    for (double size : {8.0, 9.0, 10.0, 14.0, 16.0, 20.0})
        EXPECT_DOUBLE_EQ(std::fmod(linesheight(3, size), 0.75), 0) << size;
}

// The size a fit to one page width gives: the page between the margins over the columns'
// printed widths, never more than 100 %.
TEST(sheetfit, fitscalefollowspaperorientationandmargins) {
    std::vector<double> daily{10, 14};
    daily.insert(daily.end(), 31, 7.4);
    daily.push_back(10);
    const struct {
        const char* name;
        std::vector<double> columns;
        int paper;
        bool landscape;
        double left, right;
        int scale;
    } cases[] = {
        {"one narrow column", {10}, papera4, false, 0.7, 0.7, 100},
        {"34 columns, A4 landscape", daily, papera4, true, 0.3, 0.2, 53},
        {"the same, portrait", daily, papera4, false, 0.3, 0.2, 36},
        {"the same, letter landscape", daily, 1, true, 0.3, 0.2, 49},
        {"the same, wider margins", daily, papera4, true, 0.5, 0.5, 50},
        {"an unknown paper is A4", daily, 999, true, 0.3, 0.2, 53},
        {"no room between the margins", daily, papera4, true, 6, 6, 0},
        {"no columns", {}, papera4, false, 0.7, 0.7, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitscale(c.columns, c.paper, c.landscape, c.left, c.right), c.scale) << c.name;
    // A4 is 210 by 297 mm; a column takes its characters at seven pixels and five more.
    EXPECT_NEAR(paperwidth(papera4, false), 210 / 25.4 * 72, 1e-9);
    EXPECT_NEAR(paperwidth(0, true), 297 / 25.4 * 72, 1e-9);
    EXPECT_DOUBLE_EQ(columnpoints(10), 75 * 0.75);
}

// Every sheet is written on A4 unless it asks for another paper. A zoom becomes a fit to one page
// width where that keeps the sheet at 50 % or more, reckoned from its written widths (figures
// widen them), paper, orientation and margins; otherwise the sheet prints at its zoom, never
// below 50 %. The model keeps what the layout set.
TEST(sheetxlsx, zoomedsheetsfitonepagewidthonlyatfiftypercentormore) {
    using orient = pagesetup::orientation;
    const struct {
        const char* name;
        int paper, zoom;
        std::optional<orient> o;
        int columns;                   // of 7.4 characters, after two of 10 and 14 and before one of 10
        QString figure;                // typed into every such column; empty: none
        std::optional<double> margins; // left and right; unset: the file's default
        int writtenpaper;
        bool fit;
        int scale; // written when not fitted; 0: none
    } cases[] = {
        {"no paper, no zoom", 0, 0, {}, 3, {}, {}, papera4, false, 0},
        {"no zoom, too wide for a page", 0, 0, orient::landscape, 60, {}, 0.25, papera4, false, 0},
        {"A4 zoomed", papera4, 87, orient::landscape, 3, {}, 0.25, papera4, true, 0},
        {"no paper, zoomed", 0, 50, {}, 3, {}, {}, papera4, true, 0},
        {"letter", 1, 0, {}, 3, {}, {}, 1, false, 0},
        {"daily, fits at 53 %", papera4, 50, orient::landscape, 31, {}, 0.25, papera4, true, 0},
        {"daily portrait, 36 %", papera4, 50, orient::portrait, 31, {}, 0.25, papera4, false, 50},
        {"daily, no orientation: portrait", papera4, 50, {}, 31, {}, 0.25, papera4, false, 50},
        {"daily on letter, 49 %", 1, 50, orient::landscape, 31, {}, 0.25, 1, false, 50},
        {"daily, default margins", papera4, 50, orient::landscape, 31, {}, {}, papera4, false, 50},
        {"daily of millions, 48 %", papera4, 50, orient::landscape, 31, QStringLiteral("1,234,567"), 0.25,
         papera4, false, 50},
        {"daily of thousands, 53 %", papera4, 50, orient::landscape, 31, QStringLiteral("123,456"), 0.25,
         papera4, true, 0},
        {"too wide at 87 %", papera4, 87, orient::landscape, 31, QStringLiteral("1,234,567"), 0.25, papera4,
         false, 87},
        {"too wide, zoom under 50 %", papera4, 30, orient::landscape, 31, QStringLiteral("1,234,567"), 0.25,
         papera4, false, 50},
    };
    for (const auto& c : cases) {
        testkit::recordingopener opener;
        workbook wb(QString::fromLatin1(c.name));
        worksheet& ws = wb.activesheet();
        ws.allcells().setfontsize(8);
        ws.cell(1, 1).setcolumnwidth(10);
        ws.cell(1, 2).setcolumnwidth(14);
        for (int k = 0; k < c.columns; ++k) {
            ws.cell(1, 3 + k).setcolumnwidth(7.4);
            if (!c.figure.isEmpty()) ws.setvalue(3, 3 + k, c.figure);
        }
        ws.cell(1, 3 + c.columns).setcolumnwidth(10);
        ws.setvalue(1, 1, QStringLiteral("Title"));
        ws.cells(cellrange(1, 1, 3 + c.columns, 1)).merge();
        ws.page().papersize = c.paper;
        ws.page().zoom = c.zoom;
        ws.page().orient = c.o;
        if (c.margins) ws.page().leftmargin = ws.page().rightmargin = *c.margins;
        const pagesetup p = ws.writtenpage();
        EXPECT_EQ(p.papersize, c.writtenpaper) << c.name;
        EXPECT_EQ(p.fitwidth, c.fit) << c.name;
        EXPECT_EQ(p.zoom, c.scale) << c.name;
        EXPECT_EQ(ws.page().zoom, c.zoom) << c.name;
        QString error;
        ASSERT_TRUE(show(wb, &error)) << error.toStdString();
        const testkit::xlsxsheet s = testkit::readxlsx(lastpath());
        ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
        EXPECT_EQ(s["paper"].toInt(), c.writtenpaper) << c.name;
        // The file says portrait where the layout sets no orientation.
        EXPECT_EQ(s["orientation"].toString(), c.o == orient::landscape ? "landscape" : "portrait") << c.name;
        EXPECT_EQ(s["fit"].toBool(), c.fit) << c.name;
        if (c.fit) {
            EXPECT_EQ(s["fitwidth"].toInt(), 1) << c.name;
            EXPECT_EQ(s["fitheight"].toInt(), 0) << c.name;
        }
        if (c.scale)
            EXPECT_EQ(s["scale"].toInt(), c.scale) << c.name;
        else
            EXPECT_TRUE(s["scale"].isNull()) << c.name;
    }
}
