// Every workbook the program writes, read back as the spreadsheet program reads it: rows as high
// as their lines (titles whole, a cell of several lines over none of its neighbours), A4 paper,
// and the sheets whose page setup zooms them to hold one page width fitted to that width.
#include "assets/assetexport.h"
#include "assets/assetregisterexport.h"
#include "assets/cardexport.h"
#include "calendar/calexport.h"
#include "ledger/ledgerexport.h"
#include "organizer/addressexport.h"
#include "organizer/diary.h"
#include "organizer/notepad.h"
#include "platform/sheet.h"
#include "recurring/ruleexport.h"
#include "reports/reportsheet.h"
#include "search/searchout.h"
#include "support/readback.h"

#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

using namespace gildfern;

namespace {

const QString twolines = QStringLiteral("Road tolls\nand ferry");

// A header row and one row of `n` cells: numbers, a date-like text, and the two-line text at
// column `at`.
std::vector<QStringList> grid(int n, int at) {
    QStringList header, row;
    for (int c = 0; c < n; ++c) {
        header << QStringLiteral("Head %1").arg(c);
        row << (c == at ? twolines : c == 1 ? QStringLiteral("24-03-02") : QStringLiteral("1,234"));
    }
    return {header, row};
}

// A report grid: the header, then rows whose sub-list name (column 2) takes two lines, with a
// billion figure in every other column; one group of two sub lists beside the income's one.
struct reportfixture {
    std::vector<QStringList> rows;
    std::vector<reports::group> groups;
};
reportfixture reportgrid(const reports::sheetlayout& l) {
    reportfixture f;
    QStringList header;
    for (int c = 0; c <= l.lastcol; ++c)
        header << QStringLiteral("H%1").arg(c);
    f.rows.push_back(header);
    for (int r = 0; r < 12; ++r) {
        QStringList row{QStringLiteral("0a"), QString(), twolines};
        for (int c = 3; c <= l.lastcol; ++c)
            row << QStringLiteral("1,234,567,890");
        f.rows.push_back(row);
    }
    f.groups = {{u'0', QStringLiteral("Income"), {{QStringLiteral("0a"), QStringLiteral("Salary")}}},
                {u'1',
                 QStringLiteral("Car"),
                 {{QStringLiteral("1a"), QStringLiteral("Fuel")}, {QStringLiteral("1b"), twolines}}}};
    return f;
}

void fillreport(sheet::workbook& wb, const reports::sheetlayout& l) {
    const reportfixture f = reportgrid(l);
    reports::fillreportsheet(wb, l, QStringLiteral("2024 report   (Name:Sample)"), f.rows, f.groups);
}

struct sheetcase {
    const char* name;
    std::function<void(sheet::workbook&)> fill;
    bool titled; // a title in A1 of 14 points or more
    bool zoomed; // its layout zooms the page to hold it on one page width
};

} // namespace

TEST(workbooks, rowsholdtheirlinesonafourpaperfittedwherezoomed) {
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
         false},
        {"search", [](sheet::workbook& wb) { search::fillsearchexcel(wb, grid(6, 2)); }, true, false},
        {"rules", [](sheet::workbook& wb) { recurring::fillautoexcel(wb, "Rules", grid(9, 2)); }, true,
         false},
        {"monthly", [](sheet::workbook& wb) { fillreport(wb, reports::monthlysheet()); }, true, false},
        {"customized", [](sheet::workbook& wb) { fillreport(wb, reports::customsheet(2024)); }, true, false},
        {"daily", [](sheet::workbook& wb) { fillreport(wb, reports::dailysheet(31)); }, true, true},
        {"yearly", [](sheet::workbook& wb) { fillreport(wb, reports::yearlybudgetsheet()); }, true, true},
        {"asset overview", [&](sheet::workbook& wb) { assets::filloverviewexcel(wb, day, lists, boxes); },
         true, false},
        {"bank register", [](sheet::workbook& wb) { assets::fillregisterexcel(wb, "Main", grid(7, 6)); },
         true, false},
        {"bank search", [](sheet::workbook& wb) { assets::fillbanksearchexcel(wb, grid(6, 2)); }, true,
         false},
        {"stock register",
         [](sheet::workbook& wb) { assets::fillassetregisterexcel(wb, assets::family::stock, grid(7, 6)); },
         true, false},
        {"real-estate register",
         [](sheet::workbook& wb) {
             assets::fillassetregisterexcel(wb, assets::family::realestate, grid(7, 6));
         },
         true, false},
        {"quotas", [](sheet::workbook& wb) { assets::fillquotaexcel(wb, "Quota num 1", grid(8, 2)); }, true,
         false},
        {"card", [](sheet::workbook& wb) { assets::fillcardexcel(wb, "Visa", grid(12, 2)); }, true, false},
        {"settle list", [](sheet::workbook& wb) { assets::fillsettleexcel(wb, grid(12, 2)); }, true, false},
        {"calendar", [&](sheet::workbook& wb) { calendar::fillcalendarexcel(wb, "2024 Mar Calendar", days); },
         true, false},
        {"celebration days", [](sheet::workbook& wb) { calendar::fillmemdayexcel(wb, grid(5, 1)); }, true,
         false},
        {"address list", [](sheet::workbook& wb) { organizer::filladdressexcel(wb, grid(11, 8)); }, true,
         false},
        {"address labels", [](sheet::workbook& wb) { organizer::filllabelexcel(wb, grid(11, 8)); }, false,
         false},
        {"diary", [&](sheet::workbook& wb) { organizer::filldiaryexcel(wb, diary); }, false, false},
        {"note pad", [&](sheet::workbook& wb) { organizer::fillmemoexcel(wb, memos); }, false, false},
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
        EXPECT_EQ(s["fit"].toBool(), c.zoomed);
        if (c.zoomed) {
            EXPECT_EQ(s["fitwidth"].toInt(), 1);
            EXPECT_EQ(s["fitheight"].toInt(), 0);
            EXPECT_TRUE(s["scale"].isNull());
        }
    }
}
