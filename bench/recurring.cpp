// The pre-registered items on a generated book (100,000 ledger items, 200 rules started over 30
// years, none posted yet): the due check, the due list with every missed month, and the posting
// of 12 missed months for each of the 200 rules in one transaction, each next to the bare SQL
// of the same statements in the same run.
#include "common/genbook.h"
#include "common/timing.h"
#include "platform/db.h"
#include "recurring/duerule.h"
#include "recurring/posting.h"

#include <QElapsedTimer>
#include <algorithm>
#include <sqlite3.h>
#include <vector>

using namespace gildfern;

namespace {

struct bare {
    sqlite3* h;
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        return st;
    }
    static void text(sqlite3_stmt* st, int i, const QByteArray& t) {
        sqlite3_bind_text(st, i, t.constData(), t.size(), SQLITE_TRANSIENT);
    }
    void exec(const char* sql) { sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }
};

const char* const rulesql =
    "SELECT A.num, A.autoday, A.Item, A.suip, A.jichul, A.code, A.InputType, A.stday, A.endday, A.bigo, "
    "B.CodeName FROM myautoin AS A, codesub AS B WHERE A.code = B.code ORDER BY A.autoday ASC, A.num ASC";

// The rule statement, then one statement per rule (a count, or the entries of the rule).
void rulesthenper(bare& b, const char* perrule, const QByteArray& today) {
    std::vector<std::pair<sqlite3_int64, QByteArray>> rules;
    sqlite3_stmt* st = b.prepare(rulesql);
    while (sqlite3_step(st) == SQLITE_ROW)
        rules.emplace_back(sqlite3_column_int64(st, 0),
                           QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 7))));
    sqlite3_finalize(st);
    sqlite3_stmt* per = b.prepare(perrule);
    for (const auto& r : rules) {
        sqlite3_reset(per);
        sqlite3_bind_int64(per, 1, r.first);
        bare::text(per, 2, r.second);
        if (sqlite3_bind_parameter_count(per) >= 3) bare::text(per, 3, today);
        while (sqlite3_step(per) == SQLITE_ROW) {
        }
    }
    sqlite3_finalize(per);
}

double median(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

} // namespace

int main() {
    QElapsedTimer g;
    g.start();
    bench::generatedbook book;
    std::printf("generated %d items and %d rules in %.1f s\n", book.shape().items, book.shape().rules,
                g.elapsed() / 1000.0);

    db::connection c;
    c.open(book.bookfile(), book.key());
    bare b{c.handle()};
    const QDate today(book.shape().firstyear + book.shape().years, 1, 10);
    const QByteArray todaytext = today.toString(Qt::ISODate).toUtf8();

    bool due = false;
    const double check = bench::medianms([&] { due = recurring::isautodue(c, today); });
    const double checkbare = bench::medianms([&] {
        rulesthenper(b, "SELECT count(*) FROM myautode WHERE janum = ? AND iday >= ? AND iday <= ?",
                     todaytext);
    });
    bench::report("isautodue (200 rules)", check, checkbare);

    std::vector<recurring::listentry> list;
    const double listed = bench::medianms([&] { list = recurring::duelist(c, today); });
    const double listbare = bench::medianms([&] {
        rulesthenper(b, "SELECT count(*) FROM myautode WHERE janum = ? AND iday >= ? AND iday <= ?",
                     todaytext);
        rulesthenper(b, "SELECT iday FROM myautode WHERE janum = ? AND iday >= ? ORDER BY iday", todaytext);
    });
    bench::report("duelist with every missed month", listed, listbare);
    std::printf("due: %s, entries listed: %zu\n", due ? "yes" : "no", list.size());

    // Twelve missed months for every rule: started on January 1, no end date, listed on December 31.
    const QDate yearend(today.year() - 1, 12, 31);
    c.exec(QStringLiteral("UPDATE myautoin SET stday = ?, InputType = 0"), QDate(yearend.year(), 1, 1));
    const std::vector<recurring::listentry> twelve = recurring::duelist(c, yearend);
    const std::int64_t lastitem = c.scalar(QStringLiteral("SELECT max(idx) FROM nayegtable"));
    auto undo = [&] {
        c.exec(QStringLiteral("DELETE FROM myautode"));
        c.exec(QStringLiteral("DELETE FROM nayegtable WHERE idx > ?"), lastitem);
    };
    std::vector<double> runs, bareruns;
    int posted = 0;
    for (int i = 0; i < 7; ++i) {
        undo();
        QElapsedTimer t;
        t.start();
        posted = recurring::postdue(c, twelve);
        runs.push_back(t.nsecsElapsed() / 1e6);

        undo();
        t.restart();
        b.exec("BEGIN");
        sqlite3_stmt* made = b.prepare(
            "INSERT INTO myautode (janum, iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?, ?)");
        sqlite3_stmt* item =
            b.prepare("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)");
        for (const recurring::listentry& e : twelve) {
            const QByteArray day = e.day.toString(Qt::ISODate).toUtf8(), it = e.item.toUtf8(),
                             code = e.code.toUtf8();
            auto amounts = [&](sqlite3_stmt* st, int at) {
                e.suip ? sqlite3_bind_int64(st, at, e.suip->raw()) : sqlite3_bind_null(st, at);
                e.jichul ? sqlite3_bind_int64(st, at + 1, e.jichul->raw()) : sqlite3_bind_null(st, at + 1);
            };
            sqlite3_reset(made);
            sqlite3_bind_int64(made, 1, e.num);
            bare::text(made, 2, day);
            bare::text(made, 3, it);
            amounts(made, 4);
            bare::text(made, 6, code);
            sqlite3_step(made);
            sqlite3_reset(item);
            bare::text(item, 1, day);
            bare::text(item, 2, it);
            amounts(item, 3);
            bare::text(item, 5, code);
            sqlite3_step(item);
        }
        sqlite3_finalize(made);
        sqlite3_finalize(item);
        b.exec("COMMIT");
        bareruns.push_back(t.nsecsElapsed() / 1e6);
    }
    undo();
    bench::report("postdue: 12 months x 200 rules, one transaction", median(runs), median(bareruns));
    std::printf("entries posted: %d (listed %zu)\n", posted, twelve.size());
    return posted == int(twelve.size()) && posted > 0 ? 0 : 1;
}
