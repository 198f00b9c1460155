/*
 * Celebration entries are followed from checking through saving in memday, reading, turning into
 * list texts, editing and deleting. The fixture opens a master database in its own data folder for
 * each test, so rows do not carry over. The last test needs no database: it hands finished rows to
 * the Excel export and reads the file back.
 */
#include "calendar/calexport.h"
#include "calendar/celebrations.h"
#include "calendar/daymemo.h"
#include "support/datafolder.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace gildfern;

namespace {

class celebrationstest : public ::testing::Test {
  protected:
    testkit::datafolder folder;
    db::connection& master() { return md().masterconn; }
    void SetUp() override { folder.openmaster(); }
};

// Without a year the entry keeps the default of everyyear, which the tests rely on to mean a
// yearly repeat. Passing a year clears that flag and stores the text unchecked, so that a bad one
// such as "202" can reach checkentry.
calendar::celebrationentry entry(const char* title, int month, int day, bool holiday = false,
                                 const char* year = nullptr) {
    calendar::celebrationentry e;
    e.title = QString::fromUtf8(title);
    e.month = month;
    e.day = day;
    e.holiday = holiday;
    if (year) {
        e.everyyear = false;
        e.year = QString::fromLatin1(year);
    }
    return e;
}

} // namespace

TEST_F(celebrationstest, checks) {
    const struct {
        calendar::celebrationentry e;
        calendar::entryfault want;
    } cases[] = {
        {entry("   ", 1, 1), calendar::entryfault::title},
        {entry("", 1, 1), calendar::entryfault::title},
        {entry("New year", 1, 1, false, "202"), calendar::entryfault::year},
        {entry("New year", 1, 1, false, "2024"), calendar::entryfault::none},
        {entry("New year", 1, 1), calendar::entryfault::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calendar::checkentry(c.e), c.want) << c.e.title.toStdString();
    auto e = entry("x", 1, 1);
    e.year = "1"; // ignored while every year
    EXPECT_EQ(calendar::checkentry(e), calendar::entryfault::none);
    EXPECT_EQ(calendar::faultmessage(calendar::entryfault::title), QString("Please enter the title!"));
    EXPECT_EQ(calendar::faultmessage(calendar::entryfault::year), QString("Year should be 4 characters!"));
}

TEST_F(celebrationstest, savelisteditdelete) {
    // No id means a new row; the returned id is what later edits, reads and deletes take. The
    // blanks around the title are stored as they are, although a title of blanks alone fails
    // checkentry.
    const auto a = calendar::savecelebration(master(), std::nullopt, entry(" Mom's day ", 5, 8, true));
    const auto b = calendar::savecelebration(master(), std::nullopt, entry("Odd", 2, 30, false, "2024"));
    master().exec("INSERT INTO memday (num, subname) VALUES (900, 'bare')"); // Null columns
    auto all = calendar::readcelebrations(master());
    ASSERT_EQ(all.size(), 3u);
    // The date text is month and day with two digits each, so 5 and 8 give "0508". A yearly entry
    // shows "Repeat" in place of a year.
    EXPECT_EQ(calendar::celebrationcells(all[0], 1),
              QStringList({"1", " Mom's day ", "0508", "Repeat", "Holiday"}));
    EXPECT_EQ(calendar::celebrationcells(all[1], 2), QStringList({"2", "Odd", "0230", "2024", "Weekday"}));
    EXPECT_EQ(calendar::celebrationcells(all[2], 3), QStringList({"3", "bare", "", "", ""}));
    // Both saved entries carry 'plus'; the bare row has NULL there and is not counted.
    EXPECT_EQ(master().scalar("SELECT count(*) FROM memday WHERE yangum = 'plus'"), 2);

    // 30 February shows nowhere; 31 April on 30 April.
    calendar::savecelebration(master(), b, entry("Odd", 4, 31));
    EXPECT_EQ(calendar::memdaylookup(master(), QDate(2024, 4, 30)).titles, QString("Odd"));
    // Saving under an existing id overwrites that row: the date becomes 0431, and the year 2024
    // gives way to 'rep' because the new entry has no year.
    const auto row = calendar::readcelebration(master(), b);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->iday, std::optional<QString>("0431"));
    EXPECT_EQ(row->yundo, std::optional<QString>("rep"));

    calendar::deletecelebration(master(), a);
    EXPECT_FALSE(calendar::readcelebration(master(), a));
    // What is left is the edited entry and the bare row.
    EXPECT_EQ(calendar::readcelebrations(master()).size(), 2u);
    EXPECT_EQ(calendar::deletequestion("2", "Odd"),
              QString::fromUtf8("Num:2\n\n기념일 제목: Odd\n\nAre you sure you want to delete?"));
}

TEST(calexport, memdaylistreadback) {
    testkit::recordingopener opener;
    testkit::scriptedresponder boxes;
    const std::vector<QStringList> rows = {
        {"Num", "Title", "Date", "Year", "Day type"},
        {"1", "New year", "0101", "Repeat", "Holiday"},
        {"2", "=1+1", "1225", "2024", "Weekday"},
    };
    boxes.expect("Please save your Excel file first, then press OK!");
    ASSERT_TRUE(calendar::make_memday_excel(rows));
    EXPECT_EQ(boxes.lasttext(), QString("Please save your Excel file first, then press OK!"));
    ASSERT_EQ(opener.opened.size(), 1);
    const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    // The sheet's title takes row 1, so rows[i] stands in sheet row i + 2: the headings in row 2
    // and the "New year" entry in row 3.
    EXPECT_EQ(s.cell("A1")["value"].toString(), QString("Celebration day list"));
    EXPECT_EQ(s.cell("C3")["value"].toString(), QString("0101")); // kept as text
    EXPECT_EQ(s.cell("D4")["value"].toString(), QString("2024"));
    // A title that begins with an equals sign must come back as the same text, not as a formula's
    // result.
    EXPECT_EQ(s.cell("B4")["value"].toString(), QString("=1+1"));
    EXPECT_EQ(s.cell("A3")["value"].toDouble(), 1.0);
}
