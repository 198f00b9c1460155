/*
 * Checks the titles and cell types of the card sheets by exporting a fixed grid and reading the
 * saved xlsx back. The opener and the responder must be in place before the export runs, since it
 * opens the file and shows a message on its own.
 */
#include "assets/cardexport.h"
#include "platform/sheetlayout.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

using namespace gildfern;

TEST(cardexport, quotaandlisttitles) {
    // The first argument picks the wording: 5 gives "Quota num", 3 gives "Transaction num".
    EXPECT_EQ(assets::quotaexceltitle(5, "4", "Home card"), QStringLiteral("Quota num 4 [Name:Home card]"));
    EXPECT_EQ(assets::quotaexceltitle(3, "2", "Visa"), QStringLiteral("Transaction num 2 [Name:Visa]"));
}

TEST(cardexport, settlelistreadsback) {
    testkit::recordingopener opener;
    testkit::scriptedresponder boxes;
    boxes.answer(msgbox::answer::ok);
    const assets::gridtexts grid = {
        {"Num", "Date", "Payee", "A", "B", "A + B", "Settling date", "Quota num", "Account name", "Code",
         "Sub List", "Date"},
        {"1", "24-03-10", "Shop", "33,333", "333", "33,666", "24-04-14", "1", "Main", "1a", "Food",
         "24-04-14"},
        {"2", "", "Total amount", "33,333", "333", "33,666", "", "", "", "", "", ""},
    };
    ASSERT_TRUE(assets::make_settle_excel(grid));
    EXPECT_EQ(boxes.texts(), QStringList{sheet::excelsaved});
    ASSERT_EQ(opener.opened.size(), 1);
    const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    EXPECT_EQ(s.cell("A1")["value"].toString(), QStringLiteral("To be settled list"));
    EXPECT_EQ(s.cell("A1")["size"].toDouble(), 16);
    // The title fills row 1 and the headings row 2, so the purchase is in row 3. Dates and the
    // code stay text, while "33,666" loses its comma and becomes the number 33666.
    EXPECT_EQ(s.cell("B3")["type"].toString(), QStringLiteral("s"));
    EXPECT_EQ(s.cell("J3")["value"].toString(), QStringLiteral("1a"));
    EXPECT_EQ(s.cell("L3")["type"].toString(), QStringLiteral("s"));
    EXPECT_EQ(s.cell("F3")["value"].toDouble(), 33666);
    EXPECT_EQ(s.cell("C4")["value"].toString(), QStringLiteral("Total amount"));
    EXPECT_EQ(s.cell("L4")["right"].toString(), QStringLiteral("hair"));
}
