// Kill tests: each writing operation that must be all or nothing runs in a child program that is
// killed (SIGKILL) at random moments. After each kill the data files must open with the key,
// pass PRAGMA integrity_check and hold the operation's invariants: its rows all there or all
// gone, each generated entry with its ledger item, each book row with its file, and no book file
// swept while its data is still wanted.
#include "app/config.h"
#include "app/datafiles.h"
#include "books/accountbooks.h"
#include "killrun.h"
#include "platform/clock.h"
#include "recurring/duelist.h"
#include "recurring/posting.h"
#include "support/datafolder.h"
#include "support/keptcheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <thread>

using namespace gildfern;
using namespace std::chrono;

namespace {

constexpr int killsperop = 60;
constexpr int workers = 3;

// ---------------------------------------------------------------- the data folder under test

// Groups 0, 1, 2 with six sub lists; 24,000 ledger items, 25 years of budgets, 240 rules begun
// in June 2022 whose first twelve months were posted on 2023-05-31 (the child posts the next
// twelve, due by 2024-05-31); a second book "master2".
void fillbook(db::connection& book) {
    book.script(R"(
        INSERT INTO codekindtable VALUES ('0', 'Income'), ('1', 'Living'), ('2', 'Home');
        INSERT INTO codesub VALUES ('0a', 'Salary'), ('0b', 'Interest'), ('1a', 'Food'), ('1b', 'Drinks'),
                                   ('1c', 'Fuel'), ('2a', 'Rent');
    )");
    const QString codes[] = {"0a", "1a", "1b", "1a", "1c", "2a", "1a", "0b"};
    db::transaction t(book);
    db::statement item =
        book.prepare("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)");
    for (int i = 0; i < 24000; ++i) {
        const QString& code = codes[i % 8];
        const money m = money::fromraw(10000 + 37 * i);
        const bool income = code.startsWith(u'0');
        item.reset();
        item.bindall(QDate(2015, 1, 1).addDays(i % 3400), QStringLiteral("item %1").arg(i),
                     income ? std::optional(m) : std::nullopt, income ? std::nullopt : std::optional(m),
                     code);
        item.run();
    }
    db::statement budget = book.prepare("INSERT INTO regtable VALUES (?, ?, ?, ?, ?)");
    for (int month = 0; month < 300; ++month)
        for (const char* c : {"0a", "0b", "1a", "1b", "1c", "2a"}) {
            const QString code = QString::fromLatin1(c);
            const bool income = code.startsWith(u'0');
            const std::optional<money> m = money::fromwhole(month + 1);
            budget.reset();
            budget.bindall(QDate(2000, 1, 1).addMonths(month), code, income ? m : std::nullopt,
                           income ? std::nullopt : m, code);
            budget.run();
        }
    db::statement rule = book.prepare(
        "INSERT INTO myautoin (autoday, Item, suip, jichul, code, InputType, stday, endday, bigo, regday) "
        "VALUES (?, ?, ?, ?, ?, 0, '2022-06-01', '2022-06-01', NULL, '2022-06-01')");
    const QString rulecodes[] = {"0a", "1a", "1b", "2a"};
    for (int k = 0; k < 240; ++k) {
        const QString& code = rulecodes[k % 4];
        const bool income = code.startsWith(u'0');
        const std::optional<money> m = money::fromraw(50000 + k);
        rule.reset();
        rule.bindall(1 + k % 28, QStringLiteral("rule %1").arg(k), income ? m : std::nullopt,
                     income ? std::nullopt : m, code);
        rule.run();
    }
    t.commit();
    const QDate firstyear(2023, 5, 31);
    if (recurring::postdue(book, recurring::duelist(book, firstyear)) != 240 * 12)
        throw std::runtime_error("the first year was not posted");
}

// Book files that no row names, as a user may put one back by hand: one below the keys given
// out, one at the next key. Whatever a book operation does, they stay as they are.
const char* const byhand[] = {"master1", "master3"};

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// The folder every run starts from, made once per test program.
QString pristine() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        {
            testkit::datafolder d;
            d.openall();
            fillbook(md().jangbuconn);
            if (!books::addbook(QStringLiteral("Second")).made) throw std::runtime_error("no second book");
            md().reset();
            for (const char* name : byhand)
                if (!QFile::copy(datafiles::bookfile(d.folder(), QStringLiteral("master2")),
                                 datafiles::bookfile(d.folder(), QString::fromLatin1(name))))
                    throw std::runtime_error("no book file by hand");
            killkit::copydata(d.folder(), dir.path());
        }
        made = true;
    }
    return dir.path();
}

// ---------------------------------------------------------------- what a folder holds

QString datafile(const QString& folder, const QString& name) {
    return folder + QStringLiteral("/data/") + name;
}
QString bookpath(const QString& folder) {
    return datafiles::bookfile(folder, QStringLiteral("master"));
}

struct inspection {
    std::vector<std::int64_t> sig; // the counts the operation changes
    std::vector<std::string> problems;
    std::vector<std::string> leftovers; // files a later use has to clean
};

void integrity(db::connection& c, const QString& path, inspection& in) {
    db::statement s = c.query(QStringLiteral("PRAGMA integrity_check"));
    QStringList lines;
    while (s.next())
        lines << s.text(0);
    if (lines != QStringList{QStringLiteral("ok")})
        in.problems.push_back(path.toStdString() + ": " + lines.join(u'|').toStdString());
}

std::int64_t count(db::connection& c, const char* table, const char* code = nullptr) {
    const QString sql = QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table));
    return code ? c.scalar(sql + QStringLiteral(" WHERE code = ?"), QString::fromLatin1(code))
                : c.scalar(sql);
}

// The rows of the book the operation changes, and the pairing of generated entries with
// their ledger items (items "rule n" are the rules' own).
void inspectbook(const char* op, db::connection& b, inspection& in) {
    const std::string o = op;
    if (const std::string m = testkit::keptsumsmismatch(b); !m.empty())
        in.problems.push_back("kept totals: " + m);
    if (o == "post") {
        in.sig = {count(b, "myautode"), count(b, "nayegtable")};
        const char* pairs[] = {
            "SELECT count(*) FROM (SELECT iday, Item, suip, jichul, code, count(*) FROM myautode "
            "GROUP BY 1, 2, 3, 4, 5 EXCEPT SELECT iday, Item, suip, jichul, code, count(*) FROM nayegtable "
            "WHERE Item LIKE 'rule %' GROUP BY 1, 2, 3, 4, 5)",
            "SELECT count(*) FROM (SELECT iday, Item, suip, jichul, code, count(*) FROM nayegtable "
            "WHERE Item LIKE 'rule %' GROUP BY 1, 2, 3, 4, 5 EXCEPT SELECT iday, Item, suip, jichul, code, "
            "count(*) FROM myautode GROUP BY 1, 2, 3, 4, 5)",
            "SELECT count(*) FROM (SELECT janum, substr(iday, 1, 7), count(*) AS n FROM myautode "
            "GROUP BY 1, 2 HAVING n > 1)"};
        const char* what[] = {"generated entries without their ledger item",
                              "rule ledger items without their generated entry", "months generated twice"};
        for (int i = 0; i < 3; ++i)
            if (const auto n = b.scalar(QString::fromLatin1(pairs[i])))
                in.problems.push_back(std::to_string(n) + " " + what[i]);
    } else if (o == "move") {
        for (const char* t : {"nayegtable", "regtable", "myautoin", "myautode"}) {
            in.sig.push_back(count(b, t, "1a"));
            in.sig.push_back(count(b, t, "1b"));
            in.sig.push_back(count(b, t));
        }
    } else if (o == "delete") {
        for (const char* t : {"nayegtable", "codesub", "regtable", "myautoin", "myautode"}) {
            in.sig.push_back(count(b, t, "1a"));
            in.sig.push_back(count(b, t));
        }
    } else if (o == "init") {
        for (const char* t : {"nayegtable", "codekindtable", "codesub", "regtable", "myautoin", "myautode"})
            in.sig.push_back(count(b, t));
    }
}

// Book rows against book files: every row has its file, a whole book, or (cut off midway) the
// file under the name of a make or delete in progress, which the next sweep settles; a marked
// file is a leftover. A book file without a row is never the program's doing: only the ones put
// there by hand may stand, and they must stay untouched.
void inspectbooks(const QString& folder, const QString& key, db::connection& m, inspection& in) {
    in.sig = {count(m, "jangtable")};
    QStringList rows;
    db::statement s = m.query(QStringLiteral("SELECT FileName FROM jangtable"));
    while (s.next())
        rows << s.text(0);
    for (const QString& r : rows) {
        const QString f = datafiles::bookfile(folder, r);
        if (!QFileInfo::exists(f) && !QFileInfo::exists(f + QStringLiteral(".part")) &&
            !QFileInfo::exists(f + QStringLiteral(".deleted")))
            in.problems.push_back("row without its file: " + r.toStdString());
    }
    for (const char* name : byhand) {
        const QString f = datafiles::bookfile(folder, QString::fromLatin1(name));
        if (contents(f) != contents(datafiles::bookfile(pristine(), QString::fromLatin1(name))))
            in.problems.push_back(std::string("a book file put back by hand was swept or changed: ") + name);
    }
    const QDir data(folder + QStringLiteral("/data"));
    for (const QString& f : data.entryList(QDir::Files)) {
        if (f.endsWith(QLatin1String(".part")) || f.endsWith(QLatin1String(".deleted"))) {
            in.leftovers.push_back(f.toStdString());
            continue;
        }
        if (!f.startsWith(QLatin1String("Ktemp")) || !f.endsWith(QLatin1String(".mdb"))) continue;
        const QString name = f.mid(5, f.size() - 9);
        if (!datafiles::validbookname(name)) continue; // the template
        if (rows.contains(name, Qt::CaseInsensitive)) {
            db::connection c;
            try {
                c.open(data.filePath(f), key);
                integrity(c, data.filePath(f), in);
                if (const std::string mismatch = testkit::keptsumsmismatch(c); !mismatch.empty())
                    in.problems.push_back(f.toStdString() + ": kept totals: " + mismatch);
            } catch (const db::error& e) {
                in.problems.push_back(f.toStdString() + " does not open: " + e.what());
            }
        } else if (std::find(std::begin(byhand), std::end(byhand), name.toStdString()) == std::end(byhand)) {
            in.problems.push_back("book file without a row: " + f.toStdString());
        }
    }
}

inspection inspect(const char* op, const QString& folder) {
    inspection in;
    const QString key = config::readatstart(folder).values.value().databasepassword;
    const bool books = std::string(op) == "copy" || std::string(op) == "drop";
    const QString path = books ? datafile(folder, QStringLiteral("Kmaster.mdb")) : bookpath(folder);
    db::connection c;
    try {
        c.open(path, key); // rolls back what a kill left half done
        integrity(c, path, in);
        if (books)
            inspectbooks(folder, key, c, in);
        else
            inspectbook(op, c, in);
    } catch (const db::error& e) {
        in.problems.push_back(path.toStdString() + ": " + e.what());
    }
    return in;
}

// A kill landed inside the operation when it left a hot journal or a file of a half-done step.
bool midway(const QString& folder) {
    for (const QString& f : QDir(folder + QStringLiteral("/data")).entryList(QDir::Files))
        if (f.endsWith(QLatin1String("-journal")) || f.endsWith(QLatin1String(".part")) ||
            f.endsWith(QLatin1String(".deleted")))
            return true;
    return false;
}

// ---------------------------------------------------------------- the runs

struct tally {
    int before = 0, midway = 0, after = 0, leftovers = 0;
};

std::string describe(const inspection& in) {
    std::string s;
    for (const auto& p : in.problems)
        s += "\n  " + p;
    return s;
}

void killrun(const char* op) {
    const QString base = pristine();

    // One run to its end: the state before and after, and how long the operation takes.
    QTemporaryDir probe;
    killkit::copydata(base, probe.path());
    const inspection before = inspect(op, probe.path());
    ASSERT_TRUE(before.problems.empty()) << describe(before);
    const killkit::childrun full = killkit::runchild(op, probe.path());
    ASSERT_TRUE(full.done && full.exitcode == 0) << full.output;
    const inspection after = inspect(op, probe.path());
    ASSERT_TRUE(after.problems.empty()) << describe(after);
    ASSERT_TRUE(after.leftovers.empty());
    ASSERT_NE(before.sig, after.sig);
    const std::int64_t span = std::max<std::int64_t>(full.optime.count(), 1000);
    const bool books = std::string(op) == "copy" || std::string(op) == "drop";

    std::mutex lock;
    std::vector<std::string> failures;
    tally t;
    // The kills aim at the inside of the operation: lo is the longest delay seen to leave the
    // data as before, hi the shortest seen to leave it all done; each delay is drawn from that
    // window widened by a quarter (at least 0.3 ms) on either side.
    std::int64_t lo = 0, hi = span + span / 5;
    auto nextdelay = [&](std::mt19937& random) {
        const std::lock_guard<std::mutex> g(lock);
        const std::int64_t margin = std::max<std::int64_t>((hi - lo) / 4, 300);
        return std::uniform_int_distribution<std::int64_t>(std::max<std::int64_t>(lo - margin, 0),
                                                           hi + margin)(random);
    };
    auto worker = [&](int w) {
        std::mt19937 random(20240531u + 7919u * unsigned(w) + unsigned(op[0]));
        QTemporaryDir dir;
        for (int k = w; k < killsperop; k += workers) {
            std::string failure;
            tally mine;
            std::int64_t delay = 0;
            try {
                killkit::copydata(base, dir.path());
                delay = nextdelay(random);
                const killkit::childrun run = killkit::runchild(op, dir.path(), microseconds(delay));
                const bool inside = midway(dir.path());
                const inspection in = inspect(op, dir.path());
                if (!run.wentoff) failure = "the child did not start: " + run.output;
                if (!run.killed && run.exitcode != 0) failure += "\n  the child failed: " + run.output;
                if (!in.problems.empty()) failure += describe(in);
                if (in.sig != before.sig && in.sig != after.sig) failure += "\n  a half-done state";
                if (run.done && in.sig != after.sig) failure += "\n  done, yet not all there";
                if (inside || !in.leftovers.empty())
                    ++mine.midway;
                else if (in.sig == before.sig)
                    ++mine.before;
                else
                    ++mine.after;
                if (!in.leftovers.empty()) ++mine.leftovers;
                // The next add or copy of a book settles what an interrupted one left (the book
                // whole or gone), and works.
                if (books) {
                    const killkit::childrun next = killkit::runchild("copy", dir.path());
                    const inspection then = inspect(op, dir.path());
                    if (!next.done || next.exitcode != 0)
                        failure += "\n  the next copy failed: " + next.output;
                    if (!then.problems.empty()) failure += "\n  after the next copy:" + describe(then);
                    for (const auto& f : then.leftovers)
                        failure += "\n  left after the next copy: " + f;
                }
            } catch (const std::exception& e) {
                failure += std::string("\n  ") + e.what();
            }
            const std::lock_guard<std::mutex> g(lock);
            if (!failure.empty()) failures.push_back("kill " + std::to_string(k) + ":" + failure);
            if (mine.before && delay > lo && delay < hi) lo = delay;
            if (mine.after && delay < hi && delay > lo) hi = delay;
            t.before += mine.before;
            t.midway += mine.midway;
            t.after += mine.after;
            t.leftovers += mine.leftovers;
        }
    };
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back(worker, w);
    for (auto& th : threads)
        th.join();

    std::printf(
        "[ kills    ] %s: %d kills; the operation %lld us, the kills aimed at %lld..%lld us: %d before, "
        "%d midway (%d leaving files for the next use), %d after\n",
        op, killsperop, static_cast<long long>(span), static_cast<long long>(lo), static_cast<long long>(hi),
        t.before, t.midway, t.leftovers, t.after);
    ::testing::Test::RecordProperty("midway", t.midway);
    for (const auto& f : failures)
        ADD_FAILURE() << f;
    EXPECT_EQ(t.before + t.midway + t.after, killsperop);
}

} // namespace

TEST(killtest, post) {
    killrun("post");
}
TEST(killtest, move) {
    killrun("move");
}
TEST(killtest, delete) {
    killrun("delete");
}
TEST(killtest, init) {
    killrun("init");
}
TEST(killtest, copy) {
    killrun("copy");
}
TEST(killtest, drop) {
    killrun("drop");
}
