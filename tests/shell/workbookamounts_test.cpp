// Every amount cell of every workbook read back as the spreadsheet program shows it: the number in
// the money format reads as the window's text, two decimals where the window shows two ("27.10",
// not 27.1; "30.00", not 30), grouped thousands where it groups them, the value unchanged; the
// rows' numbers stay plain counts.
#include "assets/assetexport.h"
#include "assets/assetregisterexport.h"
#include "assets/cardexport.h"
#include "ledger/ledgerexport.h"
#include "platform/cellnames.h"
#include "platform/sheet.h"
#include "platform/sheetfit.h"
#include "recurring/ruleexport.h"
#include "reports/reportsheet.h"
#include "search/searchout.h"
#include "support/readback.h"

#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace gildfern;

namespace {

// Amounts as the window shows them in either money pattern.
const QStringList withpoint = {QStringLiteral("27.10"),       QStringLiteral("160.10"),
                               QStringLiteral("30.00"),       QStringLiteral("1,150.00"),
                               QStringLiteral("-5.50"),       QStringLiteral("0.00"),
                               QStringLiteral("1,234,567.89")};
// The number of texts also sets the number of rows grid() makes: five here, seven for withpoint.
const QStringList wholes = {QStringLiteral("30"), QStringLiteral("1,150"), QStringLiteral("-5"),
                            QStringLiteral("0"), QStringLiteral("999")};

// A header row and rows of `n` cells: the row's number first, the amounts (of the sheet columns
// `amounts`, 1-based) going through `texts`, a word elsewhere.
std::vector<QStringList> grid(int n, const std::set<int>& amounts, const QStringList& texts) {
    // Starts with one empty row, which the loop below fills as the header.
    std::vector<QStringList> g(1);
    for (int c = 0; c < n; ++c)
        g[0] << QStringLiteral("Head %1").arg(c);
    // Runs on across the rows instead of restarting in each. With the five wholes and two amount
    // columns, row 1 takes texts 0 and 1, row 2 takes 2 and 3, row 3 takes 4 and 0. Each text is
    // therefore used once per amount column.
    int k = 0;
    for (int r = 1; r <= texts.size(); ++r) {
        QStringList row;
        // c counts from 0 but the amounts set holds sheet columns from 1, hence c + 1 in the
        // lookup.
        for (int c = 0; c < n; ++c)
            row << (c == 0                 ? QString::number(r)
                    : amounts.count(c + 1) ? texts[k++ % texts.size()]
                                           : QStringLiteral("Word"));
        g.push_back(row);
    }
    return g;
}

using amountat = std::function<QString(int row, int col)>; // the window's text of an amount cell

// A list laid out from sheet row `top` on, grid column c in sheet column c + 1.
amountat listamounts(const std::vector<QStringList>& g, const std::set<int>& amounts, int top = 2) {
    // Captures copies, as the function is called long after the caller's grid is gone. An empty
    // string means that the cell is no amount, and the test then skips it. With top 2, sheet row 3
    // and column 4 give g[1][3]; the header (r = 0), the rows above it and those past the end give
    // nothing.
    return [g, amounts, top](int row, int col) {
        const int r = row - top;
        if (!amounts.count(col) || r < 1 || r >= int(g.size()) || col - 1 >= g[size_t(r)].size())
            return QString();
        return g[size_t(r)][col - 1];
    };
}

// A report grid: the header, then rows with amounts in every column from the third.
std::vector<QStringList> reportrows(int lastcol, const QStringList& texts) {
    // Every row must reach index lastcol, because the lookup in addreport indexes it by sheet
    // column.
    std::vector<QStringList> rows(1);
    for (int c = 0; c <= lastcol; ++c)
        rows[0] << QStringLiteral("H%1").arg(c);
    int k = 0;
    for (int r = 0; r < 14; ++r) {
        QStringList row{QStringLiteral("0a"), QString(), QStringLiteral("Fuel")};
        for (int c = 3; c <= lastcol; ++c)
            row << texts[k++ % texts.size()];
        rows.push_back(row);
    }
    return rows;
}

// One workbook to check: fill writes it, and amount tells for a sheet cell which text the window
// shows there, or an empty string where there is no amount. Both must own their data, since the
// cases outlive the functions that build them.
struct amountcase {
    std::string name;
    std::function<void(sheet::workbook&)> fill;
    amountat amount;
};

void addreport(std::vector<amountcase>& cases, const std::string& name, const reports::sheetlayout& l,
               const QStringList& texts) {
    const std::vector<QStringList> rows = reportrows(l.lastcol, texts);
    // The codes of a group's sub lists begin with the group's own character, as 1a and 1b do under
    // 1.
    const std::vector<reports::group> groups = {
        {u'0', QStringLiteral("Income"), {{QStringLiteral("0a"), QStringLiteral("Salary")}}},
        {u'1',
         QStringLiteral("Car"),
         {{QStringLiteral("1a"), QStringLiteral("Fuel")}, {QStringLiteral("1b"), QStringLiteral("Tolls")}}}};
    cases.push_back({name,
                     [l, rows, groups](sheet::workbook& wb) {
                         reports::fillreportsheet(wb, l, QStringLiteral("Report"), rows, groups);
                     },
                     [rows](int row, int col) {
                         // The header is in sheet row 2, so sheet row 3 is rows[1]. Unlike in the
                         // lists, sheet column c holds grid column c, so col is used without
                         // subtracting 1. It is not checked against lastcol: the lookup relies on
                         // the report writing no cell to the right of that column.
                         const int g = row - 2;
                         if (col < 3 || g < 1 || g >= int(rows.size())) return QString();
                         return rows[size_t(g)][col];
                     }});
}

std::vector<amountcase> allcases() {
    std::vector<amountcase> cases;
    // Each workbook is built twice, once per money pattern, so a layout that handles only one of
    // them fails under a name that tells which.
    for (const bool point : {true, false}) {
        const QStringList& texts = point ? withpoint : wholes;
        const std::string pattern = point ? " (two decimals)" : " (whole)";
        const QString moneyformat =
            point ? QStringLiteral("###,###,###,##0.00") : QStringLiteral("###,###,###,##0");

        // The ledger's rows, the texts its grid shows for them.
        std::vector<ledger::row> rows(5);
        const money amounts[] = {money::fromraw(271000), money::fromraw(1601000), money::fromwhole(30),
                                 money::fromwhole(1150), money::fromraw(-55000)};
        // Even rows get a jichul and odd rows a suip, so both columns have filled and unfilled
        // cells. The balances take the same amounts in reverse order, which keeps them apart from
        // the row's own amount except in the middle row.
        for (int i = 0; i < 5; ++i) {
            rows[size_t(i)].day = QStringLiteral("2024-03-0%1").arg(i + 1);
            rows[size_t(i)].item = QStringLiteral("Item");
            (i % 2 ? rows[size_t(i)].suip : rows[size_t(i)].jichul) = amounts[i];
            rows[size_t(i)].balance = amounts[4 - i];
        }
        // The empty first entry stands in for the header, which listamounts skips, so that
        // shown[1] matches sheet row 3. The expected texts come from celltexts with the same
        // format the workbook gets, not from the fixed lists above.
        std::vector<QStringList> shown{QStringList()};
        for (int i = 0; i < 5; ++i)
            shown.push_back(ledger::celltexts(rows[size_t(i)], i + 1, moneyformat));
        cases.push_back({"ledger" + pattern,
                         [rows, moneyformat](sheet::workbook& wb) {
                             ledger::filljangbuexcel(wb, rows, QDate(2024, 3, 1), moneyformat);
                         },
                         listamounts(shown, {4, 5, 6})});

        // Adds a list whose header is in sheet row 2. The lambda itself refers to this pass's
        // texts and pattern, but the stored case copies the grid and the fill. A column missing
        // from `at` is filled with words and goes unchecked, so `at` must name every amount
        // column.
        const auto list = [&](const std::string& name, int n, const std::set<int>& at,
                              std::function<void(sheet::workbook&, const std::vector<QStringList>&)> fill) {
            const std::vector<QStringList> g = grid(n, at, texts);
            cases.push_back(
                {name + pattern, [g, fill](sheet::workbook& wb) { fill(wb, g); }, listamounts(g, at)});
        };
        list("search", 6, {4, 5}, [](sheet::workbook& wb, const auto& g) { search::fillsearchexcel(wb, g); });
        list("rules", 9, {4, 5}, [](sheet::workbook& wb, const auto& g) {
            recurring::fillautoexcel(wb, QStringLiteral("Rules"), g);
        });
        list("bank register", 7, {4, 5, 6}, [](sheet::workbook& wb, const auto& g) {
            assets::fillregisterexcel(wb, QStringLiteral("Bank"), g);
        });
        list("stock register", 7, {4, 5, 6}, [](sheet::workbook& wb, const auto& g) {
            assets::fillassetregisterexcel(wb, assets::family::stock, g);
        });
        list("bank search", 6, {4, 5},
             [](sheet::workbook& wb, const auto& g) { assets::fillbanksearchexcel(wb, g); });
        list("quotas", 8, {4, 5, 6, 7}, [](sheet::workbook& wb, const auto& g) {
            assets::fillquotaexcel(wb, QStringLiteral("Quota"), g);
        });
        // The amount columns need not be adjacent: 12 stands apart from 4 to 7, and the set
        // handles the gap.
        list("card", 12, {4, 5, 6, 7, 12}, [](sheet::workbook& wb, const auto& g) {
            assets::fillcardexcel(wb, QStringLiteral("Visa"), g);
        });
        list("settle list", 12, {4, 5, 6},
             [](sheet::workbook& wb, const auto& g) { assets::fillsettleexcel(wb, g); });

        // The overview's five lists, each under a title row of its own.
        const std::set<int> overviewamounts[5] = {{6}, {6, 7}, {5, 6}, {6}, {5, 6}};
        std::array<assets::gridtexts, 5> lists;
        std::vector<amountat> parts;
        // base moves down the sheet list by list. With seven rows, the first list has top 3 and
        // its amounts in rows 4 to 10; base then becomes 11, and the next list's amounts start in
        // row 13. Two rows without amounts lie between the lists.
        int base = 2;
        for (int k = 0; k < 5; ++k) {
            lists[size_t(k)] = grid(8, overviewamounts[k], texts);
            lists[size_t(k)].erase(lists[size_t(k)].begin()); // no header row of their own
            std::vector<QStringList> g = lists[size_t(k)];
            // Puts an empty row back in the lookup's copy only, because listamounts treats index 0
            // as a header.
            g.insert(g.begin(), QStringList());
            parts.push_back(listamounts(g, overviewamounts[k], base + 1));
            base += int(lists[size_t(k)].size()) + 2;
        }
        // The boxes only need some valid text; the lookup below covers the five lists, so box
        // cells are not compared.
        std::array<QString, 10> boxes;
        boxes.fill(texts.front());
        cases.push_back({"asset overview" + pattern,
                         [lists, boxes](sheet::workbook& wb) {
                             assets::filloverviewexcel(wb, QDate(2024, 3, 1), lists, boxes);
                         },
                         [parts](int row, int col) {
                             // The lists' rows do not overlap, so at most one part answers for a
                             // cell and the order of the parts does not matter.
                             for (const amountat& p : parts)
                                 if (const QString t = p(row, col); !t.isEmpty()) return t;
                             return QString();
                         }});

        addreport(cases, "monthly" + pattern, reports::monthlysheet(), texts);
        addreport(cases, "customized" + pattern, reports::customsheet(2024), texts);
        addreport(cases, "daily" + pattern, reports::dailysheet(31), texts);
        addreport(cases, "yearly" + pattern, reports::yearlybudgetsheet(), texts);
    }
    return cases;
}

// The column and row of a cell name ("C12").
std::pair<int, int> place(const QString& name) {
    // Reads the letters as a base-26 number with A as 1: C12 gives column 3 and row 12, and AB7
    // gives column 1 * 26 + 2 = 28. Names must be in capitals. The row comes first in the pair.
    int col = 0, i = 0;
    while (i < name.size() && name[i].isLetter())
        col = col * 26 + (name[i++].unicode() - 'A' + 1);
    return {name.mid(i).toInt(), col};
}

} // namespace

TEST(workbookamounts, everyamountreadsasthewindowshowsit) {
    for (const amountcase& c : allcases()) {
        SCOPED_TRACE(c.name);
        testkit::recordingopener opener;
        sheet::workbook wb(QString::fromStdString(c.name));
        c.fill(wb);
        QString error;
        ASSERT_TRUE(sheet::show(wb, &error)) << error.toStdString();
        // lastpath() must be read after this pass's show(), or it would not name the workbook just
        // written.
        const testkit::xlsxsheet s = testkit::readxlsx(sheet::lastpath());
        ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();

        // Counts the cells really compared; without the check after the loop, a lookup that
        // matched nothing would pass.
        int amounts = 0;
        const QJsonObject cells = s["cells"].toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const auto [row, col] = place(it.key());
            const QJsonObject cell = it.value().toObject();
            const QString window = c.amount(row, col);
            // (The monthly's lead row takes its first figures only: a framed cell without a value.)
            if (window.isEmpty() || cell["value"].isNull()) continue;
            ++amounts;
            // An amount stored as text could look right and still be no number. An ASSERT, as the
            // checks below need a numeric value.
            ASSERT_EQ(cell["type"].toString(), QLatin1String("n")) << it.key().toStdString();
            const QString format = cell["numfmt"].toString();
            // The money format, on every amount, not only those past a thousand.
            EXPECT_TRUE(format.startsWith(QLatin1String("#,##0")))
                << it.key().toStdString() << " " << format.toStdString();
            // Compares what a reader sees: 27.1 must come out as 27.10, which the value alone
            // cannot show.
            EXPECT_EQ(sheet::shownnumber(cell["value"].toDouble(), format).toStdString(),
                      window.toStdString())
                << it.key().toStdString() << " " << format.toStdString();
            // Compares the stored value too, since a format can hide extra digits: 27.104 would
            // also show as 27.10. The commas are removed from a copy, as remove() changes the
            // string it is called on and window is const.
            EXPECT_DOUBLE_EQ(cell["value"].toDouble(), QString(window).remove(u',').toDouble())
                << it.key().toStdString();
        }
        EXPECT_GE(amounts, 5);
        // The rows' numbers are counts, not amounts.
        if (const QJsonObject num = s.cell(QStringLiteral("A3"));
            num["type"].toString() == QLatin1String("n")) {
            // A3 is checked only where it holds a number; a sheet with text or nothing there has
            // no row number to test.
            EXPECT_EQ(num["numfmt"].toString(), QLatin1String("General"));
        }
    }
}
