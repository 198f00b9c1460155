#include "organizer/notepad.h"
#include "support/datafolder.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

using namespace gildfern;
using namespace gildfern::organizer;

namespace {

QDateTime at(const char* when) {
    return QDateTime::fromString(QString::fromLatin1(when), QStringLiteral("yyyy-MM-dd HH:mm"));
}

struct notepad : ::testing::Test {
    testkit::datafolder data;
    db::connection& master() { return md().masterconn; }
    void SetUp() override { data.openmaster(); }

    QStringList titles(const std::vector<memoentry>& l) {
        QStringList out;
        for (const memoentry& e : l)
            out << e.subname;
        return out;
    }
};

} // namespace

TEST_F(notepad, saveslistsnewestfirstandrewritesinplace) {
    const auto a = savememo(master(), 0, "Shopping", "milk\r\nEGGS", at("2003-06-04 14:05"));
    const auto b = savememo(master(), 0, "   ", "", at("2003-06-05 09:00"));
    const auto c = savememo(master(), 0, "100% sure", "a_b", at("2003-06-06 23:59"));
    EXPECT_EQ(titles(listmemos(master())), QStringList({"100% sure", "   ", "Shopping"}));

    const auto blank = loadmemo(master(), b);
    ASSERT_TRUE(blank);
    EXPECT_FALSE(blank->memo); // empty content: Null
    const auto shop = loadmemo(master(), a);
    EXPECT_EQ(memocells(*shop, 3),
              QStringList({QString::number(a), "3", "Shopping", "03-06-04 14:05 (Wed)"}));

    EXPECT_EQ(savememo(master(), a, "Shopping list", "", at("2004-01-01 00:07")), a);
    EXPECT_EQ(titles(listmemos(master())),
              QStringList({"100% sure", "   ", "Shopping list"})); // keeps its place
    EXPECT_EQ(memowhen(*loadmemo(master(), a)), "04-01-01 00:07 (Thu)");
    EXPECT_FALSE(loadmemo(master(), a)->memo);
    EXPECT_EQ(savememo(master(), 987654, "gone", "", at("2004-01-01 00:07")), 0);

    struct q {
        int kind;
        const char* keyword;
        QStringList found;
    } queries[] = {{1, "shop", {"Shopping list"}},
                   {2, "b", {"100% sure"}},
                   {3, "SURE", {"100% sure"}},
                   {1, "%", {"100% sure"}},
                   {2, "_", {"100% sure"}},
                   {1, "'", {}},
                   {3, "   ", {"   "}},
                   {0, "x", {}}};
    for (const q& k : queries) {
        SCOPED_TRACE(std::string(k.keyword) + " " + std::to_string(k.kind));
        EXPECT_EQ(titles(searchmemos(master(), k.kind, k.keyword)), k.found);
    }

    EXPECT_TRUE(deletememo(master(), c));
    EXPECT_FALSE(deletememo(master(), c));
    EXPECT_EQ(titles(listmemos(master())), QStringList({"   ", "Shopping list"}));
}

TEST_F(notepad, exportwriteseverymemoandreadsback) {
    savememo(master(), 0, "First", "one\r\ntwo", at("2003-06-04 14:05"));
    savememo(master(), 0, "Second", "", at("2003-06-05 08:00"));
    testkit::recordingopener opener;
    testkit::scriptedresponder boxes;
    boxes.expect("Please save your Excel file first, then press OK!");
    ASSERT_TRUE(make_memo_excel(master()));
    EXPECT_EQ(boxes.texts(), QStringList{"Please save your Excel file first, then press OK!"});
    ASSERT_EQ(opener.opened.size(), 1);
    const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    EXPECT_EQ(s.cell("D1")["value"].toString(), "written date/time");
    EXPECT_EQ(s.cell("A2")["value"].toDouble(), 1);
    EXPECT_EQ(s.cell("B2")["value"].toString(), "Second");
    EXPECT_TRUE(s.cell("C2")["value"].isNull());
    EXPECT_EQ(s.cell("D2")["value"].toString(), "03-06-05 08:00 (Thu)");
    EXPECT_EQ(s.cell("C3")["value"].toString(), "one\ntwo");
    EXPECT_EQ(s.cell("D3")["bottom"].toString(), "hair");
    EXPECT_GT(s["widths"].toObject()["C"].toDouble(), s["widths"].toObject()["B"].toDouble());
    EXPECT_EQ(s["margins"].toObject()["left"].toDouble(), 0.33);
}

// A NUL in a memo is left out and the text after it kept; a memo past the 32,767 characters of a
// cell is cut with a mark, the export says which cell, and goes on.
TEST_F(notepad, exportkeepseverycharacteracellholds) {
    savememo(master(), 0, "Nul", QString::fromUtf16(u"before\0after", 12), at("2003-06-04 14:05"));
    savememo(master(), 0, "Long", QString(40000, u'w'), at("2003-06-05 08:00"));
    testkit::recordingopener opener;
    testkit::scriptedresponder boxes;
    boxes.expect("A cell holds at most 32,767 characters.");
    boxes.expect("Please save your Excel file first, then press OK!");
    ASSERT_TRUE(make_memo_excel(master()));
    EXPECT_EQ(boxes.texts(), QStringList({"A cell holds at most 32,767 characters. The text of these cells "
                                          "was longer and was cut, ending with \"[cut]\": C2.",
                                          "Please save your Excel file first, then press OK!"}));
    ASSERT_EQ(opener.opened.size(), 1);
    const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    EXPECT_EQ(s.cell("B2")["value"].toString(), "Long");
    const QString cut = s.cell("C2")["value"].toString();
    EXPECT_EQ(cut.size(), 32767);
    EXPECT_EQ(cut, QString(32767 - 6, u'w') + " [cut]");
    EXPECT_EQ(s.cell("C3")["value"].toString(), "beforeafter");
}

TEST_F(notepad, emptyexportisthebordedheader) {
    sheet::workbook wb;
    fillmemoexcel(wb, {});
    const sheet::worksheet& ws = wb.activesheet();
    EXPECT_EQ(ws.styleat(1, 4).bottom, sheet::line::hair);
    EXPECT_EQ(ws.styleat(2, 4).bottom, sheet::line::none);
}
