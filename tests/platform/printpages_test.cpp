#include "platform/printpages.h"

#include <gtest/gtest.h>

using namespace gildfern;

namespace {

double chars(const QString& s) {
    return s.size();
}

double nopicture(const QImage&) {
    return 0;
}

// A report as the prints make it: two empty lines, a title, an empty line, a table headed by its
// words and a rule, `rows` rows with a rule after every fourth (a sub-total's), a closing rule.
printdoc report(int rows) {
    printdoc d;
    d.empty(2).text(2, "Title").empty();
    d.table({{2, false}, {20, true}}).row({"Name", "Sum"}).rule(30).heading();
    for (int r = 1; r <= rows; ++r) {
        d.row({QString("Row %1").arg(r), "1.00"});
        if (r % 4 == 0) d.rule(30, 20);
    }
    d.rule(30);
    return d;
}

} // namespace

// Every page height from eight lines to one that holds the
// whole report, for reports of 1 to 30 rows: every line is printed once and in order, no page is
// higher than the page, and every page after the first starts with the heading and holds a row
// of figures (a rule never goes alone onto a page), the last two rows or more.
TEST(printpages, every_page_reads_on_its_own) {
    for (int rows = 1; rows <= 30; ++rows)
        for (int height = 8; height <= 45; ++height) {
            const printdoc d = report(rows);
            const printplan p = plan(d, chars);
            const auto pages = paginate(d, p, height, 1, nopicture);
            const std::string at = "rows " + std::to_string(rows) + ", height " + std::to_string(height);
            ASSERT_FALSE(pages.empty()) << at;
            std::vector<pageline> body; // what is printed, the repeated headings left out
            for (std::size_t k = 0; k < pages.size(); ++k) {
                const printpage& page = pages[k];
                EXPECT_LE(int(page.size()), height) << at << ", page " << k;
                std::size_t from = 0;
                if (k > 0) {
                    ASSERT_GE(page.size(), std::size_t(3)) << at << ", page " << k;
                    EXPECT_EQ(page[0], (pageline{4, 0})) << at << ", page " << k; // the words
                    EXPECT_EQ(page[1], (pageline{5, 0})) << at << ", page " << k; // the rule
                    from = 2;
                }
                int onpage = 0; // rows of figures
                for (std::size_t i = from; i < page.size(); ++i) {
                    const auto& it = d.items()[page[i].item];
                    onpage += it.table == 0 && !it.rule && !it.heading ? 1 : 0;
                    body.push_back(page[i]);
                }
                EXPECT_TRUE(onpage > 0 || k == 0) << at << ", page " << k;
                // The last row is not alone: the one above it comes along, where the page before
                // has rows to spare.
                if (k > 0 && k + 1 == pages.size() && height >= 12) {
                    EXPECT_GE(onpage, 2) << at;
                }
            }
            ASSERT_EQ(body.size(), d.items().size()) << at;
            for (std::size_t i = 0; i < body.size(); ++i)
                EXPECT_EQ(body[i], (pageline{i, 0})) << at;
            if (height >= int(d.items().size())) {
                EXPECT_EQ(pages.size(), std::size_t(1)) << at;
            }
        }
}

// A table without a heading, lines outside tables and pictures break where the page is full;
// a picture higher than the page has one of its own.
TEST(printpages, lines_and_pictures_fill_the_pages) {
    printdoc d;
    QImage tall(10, 10, QImage::Format_RGB32), low(10, 10, QImage::Format_RGB32);
    tall.setText("h", "30");
    low.setText("h", "3");
    d.text(1, "a").picture(low).text(1, "b").picture(tall).text(1, "c");
    const auto height = [](const QImage& i) { return i.text("h").toDouble(); };
    const auto pages = paginate(d, plan(d, chars), 5, 1, height);
    // a, the low picture and b fill the first page exactly; the tall picture has a page alone.
    const std::vector<printpage> want{{{0, 0}, {1, -1}, {2, 0}}, {{3, -1}}, {{4, 0}}};
    EXPECT_EQ(pages, want);
    EXPECT_DOUBLE_EQ(printheight(d, plan(d, chars), 1, height), 36);
}

namespace {

// A report as the yearly makes it: two empty lines, a title, an empty line, a heading, `groups`
// groups of three rows each closed by its sub-total and a rule, the three summary rows and a
// closing rule; every sub-total and summary row a total.
printdoc grouped(int groups) {
    printdoc d;
    d.empty(2).text(2, "Title").empty();
    d.table({{2, false}, {20, true}}).row({"Name", "Sum"}).rule(30).heading();
    for (int g = 1; g <= groups; ++g) {
        for (int r = 1; r <= 3; ++r)
            d.row({QString("Row %1-%2").arg(g).arg(r), "1.00"});
        d.row({"Sub-total", "3.00"}).total().rule(30, 20);
    }
    for (const char* total : {"Total income", "Total expense", "Balance"})
        d.row({total, "9.00"}).total();
    d.rule(30);
    return d;
}

} // namespace

// At every page height from ten lines to one that holds the whole report, and 1 to 8 groups:
// every line prints once and in order, and the table's part of every page holds two rows or
// more, the first of them (after the heading repeated) a row that is not a total: no page holds
// a lone last row, nor totals whose rows stay on the page before.
TEST(printpages, totals_and_last_rows_go_with_the_rows_above) {
    for (int groups = 1; groups <= 8; ++groups) {
        const printdoc d = grouped(groups);
        const printplan p = plan(d, chars);
        for (int height = 10; height <= int(d.items().size()); ++height) {
            const auto pages = paginate(d, p, height, 1, nopicture);
            const std::string at = "groups " + std::to_string(groups) + ", height " + std::to_string(height);
            std::vector<pageline> body;
            for (std::size_t k = 0; k < pages.size(); ++k) {
                std::vector<const printdoc::item*> rows;
                for (std::size_t i = 0; i < pages[k].size(); ++i) {
                    const auto& it = d.items()[pages[k][i].item];
                    if (k > 0 && it.heading) continue;
                    body.push_back(pages[k][i]);
                    if (it.table == 0 && !it.heading && !it.rule) rows.push_back(&it);
                }
                ASSERT_GE(rows.size(), std::size_t(2)) << at << ", page " << k;
                EXPECT_FALSE(rows.front()->total) << at << ", page " << k;
                if (k > 0) {
                    const std::size_t first = 2; // after the repeated heading
                    ASSERT_GT(pages[k].size(), first) << at;
                    const auto& it = d.items()[pages[k][first].item];
                    EXPECT_TRUE(!it.rule && !it.total) << at << ", page " << k;
                }
            }
            ASSERT_EQ(body.size(), d.items().size()) << at;
            for (std::size_t i = 0; i < body.size(); ++i)
                EXPECT_EQ(body[i], (pageline{i, 0})) << at;
        }
    }
}
