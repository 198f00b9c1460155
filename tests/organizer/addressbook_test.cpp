#include "organizer/addressbook.h"
#include "organizer/addressexport.h"
#include "platform/sheetfit.h"
#include "support/datafolder.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace gildfern;
using namespace gildfern::organizer;

namespace {

struct addressbook : ::testing::Test {
    testkit::datafolder data;
    db::connection& master() { return md().masterconn; }
    db::connection& setup() { return md().setupconn; }
    void SetUp() override { data.openmaster(); }

    // name, hp, tel1, ... bigo; "" leaves the field Null.
    std::int64_t add(std::array<QString, naddressfields> boxes) { return saveaddress(master(), 0, boxes); }
    QStringList names(const std::vector<address>& l) {
        QStringList n;
        for (const address& a : l)
            n << a.fields[0].value_or("<null>");
        return n;
    }
};

QString text(const sheet::worksheet& ws, int r, int c) {
    const sheet::value v = ws.valueat(r, c);
    if (const QString* s = std::get_if<QString>(&v)) return *s;
    if (const double* d = std::get_if<double>(&v)) return QStringLiteral("#") + QString::number(*d);
    return QStringLiteral("<none>");
}

} // namespace

TEST_F(addressbook, titlesrowmadewithdefaultsandrenamed) {
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM usercolor1 WHERE \"Desc\" = '41'"), 0);
    const addresstitles t = loadtitles(setup());
    EXPECT_EQ(t, defaulttitles());
    EXPECT_EQ(t[8], "Zip code");
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM usercolor1 WHERE \"Desc\" = '41'"), 1);
    loadtitles(setup()); // found: not made twice
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM usercolor1 WHERE \"Desc\" = '41'"), 1);

    savetitle(setup(), 2, " Mobile it's ");
    EXPECT_EQ(loadtitles(setup())[1], " Mobile it's ");
    EXPECT_EQ(loadtitles(setup())[0], "Name");
}

TEST_F(addressbook, titlelimits) {
    struct c {
        int n, chars;
        const char* message;
    } cases[] = {
        {1, 15, "Please enter less than 15 characters."},   {2, 25, "Please enter less than 25 characters."},
        {5, 25, "Please enter less than 25 characters."},   {6, 50, "Please enter less than 50 characters."},
        {7, 125, "Please enter less than 125 characters."}, {8, 75, "Please enter less than 75 characters."},
        {9, 75, "Please type less than 75 characters."}};
    for (const c& k : cases) {
        SCOPED_TRACE(k.n);
        EXPECT_EQ(checktitle(k.n, QString(k.chars, 'x')), QString());
        EXPECT_EQ(checktitle(k.n, QString(k.chars + 1, 'x')), QString::fromLatin1(k.message));
    }
    EXPECT_EQ(checktitle(10, QString(5000, 'x')), QString());
}

TEST_F(addressbook, headerformatfollowsthetitles) {
    addresstitles t = defaulttitles();
    const QString f = addressformat(t);
    EXPECT_TRUE(f.startsWith("^Num  |<Name         |<Cell Phone             |<Phone 1"));
    EXPECT_TRUE(f.endsWith("|<Zip code |<Memo" + QString(44, ' ')));
    const QStringList h = formatheaders(f);
    ASSERT_EQ(h.size(), 11);
    EXPECT_EQ(h[0], "Num  ");
    EXPECT_EQ(h[8], "Address" + QString(49, ' '));
    t[1] = "Mobile";
    EXPECT_EQ(formatheaders(addressformat(t))[2], "Mobile" + QString(13, ' '));
}

TEST_F(addressbook, savelistsearchanddelete) {
    const auto kim = add({"kim", "", "555-1234", "", "", "", "", "", "", "line one\r\nline two"});
    add({"Lee", "010", "", "", "", "", "", "", "", ""});
    add({"ahn's", "", "9555", "", "", "", "", "", "", ""});
    add({"   ", "", "", "", "", "", "", "", "", ""}); // a name of blanks is a name
    EXPECT_EQ(names(listaddresses(master())), QStringList({"   ", "ahn's", "kim", "Lee"}));

    const auto all = listaddresses(master());
    const address& k = all[2];
    EXPECT_FALSE(k.fields[1]); // empty box -> Null
    EXPECT_EQ(addresscells(k, 3),
              QStringList({"3", "kim", "", "555-1234", "", "", "", "", "", "", "line one line two"}));

    struct q {
        int item;
        const char* keyword;
        QStringList found;
    } queries[] = {{3, "555", {"ahn's", "kim"}},
                   {1, "KIM", {"kim"}},
                   {1, "'", {"ahn's"}},
                   {2, "0", {"Lee"}},
                   {10, "two", {"kim"}},
                   {3, "5_5", {"ahn's", "kim"}},
                   {4, "", {}},
                   {0, "zzz", {"   ", "ahn's", "kim", "Lee"}}};
    for (const q& c : queries) {
        SCOPED_TRACE(std::string(c.keyword) + " in " + std::to_string(c.item));
        EXPECT_EQ(names(listaddresses(master(), c.item, c.keyword)), c.found);
    }

    ASSERT_EQ(checkaddress({"", "x"}, "Person"), "Please fill in the field Person");
    EXPECT_EQ(checkaddress({" "}, "Person"), QString());

    EXPECT_EQ(saveaddress(master(), kim, {"Kim", "", "", "", "", "", "", "", "", ""}), kim);
    const auto again = loadaddress(master(), kim);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->fields[0], "Kim");
    EXPECT_FALSE(again->fields[2]); // emptied in the edit -> Null
    EXPECT_FALSE(again->fields[9]);
    EXPECT_EQ(saveaddress(master(), 999999, {"Ghost"}), 0); // gone: not reported as saved
    EXPECT_EQ(master().scalar("SELECT count(*) FROM address WHERE Name = 'Ghost'"), 0);

    EXPECT_TRUE(deleteaddress(master(), kim));
    EXPECT_FALSE(deleteaddress(master(), kim));
    EXPECT_EQ(names(listaddresses(master())), QStringList({"   ", "ahn's", "Lee"}));
}

TEST_F(addressbook, listexportcopiesthegrid) {
    const std::vector<QStringList> grid = {
        formatheaders(addressformat(defaulttitles())),
        {"1", "0123", "010", "", "", "0456", "a@b", "", "Seoul", "12345", "memo"},
        {"2", "Lee"},
    };
    sheet::workbook wb;
    filladdressexcel(wb, grid);
    sheet::worksheet& ws = wb.activesheet();
    EXPECT_EQ(text(ws, 1, 1), "Address list");
    EXPECT_EQ(ws.styleat(1, 1).fontsize, 16);
    ASSERT_EQ(ws.merges().size(), 1u);
    EXPECT_EQ(ws.merges()[0], (sheet::area{1, 1, 1, 11}));
    EXPECT_EQ(text(ws, 2, 1), "Num  ");
    EXPECT_EQ(text(ws, 2, 2), "Name         ");
    EXPECT_EQ(text(ws, 3, 1), "#1");      // the running number becomes a number
    EXPECT_EQ(text(ws, 3, 2), "0123");    // name kept as text
    EXPECT_EQ(text(ws, 3, 6), "0456");    // fax kept as text
    EXPECT_EQ(text(ws, 3, 10), "#12345"); // other columns as typed input
    EXPECT_EQ(ws.styleat(4, 11).bottom, sheet::line::hair);
    EXPECT_EQ(ws.styleat(5, 11).bottom, sheet::line::none);
    EXPECT_EQ(ws.page().orient, sheet::pagesetup::orientation::landscape);
    EXPECT_EQ(ws.page().papersize, 9);
    EXPECT_EQ(ws.columnwidth(9), 25);
}

// Phone numbers as people write them: each phone column of the workbook as wide as its widest
// number needs, a column of short numbers at its own width, and a note that is no number does
// not widen its column.
TEST_F(addressbook, listexportphonecolumnsholdtheirnumbers) {
    const std::vector<QStringList> grid = {
        formatheaders(addressformat(defaulttitles())),
        {"1", "Kim", "010-1234-5678, 02-3456-7890", "Mobile: 010-1234-5678", "555-1234",
         "02-1234-5678 ext. 2201"},
        {"2", "Lee", "010-1234-5678 (work)", "+46 70 123 45 67", "",
         "call the office first and ask for the fax to be switched on"},
    };
    sheet::workbook wb;
    filladdressexcel(wb, grid);
    sheet::worksheet& ws = wb.activesheet();
    const struct {
        int col;
        const char* widest;
    } cases[] = {{3, "010-1234-5678, 02-3456-7890"},
                 {4, "Mobile: 010-1234-5678"},
                 {5, nullptr},
                 {6, "02-1234-5678 ext. 2201"}};
    // Written as wide as their widest number; the layout's own widths stay as laid out, so that
    // the page setup still knows the list was meant to be one page wide.
    const std::map<int, double> written = ws.writtenwidths();
    for (const auto& k : cases) {
        EXPECT_DOUBLE_EQ(ws.columnwidth(k.col).value_or(0), k.col == 6 ? 10 : 9) << k.col;
        const double width = written.count(k.col) ? written.at(k.col) : 0;
        if (k.widest)
            EXPECT_DOUBLE_EQ(width, sheet::textwidth(QString::fromLatin1(k.widest), 9)) << k.col;
        else
            EXPECT_DOUBLE_EQ(width, 9) << k.col;
    }
    EXPECT_EQ(text(ws, 3, 3), "010-1234-5678, 02-3456-7890");
}

TEST_F(addressbook, labelsruntwotoarowandreadback) {
    std::vector<QStringList> grid = {formatheaders(addressformat(defaulttitles()))};
    grid.push_back({"1", "Ann", "", "", "", "", "", "", "1 Road", "111"});
    grid.push_back({"2", "Bob", "", "", "", "", "", "", "", ""});
    grid.push_back({"3", "'Cy", "", "", "", "", "", "", "3 Lane", "333"});

    testkit::recordingopener opener;
    testkit::scriptedresponder boxes;
    boxes.expect("Please save your Excel file first, then press OK!");
    ASSERT_TRUE(make_label_excel(grid));
    EXPECT_EQ(boxes.texts(), QStringList{"Please save your Excel file first, then press OK!"});
    ASSERT_EQ(opener.opened.size(), 1);
    const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    EXPECT_EQ(s.cell("A2")["value"].toString(), "1 Road");
    EXPECT_EQ(s.cell("A3")["value"].toString(), "Ann");
    EXPECT_EQ(s.cell("A3")["halign"].toString(), "center");
    EXPECT_EQ(s.cell("A4")["value"].toString(), "111");
    EXPECT_EQ(s.cell("A4")["type"].toString(), "s");
    EXPECT_EQ(s.cell("C3")["value"].toString(), "Bob");
    EXPECT_EQ(s.cell("A8")["value"].toString(), "'Cy"); // the third label: pair 2, column A
    EXPECT_EQ(s.cell("A7")["value"].toString(), "3 Lane");
    EXPECT_TRUE(s.cell("C8").isEmpty() || s.cell("C8")["value"].isNull());
    EXPECT_EQ(s["heights"].toObject()["1"].toDouble(), 24.75);
    EXPECT_EQ(s["heights"].toObject()["10"].toDouble(), 24.75);

    sheet::workbook wb; // the sizes as given (the file stores widths with the font's padding)
    filllabelexcel(wb, grid);
    EXPECT_EQ(wb.activesheet().columnwidth(2), 1.5);
    EXPECT_EQ(wb.activesheet().columnwidth(3), 41.5);
    EXPECT_EQ(wb.activesheet().rowheight(8), 15);
    EXPECT_EQ(wb.activesheet().rowheight(6), 24.75);
    EXPECT_EQ(s["margins"].toObject()["top"].toDouble(), 0.54);
    EXPECT_TRUE(s["merged"].toArray().isEmpty());
}

TEST_F(addressbook, afailedexportsayssoandnotsaved) {
    testkit::recordingopener opener;
    opener.answer = false;
    testkit::scriptedresponder boxes;
    boxes.expect("The Excel file could not be opened");
    EXPECT_FALSE(make_address_excel({formatheaders(addressformat(defaulttitles())), {"1", "Ann"}}));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.lasttext().startsWith("The Excel file could not be opened"));
}
