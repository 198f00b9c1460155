// A sub list's move to another sub list and a sub list's delete over the whole generated book
// (a sub list carries about 500 ledger items, 360 monthly budgets, its rules and the entries
// generated from them). Every run works on a fresh copy of the book file, opened before the
// clock starts, so that each run finds the same rows and the same cold page cache. The bare side
// runs the same UPDATE or DELETE statements in one transaction with direct sqlite3 calls on its
// own fresh copy. The book holds the tables and triggers the program adds when it opens a book
// (app/keptsums); a third side runs the bare statements on a copy without the triggers that note
// the days written, to show what those cost a write over the whole book.
#include "books/cascades.h"
#include "app/keptsums.h"
#include "common/bare.h"
#include "common/genbook.h"
#include "common/timing.h"
#include "platform/processsettings.h"
#include "recurring/posting.h"

#include <QElapsedTimer>
#include <QFile>
#include <functional>
#include <stdexcept>

using namespace gildfern;

namespace {

constexpr int runs = 7;

// Times op on a fresh copy through the data layer, bare on a fresh copy through sqlite3 and bare
// again on a fresh copy without the days' triggers, in turn, after one untimed run of each.
void oncopies(const char* what, const bench::generatedbook& book,
              const std::function<void(db::connection&)>& op, const std::function<void(sqlite3*)>& bare) {
    const QString copy = book.folder() + QStringLiteral("/copy.mdb");
    auto fresh = [&] {
        QFile::remove(copy);
        if (!QFile::copy(book.bookfile(), copy)) throw std::runtime_error("copy failed");
    };
    std::vector<double> a, b, plain;
    for (int i = 0; i <= runs; ++i) {
        fresh();
        {
            db::connection c;
            c.open(copy, book.key());
            const double t = bench::timedms([&] { op(c); });
            if (i > 0) a.push_back(t);
        }
        fresh();
        sqlite3* h = bench::bare::open(copy, book.key());
        const double t = bench::timedms([&] { bare(h); });
        bench::bare::close(h);
        if (i > 0) b.push_back(t);
        fresh();
        h = bench::bare::open(copy, book.key());
        bench::bare::exec(h, "DROP TRIGGER nayegtable_dayadd; DROP TRIGGER nayegtable_daydel; "
                             "DROP TRIGGER nayegtable_dayupd");
        const double u = bench::timedms([&] { bare(h); });
        bench::bare::close(h);
        if (i > 0) plain.push_back(u);
    }
    QFile::remove(copy);
    bench::report(what, bench::median(a), bench::median(b));
    bench::report("  bare with the days' triggers, against without", bench::median(b), bench::median(plain));
}

} // namespace

int main() {
    processsettings();
    QElapsedTimer g;
    g.start();
    bench::generatedbook book;
    std::printf("generated %d items in %.1f s\n", book.shape().items, g.elapsed() / 1000.0);

    // The rules are posted up to ten years ago, so the cascade finds generated entries too. The
    // sub list moved and deleted is the expense sub list with the most rules; the move goes to
    // another sub list of its group.
    QString source, target;
    {
        db::connection c;
        c.open(book.bookfile(), book.key());
        if (!booktotals::ensurekeptsums(c)) throw std::runtime_error("no kept sums");
        const QDate today(book.shape().firstyear + book.shape().years, 1, 10);
        std::vector<recurring::listentry> old = recurring::duelist(c, today);
        std::erase_if(old, [&](const recurring::listentry& e) { return e.day >= today.addYears(-10); });
        recurring::postdue(c, old);
        {
            db::statement s = c.query(QStringLiteral("SELECT code FROM myautoin WHERE substr(code, 1, 1) <> "
                                                     "'0' GROUP BY code ORDER BY count(*) DESC, code "
                                                     "LIMIT 1"));
            s.next();
            source = s.text(0);
        }
        for (int i = 0; i < book.shape().subs && target.isEmpty(); ++i)
            if (bench::subcode(i) != source && bench::subcode(i)[0] == source[0]) target = bench::subcode(i);
        auto count = [&](const char* table) {
            return static_cast<long long>(c.scalar(
                QStringLiteral("SELECT count(*) FROM %1 WHERE code = ?").arg(QLatin1String(table)), source));
        };
        std::printf(
            "sub list %s (moved to %s): %lld items, %lld budgets, %lld rules, %lld generated entries\n",
            qPrintable(source), qPrintable(target), count("nayegtable"), count("regtable"), count("myautoin"),
            count("myautode"));
    }
    const QByteArray src = source.toUtf8(), dst = target.toUtf8();

    oncopies(
        "sub-list move (movesub), whole book", book,
        [&](db::connection& c) {
            if (listcodes::movesub(c, source, target).result != listcodes::moveresult::moved)
                throw std::runtime_error("not moved");
        },
        [&](sqlite3* h) {
            bench::bare::exec(h, "BEGIN IMMEDIATE");
            for (const char* sql : {"UPDATE nayegtable SET code = ? WHERE code = ?",
                                    "UPDATE regtable SET code = ? WHERE code = ?",
                                    "UPDATE myautoin SET code = ? WHERE code = ?",
                                    "UPDATE myautode SET code = ? WHERE code = ?"})
                bench::bare::stmt(h, sql).bind(1, dst).bind(2, src).run();
            bench::bare::exec(h, "COMMIT");
        });

    oncopies(
        "sub-list delete (deletesub), whole book", book,
        [&](db::connection& c) { listcodes::deletesub(c, source); },
        [&](sqlite3* h) {
            bench::bare::exec(h, "BEGIN IMMEDIATE");
            for (const char* sql :
                 {"DELETE FROM nayegtable WHERE code = ?", "DELETE FROM codesub WHERE code = ?",
                  "DELETE FROM regtable WHERE code = ?", "DELETE FROM myautoin WHERE code = ?",
                  "DELETE FROM myautode WHERE code = ?"})
                bench::bare::stmt(h, sql).bind(1, src).run();
            bench::bare::exec(h, "COMMIT");
        });
    return 0;
}
