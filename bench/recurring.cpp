// The pre-registered items on the generated book (100,000 ledger items, 200 rules started over
// 30 years, posted up to ten years ago): the due check the program runs when it opens a book, the due list
// with every missed month that follows it, and the posting of 12 missed months for each of the
// 200 rules in one transaction. The bare side runs the same statements with direct sqlite3 calls
// in the same run. The book holds the tables and triggers the program adds when it opens a book
// (app/keptsums); the posting's bare statements run once more without the triggers that note the
// days written, to show what those cost a write of many items.
#include "app/keptsums.h"
#include "common/bare.h"
#include "common/genbook.h"
#include "common/timing.h"
#include "platform/processsettings.h"
#include "recurring/duerule.h"
#include "recurring/posting.h"

#include <QElapsedTimer>

using namespace gildfern;

int main() {
    processsettings();
    QElapsedTimer g;
    g.start();
    bench::generatedbook book;
    std::printf("generated %d items and %d rules in %.1f s\n", book.shape().items, book.shape().rules,
                g.elapsed() / 1000.0);

    db::connection c;
    c.open(book.bookfile(), book.key());
    if (!booktotals::ensurekeptsums(c)) return 1;
    sqlite3* h = c.handle();
    const QDate today(book.shape().firstyear + book.shape().years, 1, 10);
    // The rules were posted up to ten years ago and missed since, so the due list compares
    // each month with generated entries and lists the rest.
    {
        std::vector<recurring::listentry> old = recurring::duelist(c, today);
        std::erase_if(old, [&](const recurring::listentry& e) { return e.day >= today.addYears(-10); });
        std::printf("posted %d entries up to ten years ago\n", recurring::postdue(c, old));
    }

    bool due = false;
    bench::compare(
        "due check (isautodue, 200 rules)", [&] { due = recurring::isautodue(c, today); },
        [&] { bench::bare::duecheck(h, today); });

    std::vector<recurring::listentry> list;
    bench::compare(
        "due list with every missed month", [&] { list = recurring::duelist(c, today); },
        [&] {
            // The due check's statements, then each rule's generated days.
            bench::bare::duecheck(h, today);
            bench::bare::stmt rules(h, "SELECT A.num, A.stday FROM myautoin AS A, codesub AS B "
                                       "WHERE A.code = B.code ORDER BY A.autoday ASC, A.num ASC");
            bench::bare::stmt days(h,
                                   "SELECT iday FROM myautode WHERE janum = ? AND iday >= ? ORDER BY iday");
            std::vector<QString> read;
            while (rules.step()) {
                days.reset().bind(1, rules.integer(0)).bind(2, rules.text(1).toUtf8());
                read.clear();
                while (days.step())
                    read.push_back(days.text(0));
            }
        });
    std::printf("  due: %s, entries listed: %zu\n", due ? "yes" : "no", list.size());

    // Twelve missed months for every rule: started on January 1, no end date, listed on December 31.
    const QDate yearend(today.year() - 1, 12, 31);
    c.exec(QStringLiteral("UPDATE myautoin SET stday = ?, InputType = 0"), QDate(yearend.year(), 1, 1));
    const std::vector<recurring::listentry> twelve = recurring::duelist(c, yearend);
    const std::int64_t lastitem = c.scalar(QStringLiteral("SELECT max(idx) FROM nayegtable"));
    auto undo = [&] {
        c.exec(QStringLiteral("DELETE FROM myautode WHERE iday >= ?"), QDate(yearend.year(), 1, 1));
        c.exec(QStringLiteral("DELETE FROM nayegtable WHERE idx > ?"), lastitem);
    };
    auto barepost = [&] {
        bench::bare::exec(h, "BEGIN IMMEDIATE");
        bench::bare::stmt done(h,
                               "SELECT 1 FROM myautode WHERE janum = ? AND iday >= ? AND iday <= ? LIMIT 1");
        bench::bare::stmt made(
            h, "INSERT INTO myautode (janum, iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?, ?)");
        bench::bare::stmt item(
            h, "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)");
        for (const recurring::listentry& e : twelve) {
            const QByteArray day = bench::bare::ymd(e.day), it = e.item.toUtf8(), code = e.code.toUtf8();
            done.reset()
                .bind(1, e.num)
                .bind(2, bench::bare::ymd(e.windowbegin))
                .bind(3, bench::bare::ymd(e.windowlast));
            if (done.step()) continue;
            auto amounts = [&](bench::bare::stmt& st, int at) {
                e.suip ? st.bind(at, e.suip->raw()) : st.bindnull(at);
                e.jichul ? st.bind(at + 1, e.jichul->raw()) : st.bindnull(at + 1);
            };
            made.reset().bind(1, e.num).bind(2, day).bind(3, it);
            amounts(made, 4);
            made.bind(6, code).run();
            item.reset().bind(1, day).bind(2, it);
            amounts(item, 3);
            item.bind(5, code).run();
        }
        bench::bare::exec(h, "COMMIT");
    };
    std::vector<double> runs, bareruns, plainruns;
    int posted = 0;
    for (int i = 0; i <= 7; ++i) {
        undo();
        const double a = bench::timedms([&] { posted = recurring::postdue(c, twelve); });
        undo();
        const double b = bench::timedms(barepost);
        undo();
        bench::bare::exec(h, "DROP TRIGGER nayegtable_dayadd; DROP TRIGGER nayegtable_daydel; "
                             "DROP TRIGGER nayegtable_dayupd");
        const double u = bench::timedms(barepost);
        booktotals::ensurekeptsums(c);
        if (i == 0) continue; // warm-up
        runs.push_back(a);
        bareruns.push_back(b);
        plainruns.push_back(u);
    }
    undo();
    bench::report("posting 12 missed months x 200 rules (postdue)", bench::median(runs),
                  bench::median(bareruns));
    bench::report("  bare with the days' triggers, against without", bench::median(bareruns),
                  bench::median(plainruns));
    std::printf("  entries posted: %d (listed %zu)\n", posted, twelve.size());
    return posted == int(twelve.size()) && posted > 0 ? 0 : 1;
}
