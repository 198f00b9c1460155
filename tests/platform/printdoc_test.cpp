#include "platform/printdoc.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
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

// The text of a printed line as a fixed-pitch page shows it: each text at its place, blanks between.
QString shown(const gildfern::printedline& line) {
    QString out;
    for (const auto& p : line) {
        const int at = int(std::lround(p.at));
        if (out.size() > at) return QStringLiteral("overprinted at %1: ").arg(at) + out;
        out = out.leftJustified(at, u' ') + p.text;
    }
    return out;
}

// A table of a name, a sub name and two figures at the stops 2, 10, 20, 30.
printdoc table(const std::vector<std::vector<QString>>& rows) {
    printdoc doc;
    doc.text(2, "Title running on far past every stop of the table")
        .table({{2}, {10}, {20, true}, {30, true}});
    doc.row({"Group", "Sub", "Prev", "This"}).rule(40);
    for (const auto& r : rows)
        doc.row(r);
    doc.rule(30, 10).endtable().text(2, "after");
    return doc;
}

TEST(printdoc, tablesfitcolumnstotheirtexts) {
    struct testcase {
        const char* name;
        std::vector<std::vector<QString>> rows;
        double room;
        std::vector<QString> lines; // the printed lines of the table: header, rule, rows, rule
    };
    const double open = std::numeric_limits<double>::infinity();
    const std::vector<testcase> cases = {
        {"figures end at their column's right edge",
         {{"Food", "Lunch", "12", "1,234"}},
         open,
         {" Group   Sub            Prev  This", QString(40, '-'), " Food    Lunch            12 1,234",
          QString(9, ' ') + QString(30, '-')}},
        // The figure column widens to its billion; the columns after it move on, and the rules
        // reach the table's right end.
        {"a billion stays on its line",
         {{"Food", "Lunch", "1,234,567,890", "5"}, {"", "Dinner", "", "-1,234,567,890"}},
         open,
         {" Group   Sub                Prev           This", QString(47, '-'),
          " Food    Lunch     1,234,567,890              5",
          "         Dinner                  -1,234,567,890", QString(9, ' ') + QString(38, '-')}},
        // A name one past its room pushes the columns on: the figures keep a blank before them.
        {"a long name keeps a blank before the figure",
         {{"Dividends", "x", "1", "2"}},
         open,
         {" Group     Sub            Prev This", QString(40, '-'), " Dividends x                 1    2",
          QString(11, ' ') + QString(30, '-')}},
        // Too wide for the room: the widest names are cut (never below twelve), the figures whole.
        {"names cut before the page ends",
         {{"A group name of thirty letters", "A sub list name of thirty char", "1,234,567,890", "7"}},
         50,
         {" Group          Sub                      Prev This", QString(50, '-'),
          QString::fromUtf8(" A group name\u2026  A sub list nam\u2026 1,234,567,890    7"),
          QString(16, ' ') + QString(34, '-')}},
        // One long name is cut to what the page leaves it once the other columns, the figures'
        // too, are no wider than their texts; the other rows keep their texts whole.
        {"one long name cut to the room",
         {{"Food", "Sub list name " + QString(46, 'x'), "12", "1,234"}, {"Food", "Lunch", "5", "6"}},
         50,
         {" Group Sub                              Prev  This", QString(50, '-'),
          QString::fromUtf8(" Food  Sub list name xxxxxxxxxxxxxxxxx\u2026   12 1,234"),
          " Food  Lunch                               5     6", QString(7, ' ') + QString(43, '-')}},
        // Columns of names and of figures give up the room their texts leave free, the most
        // first, before any text is cut.
        {"free room given first",
         {{"Food", "Lunch", "12", "1,234"}},
         30,
         {" Group   Sub        Prev  This", QString(36, '-'), " Food    Lunch        12 1,234",
          QString(9, ' ') + QString(26, '-')}},
    };
    for (const auto& c : cases) {
        const printdoc doc = table(c.rows);
        const gildfern::printplan p = gildfern::plan(doc, chars, c.room);
        ASSERT_EQ(p.lines.size(), doc.items().size()) << c.name;
        QStringList got;
        for (std::size_t i = 0; i < doc.items().size(); ++i)
            if (doc.items()[i].table >= 0) {
                ASSERT_EQ(p.lines[i].size(), 1u) << c.name << " item " << i; // one line each
                got << shown(p.lines[i][0]);
            }
        EXPECT_EQ(got.join('\n').toStdString(),
                  QStringList(c.lines.begin(), c.lines.end()).join('\n').toStdString())
            << c.name;
        // The free lines before and after the table keep their columns.
        EXPECT_EQ(shown(p.lines.front()[0]).indexOf("Title"), 1) << c.name;
        EXPECT_EQ(shown(p.lines.back()[0]), " after") << c.name;
    }
}

TEST(printdoc, widestline) {
    printdoc doc;
    doc.rule(108).line({2, 10}, {"1234567890", "abc"}).picture(QImage(4000, 10, QImage::Format_RGB32));
    EXPECT_DOUBLE_EQ(gildfern::plan(doc, chars).widest, 108);
    doc.text(168, "Total amount");
    EXPECT_DOUBLE_EQ(gildfern::plan(doc, chars).widest, 167 + 12);
    // The "1234567890" that ran past its stop put "abc" on a line of its own.
    EXPECT_EQ(gildfern::plan(doc, chars).lines[1].size(), 2u);
    EXPECT_TRUE(gildfern::plan(doc, chars).lines[2].empty());
}

// Before the type would have to shrink, every column gives the room its text leaves free, then a
// name past its room to the next stop is cut to that room, then every name down to its first
// twelve characters (the widest first); a figure is never cut.
TEST(printdoc, namesgivewayinturn) {
    struct testcase {
        const char* name;
        double room;
        QString row;
    };
    const std::vector<testcase> cases = {
        {"the room ample", 100, " A group name of twenty      Sub            1,234"},
        {"free room first", 33, " A group name of twenty Sub 1,234"},
        {"a name within its room cut to twelve characters", 10,
         QString::fromUtf8(" A group name\u2026 Sub 1,234")},
        {"a name past its room cut", 60,
         QString::fromUtf8(" A group name of twenty Sub list name longer than its\u2026 1,234")},
        {"cut to its room, then both to twelve characters", 10,
         QString::fromUtf8(" A group name\u2026 Sub list nam\u2026 1,234")},
        // Cut only as far as the room asks: the widest name first.
        {"the widest name first", 40,
         QString::fromUtf8(" A group name of t\u2026 Sub list name\u2026 1,234")},
    };
    for (const auto& c : cases) {
        printdoc doc;
        const bool longsub = c.row.contains("Sub list");
        doc.table({{2}, {30}, {45, true}})
            .row({"A group name of twenty", longsub ? "Sub list name longer than its room" : "Sub", "1,234"});
        const gildfern::printplan p = gildfern::plan(doc, chars, c.room);
        EXPECT_EQ(shown(p.lines[0][0]).toStdString(), c.row.toStdString()) << c.name;
    }
}

// A text outside a table that runs past the page is cut there, keeping at least twelve
// characters; one that starts too far right for that stays whole (the type then gives).
TEST(printdoc, afreetextiscutatthepage) {
    const QString title = QStringLiteral("Monthly report (2024 Mar)   (Name:A book of a long name)");
    struct testcase {
        const char* name;
        int column;
        double room;
        QString printed;
    };
    const std::vector<testcase> cases = {
        {"the room ample", 2, 100, " " + title},
        {"cut at the page", 2, 30, QString::fromUtf8(" Monthly report (2024 Mar)\u2026")},
        {"twelve characters kept", 18, 30, QString(17, ' ') + QString::fromUtf8("Monthly repo\u2026")},
        {"too far right to keep twelve", 20, 30, QString(19, ' ') + title},
        {"no page", 2, std::numeric_limits<double>::infinity(), " " + title},
    };
    for (const auto& c : cases) {
        printdoc doc;
        doc.text(c.column, title);
        const gildfern::printplan p = gildfern::plan(doc, chars, c.room);
        EXPECT_EQ(shown(p.lines[0][0]).toStdString(), c.printed.toStdString()) << c.name;
    }
}

TEST(printdoc, alinebreakprintsasablank) {
    struct testcase {
        const char* name;
        QString text;
        QString printed;
    };
    const QString one = QStringLiteral("Line one"), two = QStringLiteral("Line two");
    const std::vector<testcase> cases = {
        {"LF", one + "\n" + two, "Line one Line two"},
        {"CR", one + "\r" + two, "Line one Line two"},
        {"CR LF", one + "\r\n" + two, "Line one Line two"},
        {"two CR LF", one + "\r\n\r\n" + two, "Line one  Line two"},
        {"LF CR", one + "\n\r" + two, "Line one  Line two"},
        {"line separator", one + QChar(0x2028) + two, "Line one Line two"},
        {"paragraph separator", one + QChar(0x2029) + two, "Line one Line two"},
        {"next line", one + QChar(0x85) + two, "Line one Line two"},
        {"vertical tab and form feed", one + "\v\f" + two, "Line one  Line two"},
        {"at the end", one + "\n", "Line one "},
    };
    for (const auto& c : cases) {
        printdoc doc;
        doc.text(2, c.text).table({{2}, {30, true}}).row({c.text, "1"});
        const gildfern::printplan p = gildfern::plan(doc, chars);
        EXPECT_EQ(shown(p.lines[0][0]).toStdString(), (" " + c.printed).toStdString()) << c.name;
        EXPECT_EQ(shown(p.lines[1][0]).toStdString(), (" " + c.printed.leftJustified(28) + "1").toStdString())
            << c.name;
    }
}

// A number written as text in a column of names is never cut through, at any room: a phone with
// its words stands whole, and a longer text that holds one shows it whole or not at all.
TEST(printdoc, numbersastextarenevercutthrough) {
    const QStringList names = {"Work phone 02-555-0134", "010-1234-5678 Mom",
                               "Dr Kim, the clinic on the corner, 02-555-0134 ext 12",
                               "Savings at the bank by the station 110-234-567890"};
    const QRegularExpression number(QStringLiteral("[0-9][0-9-]*[0-9]"));
    for (double room = 10; room <= 90; room += 1) {
        printdoc doc;
        doc.table({{2}, {45, true}});
        for (const QString& n : names)
            doc.row({n, "1,234"});
        const gildfern::printplan p = gildfern::plan(doc, chars, room);
        for (std::size_t r = 0; r < p.lines.size(); ++r) {
            const QString text = shown(p.lines[r][0]);
            const QString& name = names[int(r)];
            if (!name.contains(u',') && name.split(u' ').size() <= 4) {
                EXPECT_TRUE(text.contains(name)) << room << ": " << text.toStdString();
            }
            auto it = number.globalMatch(text);
            while (it.hasNext()) {
                const QString seen = it.next().captured();
                if (seen == QLatin1String("1,234") || seen == QLatin1String("234")) continue;
                bool whole = false;
                auto own = number.globalMatch(name);
                while (own.hasNext())
                    if (own.next().captured() == seen) whole = true;
                EXPECT_TRUE(whole) << room << ": " << text.toStdString();
            }
        }
    }
}
