#include "platform/printdoc.h"

#include <gtest/gtest.h>

using gildfern::layoutline;
using gildfern::printdoc;
using piece = printdoc::piece;

namespace {

// One column per character, as in a fixed-pitch font without wide characters.
double chars(const QString& s) {
    return s.size();
}

} // namespace

TEST(printdoc, layoutline) {
    struct testcase {
        const char* name;
        std::vector<piece> in;
        std::vector<std::vector<piece>> out;
    };
    const std::vector<testcase> cases = {
        {"empty line", {}, {{}}},
        {"texts at their stops", {{2, "Num"}, {10, "Date"}}, {{{2, "Num"}, {10, "Date"}}}},
        // "123456789" at column 2 ends before column 11: the next text fits exactly.
        {"text ending at the next stop", {{2, "123456789"}, {11, "x"}}, {{{2, "123456789"}, {11, "x"}}}},
        {"text past the next stop",
         {{2, "1234567890"}, {11, "x"}, {20, "y"}},
         {{{2, "1234567890"}}, {{11, "x"}, {20, "y"}}}},
        // An empty cell still takes its stop: the text after it keeps to the new line.
        {"empty text at a passed stop",
         {{2, "1234567890"}, {5, ""}, {30, "y"}},
         {{{2, "1234567890"}}, {{5, ""}, {30, "y"}}}},
        {"column 0 is the left edge", {{0, "ab"}, {2, "c"}}, {{{0, "ab"}}, {{2, "c"}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layoutline(c.in, chars), c.out) << c.name;
}

TEST(printdoc, layoutlineuseswidth) {
    // Two columns per character (a wide script): "ab" at 1 ends at column 5, past stop 4.
    const auto wide = [](const QString& s) { return 2.0 * s.size(); };
    EXPECT_EQ(layoutline({{1, "ab"}, {4, "c"}}, wide).size(), 2u);
    EXPECT_EQ(layoutline({{1, "ab"}, {5, "c"}}, wide).size(), 1u);
}

TEST(printdoc, builders) {
    printdoc doc;
    doc.empty(2)
        .text(2, "Title")
        .rule(5, 3)
        .line({2, 10, 25}, {"Num", "Date"})
        .picture(QImage(4, 3, QImage::Format_RGB32));
    const auto& it = doc.items();
    ASSERT_EQ(it.size(), 6u);
    EXPECT_TRUE(it[0].pieces.empty());
    EXPECT_TRUE(it[1].pieces.empty());
    EXPECT_EQ(it[2].pieces, (std::vector<piece>{{2, "Title"}}));
    EXPECT_EQ(it[3].pieces, (std::vector<piece>{{3, "-----"}}));
    EXPECT_EQ(it[4].pieces, (std::vector<piece>{{2, "Num"}, {10, "Date"}}));
    EXPECT_FALSE(it[5].picture.isNull());
    EXPECT_TRUE(it[4].picture.isNull());
}

TEST(printdoc, widestline) {
    printdoc doc;
    doc.rule(108).line({2, 10}, {"1234567890", "abc"}).picture(QImage(4000, 10, QImage::Format_RGB32));
    EXPECT_DOUBLE_EQ(gildfern::widestline(doc, chars), 108);
    doc.text(168, "Total amount");
    EXPECT_DOUBLE_EQ(gildfern::widestline(doc, chars), 167 + 12);
}
