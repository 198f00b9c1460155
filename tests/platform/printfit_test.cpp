#include "platform/printfit.h"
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

// A type whose column is 0.6 and whose line 1.2 of its size, in points.
printmeasure measure(qreal size) {
    return {size * 0.6, size * 1.2, chars};
}

// A year as the yearly prints it: a title, a heading of the group, the sub list and thirteen
// figure columns, `rows` rows of `sum` with a group's sub-total after every sixth, and a total.
printdoc year(int rows, const QString& sum, bool onepage) {
    printdoc d;
    d.onepage = onepage;
    d.empty(2).text(2, "2024 report").empty();
    std::vector<printdoc::tablecolumn> columns{{2, false}, {15, false}};
    std::vector<QString> heading{"Group list", "Sub list"};
    for (int m = 0; m < 13; ++m) {
        columns.push_back({36 + 11 * m, true});
        heading.push_back(QString("M%1").arg(m + 1));
    }
    d.table(columns).row(heading).rule(149).heading();
    for (int r = 0; r < rows; ++r) {
        std::vector<QString> texts{r % 6 == 0 ? QString("Group %1").arg(r / 6) : QString(),
                                   QString("Sub list %1").arg(r)};
        texts.insert(texts.end(), 13, sum);
        d.row(texts);
        if (r % 6 != 0) d.again(0, QString("Group %1").arg(r / 6));
        if (r % 6 == 5) d.row({QString(), "Sub-total"}).total().rule(136, 15);
    }
    d.row({QString(), "Balance"}).total().rule(149);
    return d;
}

} // namespace

// The type and the parts a print takes on an A4 landscape page of 822 by 575 points: never below
// 8 pt, the largest up to 9 pt that holds the year on one page, its columns in parts where 8 pt
// cannot hold them across.
TEST(printfit, eightpointsormore) {
    const QSizeF page(822, 575);
    const struct {
        const char* what;
        printdoc doc;
        double least, most; // the type, points
        std::size_t parts;
        bool onepage; // printed on one page a part
    } cases[] = {
        {"small sums on one page", year(24, "1,234", true), 9, 9, 1, true},
        {"a year one page holds only below 9 pt", year(36, "1,234", true), 8.01, 8.99, 1, true},
        {"a year too long for one page at 8 pt runs on", year(60, "1,234", true), 8, 8, 1, false},
        {"billions across thirteen months in parts", year(24, "12,345,678,901.00", true), 8, 9, 2, true},
        {"the same, not meant for one page", year(24, "12,345,678,901.00", false), 8, 9, 2, false},
    };
    for (const auto& k : cases) {
        const printfit f = fitprint(k.doc, page, measure, nopicture);
        EXPECT_GE(f.size, k.least) << k.what;
        EXPECT_LE(f.size, k.most) << k.what;
        ASSERT_EQ(f.parts.size(), k.parts) << k.what;
        ASSERT_EQ(f.plans.size(), k.parts) << k.what;
        const printmeasure m = measure(f.size);
        for (std::size_t i = 0; i < f.parts.size(); ++i) {
            EXPECT_LE(f.plans[i].widest * m.column, page.width()) << k.what << ", part " << i;
            const auto pages = paginate(f.parts[i], f.plans[i], page.height(), m.linespacing, nopicture);
            if (k.onepage) {
                EXPECT_EQ(pages.size(), std::size_t(1)) << k.what << ", part " << i;
            }
        }
        // The largest type that holds: a step larger would not.
        if (k.doc.onepage && k.onepage && f.size < 9) {
            const printmeasure larger = measure(f.size * 1.02);
            EXPECT_GT(printheight(f.parts[0], f.plans[0], larger.linespacing, nopicture), page.height())
                << k.what;
        }
    }
}

// A table too wide for the room prints in parts of as even a number of columns as the room
// allows, each with the naming columns, every row, its heading, totals and the names left to the
// row above; the lines outside the table in every part; a table that holds the room stays whole.
TEST(printfit, columnsinparts) {
    const printdoc d = year(12, "12,345,678,901.00", false);
    const double room = 120;
    const std::vector<printdoc> parts = bycolumns(d, chars, room);
    ASSERT_EQ(parts.size(), std::size_t(3));
    std::vector<QString> months;
    for (std::size_t j = 0; j < parts.size(); ++j) {
        const printdoc& p = parts[j];
        ASSERT_EQ(p.tables().size(), std::size_t(1));
        const auto& columns = p.tables()[0];
        EXPECT_TRUE(columns.size() == 6 || columns.size() == 7) << "part " << j; // five or four months
        EXPECT_FALSE(columns[0].figure || columns[1].figure);
        EXPECT_EQ(columns[2].stop, 36); // the part's months start where the first month did
        EXPECT_LE(plan(p, chars, room).widest, room + 0.02) << "part " << j;
        ASSERT_EQ(p.items().size(), d.items().size()) << "part " << j;
        for (std::size_t i = 0; i < d.items().size(); ++i) {
            const auto &was = d.items()[i], &is = p.items()[i];
            EXPECT_EQ(is.heading, was.heading);
            EXPECT_EQ(is.total, was.total);
            EXPECT_EQ(is.rule, was.rule);
            if (was.table < 0) {
                EXPECT_EQ(is.pieces, was.pieces);
                continue;
            }
            if (was.rule) continue;
            EXPECT_EQ(is.pieces[0].text, was.pieces[0].text);
            EXPECT_EQ(is.pieces[1].text, was.pieces[1].text);
            EXPECT_EQ(is.again, was.again);
        }
        for (std::size_t c = 2; c < columns.size(); ++c)
            months.push_back(p.items()[4].pieces[c].text);
    }
    std::vector<QString> all;
    for (int m = 1; m <= 13; ++m)
        all.push_back(QString("M%1").arg(m));
    EXPECT_EQ(months, all);
    EXPECT_EQ(bycolumns(d, chars, 400).size(), std::size_t(1));
}
