#include "organizer/diary.h"
#include "platform/dates.h"
#include "support/datafolder.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

using namespace gildfern;
using namespace gildfern::organizer;

namespace {

QDate d(const char* ymd) {
    return dates::fromymd(QString::fromLatin1(ymd));
}

struct diary : ::testing::Test {
    testkit::datafolder data;
    db::connection& master() { return md().masterconn; }
    void SetUp() override { data.openmaster(); }

    QStringList days(const std::vector<diaryentry>& l) {
        QStringList out;
        for (const diaryentry& e : l)
            out << dates::ymd(e.iday);
        return out;
    }
};

} // namespace

TEST_F(diary, stepsbydayandmonth) {
    struct c {
        const char* from;
        int button;
        const char* to;
    } cases[] = {
        {"2002-03-31", 1, "2002-02-28"}, {"2004-03-31", 1, "2004-02-29"}, {"2002-05-05", 1, "2002-04-05"},
        {"2002-01-15", 1, "2001-12-15"}, {"2004-01-31", 5, "2004-02-29"}, {"2002-12-15", 5, "2003-01-15"},
        {"2002-04-01", 2, "2002-03-31"}, {"2002-12-31", 4, "2003-01-01"}, {"2002-04-01", 3, "2010-06-07"}};
    for (const c& k : cases) {
        SCOPED_TRACE(std::string(k.from) + " " + std::to_string(k.button));
        EXPECT_EQ(diarystep(d(k.from), k.button, d("2010-06-07")), d(k.to));
    }
}

TEST_F(diary, textsofthelist) {
    EXPECT_EQ(diarymonthdate(d("2002-04-05")), "4 5 (Fri)");
    EXPECT_EQ(diarymonthdate(d("2002-04-03")), "4 3 (Wed)");
    EXPECT_EQ(diarysearchdate(d("2002-04-05")), "Apr 5 (Fri)");
    EXPECT_EQ(diarylisttitle(d("2002-04-17")), "2002 Apr's diary list");
    EXPECT_EQ(weathername(1), "Clear");
    EXPECT_EQ(weathername(6), "Rain then clear");
    EXPECT_EQ(weathername(9), "Thunder");
    EXPECT_EQ(weathername(std::nullopt), "");
    EXPECT_EQ(weathername(0), "");
    EXPECT_EQ(weathername(10), "");
    EXPECT_EQ(monthfirst(d("2002-12-17")), d("2002-12-01"));
    EXPECT_EQ(monthlast(d("2004-02-03")), d("2004-02-29"));
}

TEST_F(diary, onerowadayrewrittenmonthlistandsearch) {
    savediary(master(), d("2002-04-05"), "Picnic", "", 1);
    savediary(master(), d("2002-04-03"), "   ", "Heavy RAIN all day", 5);
    savediary(master(), d("2002-03-31"), "rainy end", "x\r\ny", 4);
    savediary(master(), d("2001-04-10"), "50% off", "a_b", 2);
    master().exec("INSERT INTO ilgit (iday) VALUES ('2002-04-20')"); // neither title nor content

    EXPECT_EQ(days(diarymonth(master(), d("2002-04-30"))), QStringList({"2002-04-05", "2002-04-03"}));
    const auto picnic = loaddiary(master(), d("2002-04-05"));
    ASSERT_TRUE(picnic);
    EXPECT_FALSE(picnic->memo); // an empty content is Null
    EXPECT_EQ(diarycells(*picnic, false), QStringList({"2002-04-05", "4 5 (Fri)", "Clear", "Picnic"}));
    EXPECT_EQ(diarycells(*picnic, true)[1], "Apr 5 (Fri)");
    EXPECT_FALSE(loaddiary(master(), d("2002-04-06")));

    savediary(master(), d("2002-04-05"), "Picnic 2", "sunny", 9); // rewritten, not added
    EXPECT_EQ(master().scalar("SELECT count(*) FROM ilgit WHERE iday = '2002-04-05'"), 1);
    EXPECT_EQ(loaddiary(master(), d("2002-04-05"))->nalssi, 9);
    EXPECT_EQ(loaddiary(master(), d("2002-04-05"))->memo, "sunny");

    struct q {
        int kind;
        const char* keyword;
        QStringList found;
    } queries[] = {{3, "rain", {"2002-04-03", "2002-03-31"}},
                   {2, "rain", {"2002-04-03"}},
                   {1, "RAIN", {"2002-03-31"}},
                   {1, "%", {"2001-04-10"}}, // typed characters, not wildcards
                   {2, "_", {"2001-04-10"}},
                   {2, "'", {}},
                   {0, "rain", {}}};
    for (const q& c : queries) {
        SCOPED_TRACE(std::string(c.keyword) + " " + std::to_string(c.kind));
        EXPECT_EQ(days(searchdiary(master(), c.kind, c.keyword)), c.found);
    }

    master().exec("INSERT INTO ilgit (iday, subname) VALUES ('2002-04-03', 'twice')");
    EXPECT_EQ(deletediaryday(master(), d("2002-04-03")), 2); // every row of the day goes
    EXPECT_EQ(days(diarymonth(master(), d("2002-04-01"))), QStringList({"2002-04-05"}));
}

TEST_F(diary, exportwritesallentriesandreadsback) {
    testkit::recordingopener opener;
    testkit::scriptedresponder boxes;
    boxes.expect("There is no data.");
    ASSERT_TRUE(make_ilgi_excel(master())); // nothing: the header sheet and "There is no data."
    EXPECT_EQ(boxes.texts(), QStringList{"There is no data."});
    ASSERT_EQ(opener.opened.size(), 1);

    savediary(master(), d("2002-04-05"), "'Quoted", "one\r\ntwo", 3);
    savediary(master(), d("2002-04-03"), "Second", "", 1);
    savediary(master(), d("2003-01-01"), "New year", "x", 7);
    boxes.clear();
    boxes.expect("Please save your Excel file first, then press OK!");
    ASSERT_TRUE(make_ilgi_excel(master()));
    EXPECT_EQ(boxes.texts(), QStringList{"Please save your Excel file first, then press OK!"});
    ASSERT_EQ(opener.opened.size(), 2);
    const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.back());
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    EXPECT_EQ(s.cell("A1")["value"].toString(), "Date");
    EXPECT_EQ(s.cell("D1")["value"].toString(), "Content");
    EXPECT_EQ(s.cell("A2")["value"].toString(), "2003-01-01");
    EXPECT_EQ(s.cell("B2")["value"].toString(), "Snow");
    EXPECT_EQ(s.cell("C3")["value"].toString(), "'Quoted");
    EXPECT_EQ(s.cell("D3")["value"].toString(), "one\ntwo");
    EXPECT_TRUE(s.cell("D4")["value"].isNull());
    EXPECT_EQ(s.cell("D4")["bottom"].toString(), "hair");
    EXPECT_TRUE(s.cell("A5")["bottom"].isNull() || s.cell("A5").isEmpty());
    EXPECT_EQ(s.cell("A2")["size"].toDouble(), 9);
    EXPECT_GT(s["widths"].toObject()["D"].toDouble(), s["widths"].toObject()["C"].toDouble());
    EXPECT_EQ(s["margins"].toObject()["bottom"].toDouble(), 0.49);
}
