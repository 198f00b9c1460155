#include "search/chartcolours.h"
#include "search/chartseries.h"
#include "support/datafolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace gildfern;

namespace {

double distance(const QColor& a, const QColor& b) {
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

} // namespace

// Every code character a book can use for a group has a colour that stands clearly apart from
// every other one's, and none vanishes on the chart's white ground.
TEST(chartcolours, everycodecharacterhasitsowncolour) {
    const QString chars = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
    ASSERT_EQ(chars.size(), search::chartcolourcount);
    for (int a = 0; a < chars.size(); ++a) {
        const QColor ca = search::seriescolour(chars.mid(a, 1));
        EXPECT_LT(ca.lightness(), 210) << a;
        for (int b = a + 1; b < chars.size(); ++b)
            EXPECT_GT(distance(ca, search::seriescolour(chars.mid(b, 1))), 48.0)
                << chars[a].toLatin1() << " " << chars[b].toLatin1();
    }
    EXPECT_EQ(search::seriescolour("A"), search::seriescolour("a"));
    EXPECT_EQ(search::seriescolour("1c"), search::seriescolour("c")); // a sub list by its own character
}

struct chartcoloursbook : ::testing::Test {
    testkit::datafolder data;
    db::connection& book() { return md().jangbuconn; }
    void SetUp() override { data.openall(); }
    void name(const QString& group, const QString& desc) {
        book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES (?, ?)", group, desc);
    }
};

// Nine and more groups: each series of the view has its own colour, and a group keeps its
// colour when other groups come and go, when it is drawn alone and in a draw by day.
TEST_F(chartcoloursbook, groupskeeptheircolourineverydraw) {
    const QString groups = QStringLiteral("0123456789abc");
    for (QChar g : groups)
        name(QString(g), QStringLiteral("Group ") + g);
    const auto colours = [&](const search::chartview& v) {
        std::map<QString, QColor> m;
        for (const auto& s : v.series)
            m[s.label] = s.colour;
        return m;
    };
    const auto first = colours(search::viewof(search::biggraph(book(), 2024), 0));
    ASSERT_EQ(first.size(), std::size_t(groups.size()));
    for (auto a = first.begin(); a != first.end(); ++a)
        for (auto b = std::next(a); b != first.end(); ++b)
            EXPECT_NE(a->second, b->second) << a->first.toStdString() << " " << b->first.toStdString();

    // Group 4 loses its name: the others keep their colours.
    book().exec("DELETE FROM codekindtable WHERE codekind = '4'");
    const auto later = colours(search::viewof(search::biggraph(book(), 2025), 0));
    ASSERT_EQ(later.size(), first.size() - 1);
    for (const auto& [label, colour] : later)
        EXPECT_EQ(colour, first.at(label)) << label.toStdString();
    const auto days = colours(search::viewof(search::daybiggraph(book(), 2024, 2), 0));
    EXPECT_EQ(days, later);
    const auto build = search::biggraph(book(), 2024);
    for (int p = 1; p <= int(build.series.size()); ++p) {
        const auto one = search::viewof(build, p);
        ASSERT_EQ(one.series.size(), 1u);
        EXPECT_EQ(one.series[0].colour, first.at(one.series[0].label));
    }
}
