// How the reads grow with the book: the generated book at 10,000 and 100,000 items (and
// 1,000,000 with --million), each operation through the program's own code next to its floor,
// the bare statements that read the rows the operation needs once, timed in turn in the same
// run. The asset overview grows with the book: one account per 50 items, ten transactions per
// account, one card per 500 items and ten quotas per card. At the end, every operation's growth
// from one size to the next.
#include "app/datafiles.h"
#include "assets/overview.h"
#include "common/bare.h"
#include "common/genassets.h"
#include "common/genbook.h"
#include "common/gridfill.h"
#include "common/timing.h"
#include "ledger/mainoptions.h"
#include "platform/processsettings.h"
#include "reports/custom.h"
#include "reports/daily.h"
#include "reports/monthly.h"
#include "reports/yearlyreport.h"
#include "search/chartseries.h"
#include "search/drilldown.h"
#include "search/foundcells.h"
#include "search/freesearch.h"

#include <QElapsedTimer>
#include <QHash>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

using namespace gildfern;
namespace bare = gildfern::bench::bare;

namespace {

const QString fmt = QStringLiteral("###,###,###,##0");

struct figure {
    double ms = 0, floor = 0;
};
// By operation, the figures of each size in order.
std::map<std::string, std::vector<figure>> figures;
std::vector<std::string> order;

template <class A, class B> void measure(const char* what, int runs, A&& op, B&& floor) {
    const auto m = bench::alternatemedians(runs, op, floor);
    std::printf("%-46s %10.2f ms   floor %10.2f ms   ratio %5.2f\n", what, m[0], m[1],
                m[1] > 0 ? m[0] / m[1] : 0.0);
    std::fflush(stdout);
    if (!figures.count(what)) order.push_back(what);
    figures[what].push_back({m[0], m[1]});
}

void readnames(sqlite3* h) {
    bare::stmt k(h, "SELECT codekind, \"Desc\" FROM codekindtable ORDER BY rowid");
    while (k.step())
        (void)k.text(1);
    bare::stmt s(h, "SELECT code, CodeName FROM codesub WHERE CodeName IS NOT NULL ORDER BY rowid");
    while (s.step())
        (void)s.text(1);
}

// The sums of every item before a day, read in one pass over the table.
void carried(sqlite3* h, const QByteArray& before) {
    bare::stmt c(h, "SELECT sum(suip), sum(jichul) FROM nayegtable NOT INDEXED WHERE iday < ?");
    c.bind(1, before);
    c.step();
}

// Sums by code of the items in a few days, months or a year, found through the date index.
void sums(sqlite3* h, const QByteArray& from, const QByteArray& until) {
    bare::stmt g(h, "SELECT code, sum(suip), sum(jichul) FROM nayegtable WHERE iday >= ? AND iday < ? "
                    "GROUP BY code");
    g.bind(1, from).bind(2, until);
    while (g.step())
        (void)g.text(0);
}

void budget(sqlite3* h, const QByteArray& month) {
    bare::stmt b(h, "SELECT code, suip, jichul FROM regtable WHERE iday = ? ORDER BY rowid");
    b.bind(1, month);
    while (b.step())
        (void)b.text(0);
}

QByteArray day(int y, int m, int d) {
    return bare::ymd(QDate(y, m, d));
}

int runsasked = 0; // timed runs of each side; 0: 9, or 5 on a million items

void runsize(int items, bool withassets) {
    bench::bookshape shape;
    shape.items = items;
    QElapsedTimer g;
    g.start();
    bench::generatedbook book(shape);
    std::printf("\n%d items: generated in %.1f s\n", items, g.elapsed() / 1000.0);

    db::connection c;
    c.open(book.bookfile(), book.key());
    sqlite3* h = c.handle();
    const int y = shape.firstyear + shape.years - 1;
    const int runs = runsasked > 0 ? runsasked : items >= 1000000 ? 5 : 9;

    { // The monthly report of June with settling day 25: the carried balance before the previous
      // settling month, then the two settling months by code, and two months of budgets.
        reports::monthlyreport m;
        measure(
            "monthly report", runs, [&] { m = reports::reportmm(c, y, 6, 25, fmt); },
            [&] {
                readnames(h);
                carried(h, day(y, 4, 25));
                sums(h, day(y, 4, 25), day(y, 5, 25));
                sums(h, day(y, 5, 25), day(y, 6, 25));
                budget(h, day(y, 7, 1));
                budget(h, day(y, 6, 1));
            });
    }
    { // The daily report of July.
        reports::dailyreport d;
        measure(
            "daily report", runs, [&] { d = reports::reportMMDD(c, QDate(y, 7, 1), fmt); },
            [&] {
                readnames(h);
                carried(h, day(y, 7, 1));
                bare::stmt s(h,
                             "SELECT code, iday, sum(suip), sum(jichul) FROM nayegtable WHERE iday >= ? AND "
                             "iday < ? GROUP BY code, iday");
                s.bind(1, day(y, 7, 1)).bind(2, day(y, 8, 1));
                while (s.step())
                    (void)s.text(1);
            });
    }
    { // The customized report of June: the month, its year and the whole book by code. The floor
      // reads the whole book in one pass without grouping it, which no grouped read matches.
        reports::reportgrid r;
        measure(
            "customized report", runs,
            [&] { r = reports::reportcustom(c, QDate(y, 6, 1), QDate(y, 6, 30), fmt); },
            [&] {
                readnames(h);
                sums(h, day(y, 6, 1), day(y, 7, 1));
                sums(h, day(y, 1, 1), day(y + 1, 1, 1));
                // Every item's code and amounts in one pass, not grouped.
                bare::stmt s(h, "SELECT code, suip, jichul FROM nayegtable NOT INDEXED");
                while (s.step())
                    (void)s.text(0);
            });
    }
    { // The yearly report with settling day 25: the carried balance, then the year by code and
      // month.
        const auto periods = reports::yearperiods(y, 25);
        reports::yearlyreport r;
        measure(
            "yearly report", runs, [&] { r = reports::reportYY(c, y, 25, fmt); },
            [&] {
                readnames(h);
                carried(h, bare::ymd(periods[0].from));
                QByteArray sql = "SELECT code, CASE";
                for (int m = 1; m <= 11; ++m)
                    sql += " WHEN iday < ? THEN " + QByteArray::number(m);
                sql +=
                    " ELSE 12 END AS m, sum(suip), sum(jichul) FROM nayegtable WHERE iday >= ? AND iday < ? "
                    "GROUP BY code, m";
                bare::stmt s(h, sql);
                for (int m = 1; m <= 11; ++m)
                    s.bind(m, bare::ymd(periods[std::size_t(m)].from));
                s.bind(12, bare::ymd(periods[0].from)).bind(13, bare::ymd(periods[11].until));
                while (s.step())
                    (void)s.text(0);
            });
    }
    { // The free search by a text within the item over the whole book, with what its grid needs
      // before it shows (the total row and the longest texts it fits its columns to; the grid
      // makes the other texts as it draws them); the floor reads the matching items in one pass
      // and names them from the sub lists read once.
        search::options o;
        o.item = QStringLiteral("99");
        search::foundcells cells;
        std::vector<cellsource::sampled> fit;
        std::vector<bare::gridrow> rows;
        measure(
            "free search by item text", runs,
            [&] {
                cells.set(search::runsearch(c, o, true).rows, ledger::wholepattern);
                for (int col = 0; col < 6; ++col)
                    cells.longest(col, fit);
            },
            [&] {
                QHash<QString, QString> names;
                {
                    bare::stmt s(h, "SELECT code, CodeName FROM codesub");
                    while (s.step())
                        names.insert(s.text(0).toLower(), s.text(1));
                }
                rows.clear();
                bare::stmt s(h,
                             "SELECT idx, iday, Item, suip, jichul, code FROM nayegtable WHERE Item LIKE ? "
                             "ESCAPE '\\'");
                s.bind(1, QByteArray("%99%"));
                while (s.step())
                    rows.push_back({s.integer(0), s.integer(3), s.integer(4), s.text(1), s.text(2),
                                    names.value(s.text(5).toLower())});
            });
        if (cells.rows().size() != rows.size())
            std::printf("  (found %zu, the floor %zu)\n", cells.rows().size(), rows.size());
    }
    { // The chart of the last year by group: one statement grouped by group and month; the floor
      // reads the group names and the same sums grouped by SQL.
        search::chartbuild b;
        measure(
            "chart: a year by group", runs, [&] { b = search::biggraph(c, y); },
            [&] {
                bare::stmt k(h, "SELECT codekind, \"Desc\" FROM codekindtable ORDER BY rowid");
                while (k.step())
                    (void)k.text(1);
                bare::stmt s(h, "SELECT lower(substr(code, 1, 1)), CAST(substr(iday, 6, 2) AS INTEGER), "
                                "sum(suip), sum(jichul) FROM nayegtable WHERE iday >= ? AND iday < ? "
                                "GROUP BY 1, 2");
                s.bind(1, day(y, 1, 1)).bind(2, day(y + 1, 1, 1));
                while (s.step())
                    (void)s.text(0);
            });
    }
    { // The drill-down of one sub list over every date (the customized report's total column);
      // the floor reads the sub list's items through the code index and names them from the sub
      // lists read once.
        search::drilldown::request q;
        q.what = search::drilldown::pick::code;
        q.code = bench::subcode(9);
        std::vector<search::founditem> found;
        std::vector<bare::gridrow> rows;
        measure(
            "drill-down: a sub list, every date", runs, [&] { found = search::drilldown::items(c, q, true); },
            [&] {
                QHash<QString, QString> names;
                {
                    bare::stmt s(h, "SELECT code, CodeName FROM codesub");
                    while (s.step())
                        names.insert(s.text(0).toLower(), s.text(1));
                }
                rows.clear();
                bare::stmt s(h, "SELECT idx, iday, Item, suip, jichul, code FROM nayegtable WHERE code = ?");
                s.bind(1, q.code.toUtf8());
                while (s.step())
                    rows.push_back({s.integer(0), s.integer(3), s.integer(4), s.text(1), s.text(2),
                                    names.value(s.text(5).toLower())});
            });
        if (found.size() != rows.size())
            std::printf("  (found %zu, the floor %zu)\n", found.size(), rows.size());
    }
    { // The main window's grid from the book's first date and from one month back, through the
      // logic the window runs; the floor is the plain ordered read of the listed rows.
        QDate first, last;
        {
            db::statement s = c.query(QStringLiteral(
                "SELECT (SELECT min(iday) FROM nayegtable), (SELECT max(iday) FROM nayegtable)"));
            s.next();
            first = s.date(0);
            last = s.date(1);
        }
        bench::filledgrid filled;
        std::vector<bare::gridrow> rows;
        measure(
            "main window, list from the first date", runs,
            [&] { bench::fillgrid(c, first, last, ledger::wholepattern, filled); },
            [&] { bare::orderedrows(h, first, rows); });
        measure(
            "main window, list of one month", runs,
            [&] { bench::fillgrid(c, last.addMonths(-1), last, ledger::wholepattern, filled); },
            [&] { bare::orderedrows(h, last.addMonths(-1), rows); });
        filled = {};
        rows = {};
    }
    if (!withassets) return;
    { // The asset overview; its floor reads every list, the balances of every account in one
      // pass over the transactions, and the quota statement.
        db::connection s;
        s.open(datafiles::settingsfile(book.folder()), book.key());
        bench::assetshape a;
        a.banks = items / 50;
        a.banktxs = items / 5;
        a.cards = items / 500;
        a.quotas = items / 5;
        generateassets(s, a);
        sqlite3* sh = s.handle();
        const std::string what = "asset overview (" + std::to_string(a.banks) + " accounts)";
        assets::overview ov;
        std::vector<QString> texts;
        auto readall = [&](bare::stmt& st) {
            const int cols = sqlite3_column_count(st.handle());
            while (st.step())
                for (int i = 0; i < cols; ++i)
                    if (sqlite3_column_type(st.handle(), i) == SQLITE_TEXT) texts.push_back(st.text(i));
        };
        measure(
            "asset overview (accounts = items / 50)", runs,
            [&] { ov = assets::readoverview(s, fmt, QDate(2025, 3, 10)); },
            [&] {
                texts.clear();
                {
                    bare::stmt st(sh,
                                  "SELECT banknum, sum(inmoney), sum(outmoney) FROM banktable NOT INDEXED "
                                  "GROUP BY banknum");
                    readall(st);
                }
                for (const char* sql :
                     {"SELECT * FROM bankinfo ORDER BY num, idx", "SELECT * FROM cardinfo ORDER BY num, idx",
                      "SELECT * FROM certiinfo ORDER BY num, idx", "SELECT * FROM insinfo ORDER BY num, idx",
                      "SELECT * FROM realinfo ORDER BY num, idx"}) {
                    bare::stmt st(sh, sql);
                    readall(st);
                }
                bare::stmt st(sh,
                              "SELECT cardnum, halnum, totalm, usemoney, susum, ispay, payday FROM cardtable "
                              "NOT INDEXED WHERE ispay = 0 OR halnum IN (SELECT halnum FROM cardtable NOT "
                              "INDEXED WHERE ispay = 0) ORDER BY cardnum, halnum, cardday DESC, idx DESC");
                readall(st);
            });
        std::printf("  %s\n", what.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    processsettings();
    bool million = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--million") == 0) {
            million = true;
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            runsasked = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--million] [--runs N]\n", argv[0]);
            return 2;
        }
    }
    std::vector<int> sizes{10000, 100000};
    if (million) sizes.push_back(1000000);
    for (int n : sizes)
        runsize(n, true);

    std::printf("\ngrowth of the time (and of the floor) from one size to the next\n");
    for (const std::string& what : order) {
        const std::vector<figure>& f = figures[what];
        std::printf("%-46s", what.c_str());
        for (std::size_t i = 1; i < f.size(); ++i)
            std::printf("   x%6.1f (x%6.1f)", f[i].ms / f[i - 1].ms, f[i].floor / f[i - 1].floor);
        std::printf("\n");
    }
    return 0;
}
