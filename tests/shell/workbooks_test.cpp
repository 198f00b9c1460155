// Every workbook the program writes, read back as the spreadsheet program reads it: rows as high
// as their lines (titles whole, a cell of several lines over none of its neighbours), A4 paper in
// the orientation its layout sets, and the sheets whose page setup zooms them to hold one page
// width fitted to that width where that keeps them at 50 % or more, otherwise printed at their
// zoom over the pages it takes, with the columns that name the rows repeated on every page.
#include "assets/assetexport.h"
#include "assets/assetregisterexport.h"
#include "assets/cardexport.h"
#include "calendar/calexport.h"
#include "ledger/ledgerexport.h"
#include "organizer/addressexport.h"
#include "organizer/diary.h"
#include "organizer/notepad.h"
#include "platform/sheet.h"
#include "platform/sheetfit.h"
#include "recurring/ruleexport.h"
#include "reports/reportsheet.h"
#include "search/searchout.h"
#include "support/readback.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace gildfern;

namespace {

const QString twolines = QStringLiteral("Road tolls\nand ferry");

const QString wideamount = QStringLiteral("-1,234,567,890.00");

// A header row and one row of `n` cells: numbers, a date-like text, and the two-line text at
// column `at`.
std::vector<QStringList> grid(int n, int at, const QString& figure = QStringLiteral("1,234")) {
    QStringList header, row;
    for (int c = 0; c < n; ++c) {
        header << QStringLiteral("Head %1").arg(c);
        row << (c == at ? twolines : c == 1 ? QStringLiteral("24-03-02") : figure);
    }
    return {header, row};
}

// A report grid: the header, then rows whose sub-list name (column 2) takes two lines, with the
// figure in every other column; one group of two sub lists beside the income's one.
struct reportfixture {
    std::vector<QStringList> rows;
    std::vector<reports::group> groups;
};
reportfixture reportgrid(const reports::sheetlayout& l, const QString& figure) {
    reportfixture f;
    QStringList header;
    for (int c = 0; c <= l.lastcol; ++c)
        header << QStringLiteral("H%1").arg(c);
    f.rows.push_back(header);
    for (int r = 0; r < 12; ++r) {
        QStringList row{QStringLiteral("0a"), QString(), twolines};
        for (int c = 3; c <= l.lastcol; ++c)
            row << figure;
        f.rows.push_back(row);
    }
    f.groups = {{u'0', QStringLiteral("Income"), {{QStringLiteral("0a"), QStringLiteral("Salary")}}},
                {u'1',
                 QStringLiteral("Car"),
                 {{QStringLiteral("1a"), QStringLiteral("Fuel")}, {QStringLiteral("1b"), twolines}}}};
    return f;
}

const QString billion = QStringLiteral("1,234,567,890");

void fillreport(sheet::workbook& wb, const reports::sheetlayout& l, const QString& figure = billion) {
    const reportfixture f = reportgrid(l, figure);
    reports::fillreportsheet(wb, l, QStringLiteral("2024 report   (Name:Sample)"), f.rows, f.groups);
}

struct sheetcase {
    const char* name;
    std::function<void(sheet::workbook&)> fill;
    bool titled;        // a title in A1 of 14 points or more
    const char* orient; // "landscape" or "portrait" (also where the layout sets none)
    int zoom;           // the zoom its layout sets to hold it on one page width; 0: none
    bool fitted;        // written as a fit to one page width (else at the zoom)
    const char* titles; // print titles, columns and rows ("A:B 2:2"); "": none
};

// The size a fit to one page width gives the sheet read back, in whole percent: the paper's width
// between the margins over the printed columns' widths (the file stores a width as its pixels at
// seven to a character; a column without a width has the default 64 pixels).
int fitfromfile(const testkit::xlsxsheet& s) {
    int last = 0;
    for (const QString& cell : s["cells"].toObject().keys()) {
        int col = 0;
        for (const QChar ch : cell) {
            if (!ch.isLetter()) break;
            col = col * 26 + (ch.unicode() - 'A' + 1);
        }
        last = std::max(last, col);
    }
    const QJsonObject widths = s["widths"].toObject();
    double pixels = 0;
    for (int c = 1; c <= last; ++c) {
        QString name;
        for (int n = c; n > 0; n = (n - 1) / 26)
            name.prepend(QChar(u'A' + (n - 1) % 26));
        pixels += widths.contains(name) ? std::round(widths[name].toDouble() * 7) : 64;
    }
    const bool landscape = s["orientation"].toString() == QLatin1String("landscape");
    const double paper = (landscape ? 297 : 210) / 25.4 * 72;
    const QJsonObject m = s["margins"].toObject();
    const double room = paper - (m["left"].toDouble() + m["right"].toDouble()) * 72;
    return int(std::floor(100 * room / (pixels * 0.75)));
}

} // namespace

TEST(workbooks, rowsholdtheirlinesonafourpaperfittedonlyatfiftypercentormore) {
    const QDate day(2024, 3, 2);
    std::vector<ledger::row> ledgerrows(1);
    ledgerrows[0].idx = 1;
    ledgerrows[0].day = QStringLiteral("2024-03-02");
    ledgerrows[0].item = twolines;
    ledgerrows[0].jichul = money::fromwhole(1234567890);
    ledgerrows[0].codename = QStringLiteral("Car");

    std::array<assets::gridtexts, 5> lists;
    for (assets::gridtexts& l : lists)
        l = grid(8, 7);
    std::array<QString, 10> boxes;
    boxes.fill(QStringLiteral("1,234"));

    std::array<QString, 42> days;
    for (int i = 0; i < 42; ++i)
        days[std::size_t(i)] = QString::number(i % 31 + 1) + (i == 10 ? u'\n' + twolines : QString());

    const std::vector<organizer::memoentry> memos = {
        {1, QStringLiteral("Trip"), twolines, QStringLiteral("2024-03-02"), QStringLiteral("10:00")}};
    const std::vector<organizer::diaryentry> diary = {{day, QStringLiteral("Trip"), twolines, 1}};

    const sheetcase cases[] = {
        {"ledger",
         [&](sheet::workbook& wb) { ledger::filljangbuexcel(wb, ledgerrows, day, "###,###,###,##0"); }, true,
         "portrait", 0, false, "A:C 2:2"},
        // Amounts of billions with their decimals widen the list past the page it was laid out on.
        {"ledger of billions",
         [&](sheet::workbook& wb) { ledger::filljangbuexcel(wb, ledgerrows, day, "###,###,###,##0.00"); },
         true, "portrait", 0, true, "A:C 2:2"},
        {"search", [](sheet::workbook& wb) { search::fillsearchexcel(wb, grid(6, 2)); }, true, "portrait", 0,
         false, "A:C 2:2"},
        {"rules", [](sheet::workbook& wb) { recurring::fillautoexcel(wb, "Rules", grid(9, 2)); }, true,
         "portrait", 0, false, "A:C 2:2"},
        // The billions widen the monthly past its page too.
        {"monthly", [](sheet::workbook& wb) { fillreport(wb, reports::monthlysheet()); }, true, "portrait", 0,
         true, "A:B 2:2"},
        {"customized", [](sheet::workbook& wb) { fillreport(wb, reports::customsheet(2024)); }, true,
         "portrait", 0, false, "A:B 2:2"},
        {"daily", [](sheet::workbook& wb) { fillreport(wb, reports::dailysheet(31)); }, true, "landscape", 50,
         false, "A:B 2:2"},
        // Figures of six digits leave the daily report 53 % on one page width.
        {"daily of thousands",
         [](sheet::workbook& wb) { fillreport(wb, reports::dailysheet(31), QStringLiteral("12,345")); }, true,
         "landscape", 50, true, "A:B 2:2"},
        {"yearly", [](sheet::workbook& wb) { fillreport(wb, reports::yearlybudgetsheet()); }, true,
         "landscape", 87, true, "A:B 2:2"},
        {"asset overview", [&](sheet::workbook& wb) { assets::filloverviewexcel(wb, day, lists, boxes); },
         true, "landscape", 0, false, "A:B"},
        {"bank register", [](sheet::workbook& wb) { assets::fillregisterexcel(wb, "Main", grid(7, 6)); },
         true, "portrait", 0, false, "A:C 2:2"},
        {"bank register of billions",
         [](sheet::workbook& wb) { assets::fillregisterexcel(wb, "Main", grid(7, 6, wideamount)); }, true,
         "portrait", 0, true, "A:C 2:2"},
        {"bank search", [](sheet::workbook& wb) { assets::fillbanksearchexcel(wb, grid(6, 2)); }, true,
         "portrait", 0, false, "A:C 2:2"},
        {"stock register",
         [](sheet::workbook& wb) { assets::fillassetregisterexcel(wb, assets::family::stock, grid(7, 6)); },
         true, "portrait", 0, false, "A:C 2:2"},
        {"real-estate register",
         [](sheet::workbook& wb) {
             assets::fillassetregisterexcel(wb, assets::family::realestate, grid(7, 6));
         },
         true, "portrait", 0, false, "A:C 2:2"},
        {"quotas", [](sheet::workbook& wb) { assets::fillquotaexcel(wb, "Quota num 1", grid(8, 2)); }, true,
         "portrait", 0, false, "A:C 2:2"},
        {"card", [](sheet::workbook& wb) { assets::fillcardexcel(wb, "Visa", grid(12, 2)); }, true,
         "landscape", 0, false, "A:C 2:2"},
        {"card of billions",
         [](sheet::workbook& wb) { assets::fillcardexcel(wb, "Visa", grid(12, 2, wideamount)); }, true,
         "landscape", 0, true, "A:C 2:2"},
        {"settle list", [](sheet::workbook& wb) { assets::fillsettleexcel(wb, grid(12, 2)); }, true,
         "landscape", 0, false, "A:C 2:2"},
        {"calendar", [&](sheet::workbook& wb) { calendar::fillcalendarexcel(wb, "2024 Mar Calendar", days); },
         true, "landscape", 0, false, ""},
        {"celebration days", [](sheet::workbook& wb) { calendar::fillmemdayexcel(wb, grid(5, 1)); }, true,
         "portrait", 0, false, "A:B 2:2"},
        {"address list", [](sheet::workbook& wb) { organizer::filladdressexcel(wb, grid(11, 8)); }, true,
         "landscape", 0, false, "A:B 2:2"},
        // Phone numbers with their words widen the phone columns past the page.
        {"address list of long phones",
         [](sheet::workbook& wb) {
             organizer::filladdressexcel(wb, grid(11, 8, QStringLiteral("Mobile Tel. 010-1234-5678")));
         },
         true, "landscape", 0, true, "A:B 2:2"},
        {"address labels", [](sheet::workbook& wb) { organizer::filllabelexcel(wb, grid(11, 8)); }, false,
         "portrait", 0, false, ""},
        {"diary", [&](sheet::workbook& wb) { organizer::filldiaryexcel(wb, diary); }, false, "portrait", 0,
         false, ""},
        {"note pad", [&](sheet::workbook& wb) { organizer::fillmemoexcel(wb, memos); }, false, "portrait", 0,
         false, ""},
    };
    for (const sheetcase& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::recordingopener opener;
        sheet::workbook wb(QString::fromLatin1(c.name));
        c.fill(wb);
        QString error;
        ASSERT_TRUE(sheet::show(wb, &error)) << error.toStdString();
        const testkit::xlsxsheet s = testkit::readxlsx(sheet::lastpath());
        ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();

        // The fixture's two lines reach the sheet as a cell of two lines.
        int multiline = 0;
        for (const QJsonValue v : s["cells"].toObject())
            multiline += v.toObject()["wrap"].toBool() && v.toObject()["value"].toString().contains(u'\n');
        EXPECT_GE(multiline, 1);
        if (c.titled) {
            EXPECT_GE(s.cell("A1")["size"].toDouble(), 14);
        }
        EXPECT_TRUE(testkit::shortrows(s).isEmpty()) << testkit::shortrows(s).join(' ').toStdString();

        EXPECT_EQ(s["paper"].toInt(), sheet::papera4);
        EXPECT_EQ(s["orientation"].toString(), QLatin1String(c.orient));
        EXPECT_EQ(s["fit"].toBool(), c.fitted);
        if (c.fitted) {
            EXPECT_EQ(s["fitwidth"].toInt(), 1);
            EXPECT_EQ(s["fitheight"].toInt(), 0);
            EXPECT_TRUE(s["scale"].isNull());
        } else if (c.zoom) {
            EXPECT_EQ(s["scale"].toInt(), c.zoom);
        } else {
            EXPECT_TRUE(s["scale"].isNull());
        }
        // Fitted only where the fit keeps the sheet at 50 % or more, as its written widths, paper
        // and margins reckon it.
        const int fit = fitfromfile(s);
        if (c.zoom) {
            qInfo("%s: %d %% on one page width", c.name, fit);
            EXPECT_EQ(fit >= 50, c.fitted) << fit;
        } else if (c.fitted) {
            // Laid out one page wide, widened past it by its figures: fitted where that holds it
            // at 50 % or more.
            EXPECT_LT(fit, 100);
            EXPECT_GE(fit, 50);
        }
        // Its print titles; a sheet printed over several pages across has them.
        const QString titles = (s["titlecols"].toString() + u' ' + s["titlerows"].toString()).trimmed();
        EXPECT_EQ(titles.toStdString(), c.titles);
        if (!c.fitted && fit < (c.zoom ? c.zoom : 100)) {
            EXPECT_FALSE(s["titlecols"].toString().isEmpty()) << fit << " %";
        }
    }
}

// A title of a book with a 300-character name is cut as on paper: its first characters and "…",
// no wider than the merged cells it stands in, so that nothing runs past the sheet's columns onto
// pages of their own; a short title stays whole. The report workbooks and a titled list.
TEST(workbooks, alongtitleiscuttoitscells) {
    const QString book = QStringLiteral("Household ") + QString(290, u'b');
    const QString caption = QStringLiteral("2024 report");
    struct titlecase {
        const char* name;
        std::function<void(sheet::workbook&, const QString&)> fill;
    };
    const auto report = [](const reports::sheetlayout& l) {
        return [l](sheet::workbook& wb, const QString& title) {
            const reportfixture f = reportgrid(l, billion);
            reports::fillreportsheet(wb, l, title, f.rows, f.groups);
        };
    };
    const titlecase cases[] = {
        {"monthly", report(reports::monthlysheet())},
        {"customized", report(reports::customsheet(2024))},
        {"daily", report(reports::dailysheet(31))},
        {"yearly", report(reports::yearlybudgetsheet())},
        {"bank register",
         [](sheet::workbook& wb, const QString& title) { assets::fillregisterexcel(wb, title, grid(7, 6)); }},
    };
    for (const titlecase& c : cases)
        for (const bool longname : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (longname ? ", long" : ", short"));
            const QString title = reports::titlewithbook(caption, longname ? book : QStringLiteral("Sample"));
            testkit::recordingopener opener;
            sheet::workbook wb(QString::fromLatin1(c.name));
            c.fill(wb, title);
            QString error;
            ASSERT_TRUE(sheet::show(wb, &error)) << error.toStdString();
            const testkit::xlsxsheet s = testkit::readxlsx(sheet::lastpath());
            ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
            const QString shown = s.cell("A1")["value"].toString();
            if (!longname) {
                EXPECT_EQ(shown.toStdString(), title.toStdString());
                continue;
            }
            ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(title.startsWith(shown.chopped(1))) << shown.toStdString();
            EXPECT_TRUE(shown.startsWith(QStringLiteral("2024 report   (Name:Household bb")));
            // Its merged cells, A1 to the last column of the first row, as wide as the file says.
            QString merged;
            for (const QJsonValue v : s["merged"].toArray())
                if (v.toString().startsWith(QStringLiteral("A1:"))) merged = v.toString();
            ASSERT_FALSE(merged.isEmpty());
            const QString last = merged.mid(3).remove(QRegularExpression(QStringLiteral("[0-9]")));
            int lastcol = 0;
            for (const QChar ch : last)
                lastcol = lastcol * 26 + (ch.unicode() - 'A' + 1);
            double across = 0;
            const QJsonObject widths = s["widths"].toObject();
            for (int k = 1; k <= lastcol; ++k) {
                QString col;
                for (int n = k; n > 0; n = (n - 1) / 26)
                    col.prepend(QChar(u'A' + (n - 1) % 26));
                across += widths.contains(col) ? widths[col].toDouble() : 8.43;
            }
            // A digit of the title's type is size/11 of a character unit; the text is no wider
            // than its cells, and fills them: it was cut to the widths the file has, the figures'.
            const double size = s.cell("A1")["size"].toDouble();
            const double needs = shown.size() * size / 11;
            EXPECT_LE(needs, across) << shown.size() << " characters in " << across;
            EXPECT_GE(needs, across * 0.8) << shown.size() << " characters in " << across;
        }
}

// A title is cut against the widths its cells are written with, not the layout's: with figures
// of billions and their decimals, the monthly's columns hold a title of a 33-character book name
// whole that the layout's own widths would cut.
TEST(workbooks, atitleiscuttothewrittenwidths) {
    const QString book = QStringLiteral("Kim family household 2024 to 2026");
    ASSERT_EQ(book.size(), 33);
    const QString title = reports::titlewithbook(QStringLiteral("Monthly report (2024 Mar)"), book);
    const reports::sheetlayout l = reports::monthlysheet();
    double nominal = 0;
    for (int c = 0; c < l.lastcol; ++c)
        nominal += l.widths[size_t(c)];
    ASSERT_NE(sheet::fittedtitle(title, nominal, l.titlesize), title);

    for (const QString& figure : {QStringLiteral("1,234,567,890.00"), QStringLiteral("12.50")}) {
        SCOPED_TRACE(figure.toStdString());
        testkit::recordingopener opener;
        sheet::workbook wb(QStringLiteral("monthly"));
        const reportfixture f = reportgrid(l, figure);
        reports::fillreportsheet(wb, l, title, f.rows, f.groups);
        const sheet::worksheet& ws = wb.activesheet();
        const std::map<int, double> written = ws.writtenwidths();
        double across = 0;
        for (int c = 1; c <= l.lastcol; ++c)
            across += written.count(c) ? written.at(c) : sheet::defaultcolumnwidth;
        const QString expect = sheet::fittedtitle(title, across, l.titlesize);
        EXPECT_EQ(ws.writtentext(1, 1).toStdString(), expect.toStdString());
        if (figure.size() > 10) {
            EXPECT_EQ(expect.toStdString(), title.toStdString());
        }
        QString error;
        ASSERT_TRUE(sheet::show(wb, &error)) << error.toStdString();
        const testkit::xlsxsheet s = testkit::readxlsx(sheet::lastpath());
        ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
        EXPECT_EQ(s.cell("A1")["value"].toString().toStdString(), expect.toStdString());
    }
}
