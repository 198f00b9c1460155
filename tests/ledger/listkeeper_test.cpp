#include "app/keptsums.h"
#include "ledger/entry.h"
#include "ledger/ledgerlist.h"
#include "ledger/listkeeper.h"
#include "ledger/mainoptions.h"
#include "platform/dbwait.h"
#include "support/datafolder.h"
#include "support/keptcheck.h"
#include "support/lockholder.h"
#include "support/otherprocess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <vector>

using namespace gildfern;
using news = ledger::listkeeper::news;

namespace {

struct listkeeperfixture : ::testing::Test {
    testkit::datafolder data;
    std::unique_ptr<testkit::shortbusy> quick;
    db::connection& book() { return md().jangbuconn; }
    const ledger::listkeeper::view shown{QDate(2000, 1, 1), true, ledger::pointpattern};

    void SetUp() override {
        data.openall();
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('1a', 'Food')");
        db::transaction t(book());
        for (int i = 0; i < 2500; ++i) // read a page at a time
            book().exec("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES (?, ?, ?, '1a')",
                        QDate(2000, 1, 1).addDays(i % 90), QStringLiteral("item %1").arg(i),
                        money::fromwhole(1 + i % 40));
        t.commit();
        // A poll that waited for a lock would take seconds.
        quick = std::make_unique<testkit::shortbusy>(3000);
        const QString path = book().path();
        book().close();
        book().open(path, data.key());
    }
    void fill(ledger::listkeeper& k, const ledger::listkeeper::view& v) {
        k.fill(book(), v, ledger::readtotals(book(), v.from).balance(), false);
    }
    void fill(ledger::listkeeper& k) { fill(k, shown); }
    // The first screen as the grid draws it.
    static QStringList screen(const ledger::listkeeper& k) {
        QStringList out;
        for (int r = 1; r <= 40; ++r)
            for (int c = 0; c < ledger::gridcols; ++c)
                out << k.list().text(r, c);
        return out;
    }
    // Every row the keeper lists is that of a fresh fill, as the grid shows it.
    void expectfreshrows(const ledger::listkeeper& k, const ledger::listkeeper::view& v) {
        ledger::listkeeper fresh;
        fill(fresh, v);
        const std::vector<ledger::row> rows = k.list().all(), freshrows = fresh.list().all();
        ASSERT_EQ(rows.size(), freshrows.size());
        for (std::size_t r = 0; r < rows.size(); ++r)
            ASSERT_EQ(ledger::celltexts(rows[r], int(r) + 1, shown.moneyformat),
                      ledger::celltexts(freshrows[r], int(r) + 1, shown.moneyformat))
                << "row " << r + 1;
    }
    void expectfreshrows(const ledger::listkeeper& k) { expectfreshrows(k, shown); }
    QStringList freshscreen() {
        ledger::listkeeper k;
        fill(k);
        return screen(k);
    }
    bool writeoutside(const char* sql) {
        return testkit::writeinotherprocess(book().path(), data.key(), sql);
    }
    std::shared_ptr<testkit::lockholder> lock(testkit::lockholder::kind how) {
        return std::make_shared<testkit::lockholder>(book().path(), data.key(), how);
    }
    // The step a keeper posts from its read beside the list, run when the test takes it. A keeper
    // reads one write at a time and posts once per read, so one slot handed over by a flag will do.
    struct posted {
        std::function<void()> step; // set by the read's thread before `ready`
        std::atomic<bool> ready{false};
        int ran = 0; // the steps run
        // Runs the step posted, waiting up to `ms` for it; false when none came.
        bool run(int ms = 10000) {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < ms) {
                if (ready.load(std::memory_order_acquire)) {
                    const std::function<void()> now = std::move(step);
                    step = nullptr;
                    ready.store(false, std::memory_order_release);
                    now();
                    ++ran;
                    return true;
                }
                QThread::msleep(2);
            }
            return false;
        }
    };
    // Every write followed by a read beside the list. The slot is held by the keeper's post as
    // well, which a read's thread may call until the keeper has joined it.
    std::shared_ptr<posted> readaside(ledger::listkeeper& k) {
        auto p = std::make_shared<posted>();
        k.asidefrom = 0;
        k.readaside(
            [this] {
                return db::opening{book().path(), data.key()};
            },
            [p](std::function<void()> step) {
                p->step = std::move(step);
                p->ready.store(true, std::memory_order_release);
            });
        return p;
    }
    // A fill the user asked for, taken as the window takes it once it is in, its widths found
    // after it on their thread.
    void takeasked(ledger::listkeeper& k, const ledger::listkeeper::view& v, posted& p) {
        ASSERT_TRUE(p.run());
        ASSERT_TRUE(refreshed(k, v, p));
        ASSERT_EQ(k.listed(), v);
        if (!k.widthspending()) return;
        std::vector<std::function<void()>> held;
        bool fitted = false;
        k.startwidths(
            db::opening{book().path(), data.key()},
            [&](std::function<void()> step) { held.push_back(std::move(step)); },
            [&](bool f) { fitted = f; });
        k.waitwidths();
        ASSERT_EQ(held.size(), 1u);
        held.front()();
        EXPECT_TRUE(fitted);
    }
    // A refresh as the window makes it: a read beside the list is awaited and taken.
    bool refreshed(ledger::listkeeper& k, const ledger::listkeeper::view& v, posted& p) {
        const auto others = [&] { return ledger::readtotals(book(), v.from).balance(); };
        for (int reads = 0; reads < 5; ++reads) {
            if (!k.refresh(book(), v, others, false)) return false;
            if (!k.following()) return true;
            if (!p.run()) return false;
        }
        return false;
    }
};

} // namespace

// What decides that the list is stale: a write by anyone, another view, another connection; a
// lock is neither stale nor current but busy. No poll waits for a lock.
TEST_F(listkeeperfixture, staleness) {
    using view = ledger::listkeeper::view;
    const struct {
        const char* name;
        std::function<std::shared_ptr<void>(listkeeperfixture&, ledger::listkeeper&)> act;
        std::function<view(view)> asked; // the view the window shows
        news found;
        bool rowsstay; // the rows drawn before stay drawn
    } cases[] = {
        {"nothing written", [](auto&, auto&) { return nullptr; }, {}, news::none, true},
        {"written through its connection",
         [](listkeeperfixture& f, auto&) {
             f.book().exec(
                 "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-02-01', 'x', 1, '0a')");
             return nullptr;
         },
         {},
         news::refill,
         false},
        {"written by another process",
         [](listkeeperfixture& f, auto&) {
             EXPECT_TRUE(f.writeoutside("INSERT INTO nayegtable (iday, Item, suip, code) "
                                        "VALUES ('2000-02-01', 'x', 1, '0a');"));
             return nullptr;
         },
         {},
         news::refill,
         true},
        {"locked by another program",
         [](listkeeperfixture& f, auto&) { return f.lock(testkit::lockholder::kind::all); },
         {},
         news::busy,
         true},
        {"written, then locked by another program",
         [](listkeeperfixture& f, auto&) {
             EXPECT_TRUE(f.writeoutside("DELETE FROM nayegtable WHERE idx = 3;"));
             return f.lock(testkit::lockholder::kind::all);
         },
         {},
         news::busy,
         true},
        {"held for a write that is not yet committed",
         [](listkeeperfixture& f, auto&) { return f.lock(testkit::lockholder::kind::writers); },
         {},
         news::none,
         true},
        {"shown from another date", [](auto&, auto&) { return nullptr; },
         [](view v) {
             v.from = v.from.addDays(1);
             return v;
         },
         news::refill, true},
        {"shown in the other order", [](auto&, auto&) { return nullptr; },
         [](view v) {
             v.newestfirst = !v.newestfirst;
             return v;
         },
         news::refill, true},
        {"shown with another pattern", [](auto&, auto&) { return nullptr; },
         [](view v) {
             v.moneyformat = ledger::wholepattern;
             return v;
         },
         news::refill, true},
        {"its connection opened again",
         [](listkeeperfixture& f, auto&) {
             const QString path = f.book().path();
             f.book().close();
             f.book().open(path, f.data.key());
             return nullptr;
         },
         {},
         news::refill,
         false},
        {"no book open",
         [](listkeeperfixture& f, auto&) {
             f.book().close();
             return nullptr;
         },
         {},
         news::none,
         false},
        {"nothing listed",
         [](auto&, ledger::listkeeper& k) {
             k.clear();
             return nullptr;
         },
         {},
         news::refill,
         false},
    };
    const QString path = book().path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!book().isopen()) book().open(path, data.key());
        ledger::listkeeper k;
        fill(k);
        const QStringList drawn = screen(k);
        ASSERT_EQ(k.poll(book(), shown), news::none);
        const std::shared_ptr<void> held = c.act(*this, k);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(k.poll(book(), c.asked ? c.asked(shown) : shown), c.found);
        EXPECT_LT(t.elapsed(), 1000);
        EXPECT_EQ(k.busy(), c.found == news::busy);
        if (c.rowsstay) {
            EXPECT_EQ(screen(k), drawn);
        }
    }
}

// A check the user did not ask for keeps the last rows while another program holds the book
// locked, owes the refill, and does it at the first poll after the lock went.
TEST_F(listkeeperfixture, refreshafterthelock) {
    ledger::listkeeper k;
    fill(k);
    const QStringList drawn = screen(k);
    const auto others = [&] { return ledger::readtotals(book(), shown.from).balance(); };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(writeoutside("INSERT INTO nayegtable (iday, Item, suip, code) "
                                 "VALUES ('2000-04-01', 'outside', 70000, '0a');"));
        {
            const auto held = lock(testkit::lockholder::kind::all);
            QElapsedTimer t;
            t.start();
            EXPECT_EQ(k.poll(book(), shown), news::busy);
            EXPECT_FALSE(k.refresh(book(), shown, others));
            EXPECT_LT(t.elapsed(), 1000);
            EXPECT_TRUE(k.busy());
            if (round == 0) {
                EXPECT_EQ(screen(k), drawn);
            }
        }
        EXPECT_EQ(k.poll(book(), shown), news::refill);
        EXPECT_TRUE(k.refresh(book(), shown, others));
        EXPECT_FALSE(k.busy());
        EXPECT_EQ(screen(k), freshscreen());
        EXPECT_EQ(k.poll(book(), shown), news::none);
    }
    EXPECT_EQ(k.list().size(), 2503u);
}

// A refresh that fails leaves the list it had and owes the refill even when nothing else is
// written afterwards.
TEST_F(listkeeperfixture, owedrefill) {
    ledger::listkeeper k;
    fill(k);
    ASSERT_TRUE(writeoutside("DELETE FROM nayegtable WHERE idx = 7;"));
    {
        const auto held = lock(testkit::lockholder::kind::all);
        EXPECT_FALSE(k.refresh(book(), shown, [] { return moneysum(); }));
    }
    EXPECT_EQ(k.poll(book(), shown), news::refill);
}

// The window's own save, taken in place, leaves the list current; a save the list did not take
// leaves it stale, and the list follows the book: its book written by another process before the
// save, or after the save's commit but before the list took the entry (a steady writer's commit
// can land in between; a change that moves no day's count is caught by no read of the days).
TEST_F(listkeeperfixture, savedinplace) {
    enum class outside { none, beforethesave, afterthesave };
    for (const outside when : {outside::none, outside::beforethesave, outside::afterthesave}) {
        SCOPED_TRACE(int(when));
        ledger::listkeeper k;
        fill(k);
        (void)screen(k); // its first page, the newest items, held through the save
        const std::int64_t newest = book().scalar("SELECT max(idx) FROM nayegtable");
        if (when == outside::beforethesave) {
            ASSERT_TRUE(writeoutside("DELETE FROM nayegtable WHERE idx = 9;"));
        }
        const ledger::bookstamp before = ledger::stampof(book());
        book().exec(
            "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-06-01', 'saved', 5, '0a')");
        const std::int64_t key = book().scalar("SELECT max(idx) FROM nayegtable");
        const std::optional<ledger::row> entry = ledger::readentry(book(), key);
        ASSERT_TRUE(entry);
        if (when == outside::afterthesave) {
            ASSERT_TRUE(
                writeoutside(QStringLiteral("UPDATE nayegtable SET Item = 'changed outside' WHERE idx = %1;")
                                 .arg(newest)
                                 .toUtf8()
                                 .constData()));
        }
        const auto balance = [&] { return ledger::readtotals(book(), shown.from).balance(); };
        const bool taken = k.saved(book(), before, shown, *entry, balance());
        EXPECT_EQ(taken, when == outside::none);
        if (!taken) {
            EXPECT_EQ(k.poll(book(), shown), news::refill);
            ASSERT_TRUE(k.refresh(book(), shown, balance));
        }
        EXPECT_EQ(k.poll(book(), shown), news::none);
        EXPECT_EQ(screen(k), freshscreen());
        expectfreshrows(k);
    }
}

// The start date moved in place: another writer's commit is in the list, or leaves it stale so
// that it follows, whichever of the move's statements it lands before. The commit, on a connection
// of its own, is made from a trace of the list's connection at the start of its n-th statement; it adds an
// item to a listed day, which the list's count of that day must take (the rows held are read again after a
// move).
TEST_F(listkeeperfixture, movedwhileanotherprogramwrites) {
    const ledger::listkeeper::view later{QDate(2000, 2, 1), shown.newestfirst, shown.moneyformat};
    db::connection other;
    other.open(book().path(), data.key());
    struct tracer {
        int at = 0, seen = 0;
        std::function<bool()> write;
        bool landed = false; // else held off by the move's read, and made after it
        static int onstatement(unsigned, void* self, void*, void*) {
            auto* t = static_cast<tracer*>(self);
            if (++t->seen == t->at && !t->landed) t->landed = t->write();
            return 0;
        }
    };
    int moved = 0;
    for (int at = 1;; ++at) {
        SCOPED_TRACE(at);
        ledger::listkeeper k;
        fill(k);
        (void)screen(k); // its first page held through the move
        const QString sql = QStringLiteral("INSERT INTO nayegtable (iday, Item, jichul, code) "
                                           "VALUES ('2000-03-01', 'written outside %1', 3, '1a')")
                                .arg(at);
        tracer t;
        t.at = at;
        t.write = [&] {
            try {
                const db::nowait atonce(other);
                db::transaction w(other);
                other.exec(sql);
                w.commit();
                return true;
            } catch (...) {
                return false;
            }
        };
        const moneysum movedbalance = ledger::readtotals(book(), later.from).balance();
        sqlite3_trace_v2(book().handle(), SQLITE_TRACE_STMT, &tracer::onstatement, &t);
        const bool taken = k.movedto(book(), later, movedbalance);
        sqlite3_trace_v2(book().handle(), 0, nullptr, nullptr);
        const bool reached = t.seen >= at;
        moved += taken ? 1 : 0;
        if (!taken) fill(k, later);
        if (!t.landed) other.exec(sql);
        const auto balance = [&] { return ledger::readtotals(book(), later.from).balance(); };
        if (k.poll(book(), later) != news::none) {
            ASSERT_TRUE(k.refresh(book(), later, balance));
        }
        EXPECT_EQ(k.poll(book(), later), news::none);
        expectfreshrows(k, later);
        if (!reached || HasFailure()) break;
    }
    EXPECT_GT(moved, 0); // the move was made in place, not only refused
}

// A save the list cannot simply add (dated before its newest day, or made after another
// program's write) is followed in place as the window follows it (saved, else refresh): the
// written days are read again and the list is that of a fresh fill, not filled anew.
TEST_F(listkeeperfixture, savedbeforethenewestday) {
    const struct {
        const char* name;
        const char* outside; // another program's write before the save, or none
        const char* day;
        bool added; // taken by saved() itself
    } saves[] = {
        {"on the newest day", nullptr, "2000-03-30", true},
        {"before the newest day", nullptr, "2000-02-01", false},
        {"on a day of its own before the newest", nullptr, "2000-01-15", false},
        {"after another program's write", "DELETE FROM nayegtable WHERE idx = 9;", "2000-03-30", false},
    };
    for (const auto& c : saves) {
        SCOPED_TRACE(c.name);
        ledger::listkeeper k;
        fill(k);
        (void)screen(k); // its first page held through the change
        const std::uint64_t filled = k.list().job().fill;
        if (c.outside) {
            ASSERT_TRUE(writeoutside(c.outside));
        }
        const ledger::bookstamp before = ledger::stampof(book());
        book().exec("INSERT INTO nayegtable (iday, Item, suip, code) VALUES (?, 'saved', 5, '0a')",
                    QString::fromLatin1(c.day));
        const std::int64_t key = book().scalar("SELECT max(idx) FROM nayegtable");
        const auto balance = [&] { return ledger::readtotals(book(), shown.from).balance(); };
        const bool added = k.saved(book(), before, shown, *ledger::readentry(book(), key), balance());
        EXPECT_EQ(added, c.added);
        if (!added) {
            ASSERT_TRUE(k.refresh(book(), shown, balance));
        }
        EXPECT_EQ(k.list().job().fill, filled); // in place
        EXPECT_EQ(k.poll(book(), shown), news::none);
        ASSERT_EQ(k.list().check(), QString());
        EXPECT_EQ(screen(k), freshscreen());
        ledger::listkeeper fresh;
        fill(fresh);
        ASSERT_EQ(k.list().size(), fresh.list().size());
        for (std::size_t r = 0; r < k.list().size(); ++r)
            ASSERT_EQ(ledger::celltexts(k.list()[r], int(r) + 1, shown.moneyformat),
                      ledger::celltexts(fresh.list()[r], int(r) + 1, shown.moneyformat))
                << "row " << r + 1;
    }
}

// A delete acts on the entry as the user chose it: exactly its key, and only while it is as it
// was listed.
TEST_F(listkeeperfixture, deleteasseen) {
    const struct {
        const char* name;
        const char* meanwhile; // another process's script between the choice and the delete
        ledger::asseen found;
    } cases[] = {
        {"unchanged", nullptr, ledger::asseen::same},
        {"another entry added",
         "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-05-01', 'new', 1, '0a');",
         ledger::asseen::same},
        {"another entry deleted", "DELETE FROM nayegtable WHERE idx = 1;", ledger::asseen::same},
        {"its item changed", "UPDATE nayegtable SET Item = 'other' WHERE idx = 100;",
         ledger::asseen::changed},
        {"its amount changed", "UPDATE nayegtable SET jichul = 999 WHERE idx = 100;",
         ledger::asseen::changed},
        {"deleted", "DELETE FROM nayegtable WHERE idx = 100;", ledger::asseen::gone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ledger::row> seen = ledger::readentry(book(), 100);
        ASSERT_TRUE(seen);
        if (c.meanwhile) {
            ASSERT_TRUE(writeoutside(c.meanwhile));
        }
        const std::int64_t between = book().scalar("SELECT count(*) FROM nayegtable");
        EXPECT_EQ(ledger::deleteasseen(book(), *seen), c.found);
        EXPECT_EQ(book().scalar("SELECT count(*) FROM nayegtable"),
                  c.found == ledger::asseen::same ? between - 1 : between);
        if (c.found == ledger::asseen::same) {
            EXPECT_FALSE(ledger::readentry(book(), 100));
        }
        // The next case chooses the entry 100 again.
        book().exec("DELETE FROM nayegtable WHERE idx = 100");
        book().exec("INSERT INTO nayegtable (idx, iday, Item, jichul, code) VALUES (100, '2000-01-10', 'item "
                    "99', 20, '1a')");
    }
}

// Printing and export copy the rows the list shows: never those of a book written since the list
// was read, which is filled again first.
TEST_F(listkeeperfixture, shownrows) {
    const auto keys = [](const std::vector<ledger::row>& rows) {
        std::vector<std::int64_t> out;
        for (const ledger::row& r : rows)
            out.push_back(r.idx);
        return out;
    };
    const auto fresh = [&] {
        return keys(ledger::readrows(book(), shown.from, ledger::readtotals(book(), shown.from).balance(),
                                     shown.newestfirst));
    };
    ledger::listkeeper k;
    fill(k);
    const auto same = k.shownrows(book());
    ASSERT_TRUE(same);
    EXPECT_EQ(keys(*same), fresh());
    EXPECT_EQ(same->front().balance, ledger::readtotals(book(), shown.from).balance());

    for (const char* outside :
         {"DELETE FROM nayegtable WHERE idx = 40;",
          "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-07-01', 'new', 3, '0a');"}) {
        SCOPED_TRACE(outside);
        ASSERT_TRUE(writeoutside(outside));
        EXPECT_FALSE(k.shownrows(book()));
        ASSERT_TRUE(
            k.refresh(book(), shown, [&] { return ledger::readtotals(book(), shown.from).balance(); }));
        const auto now = k.shownrows(book());
        ASSERT_TRUE(now);
        EXPECT_EQ(keys(*now), fresh());
    }
}

// Another program's writes followed by a refresh: an insert, change or delete at any date is taken
// in place (the same fill: no pass over the rows listed before), a renamed sub list is filled
// again; either way every row, its order, balance and band, and the texts its columns fit are
// those of a fresh fill. Newest and oldest first.
TEST_F(listkeeperfixture, anotherprogramswrites) {
    const struct {
        const char* name;
        const char* sql;
        bool inplace;
    } writes[] = {
        {"one entry on the newest day",
         "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('%1-03-30', 'a', 5, '0a');", true},
        {"entries on later days, one very long",
         "INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('%1-05-01', 'b', 7, '1a');"
         "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('%1-04-02', "
         "'a much longer item than every other one', 123456789, '0a');",
         true},
        {"a write of another table", "INSERT INTO codekindtable (codekind) VALUES ('9');", true},
        {"an entry before the newest day",
         "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('%1-02-01', 'c', 1, '0a');", true},
        {"an entry on a day of its own before the newest, longer than every other",
         "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('%1-04-15', "
         "'an item longer than every other one listed', 987654321, '0a');",
         true},
        {"an item changed", "UPDATE nayegtable SET Item = 'changed' WHERE idx = 100;", true},
        {"an old item's amount and day changed",
         "UPDATE nayegtable SET jichul = 4321, iday = '%1-01-20' WHERE idx = 7;", true},
        {"an item deleted", "DELETE FROM nayegtable WHERE idx = 200;", true},
        {"the longest item, the only one of its day, deleted", // added above
         "DELETE FROM nayegtable WHERE Item = 'an item longer than every other one listed';", true},
        {"an item replaced",
         "REPLACE INTO nayegtable (idx, iday, Item, suip, code) VALUES (300, '%1-02-10', "
         "'replaced', 77, '0a');",
         true},
        {"items deleted on the first day listed",
         "DELETE FROM nayegtable WHERE idx IN (SELECT idx FROM nayegtable WHERE iday = '2000-01-01' "
         "ORDER BY idx LIMIT 3);",
         true},
        {"a sub list renamed", "UPDATE codesub SET CodeName = CodeName || 's' WHERE code = '1a';", false},
        {"an entry under a key freed before", // idx 200 was deleted above
         "INSERT INTO nayegtable (idx, iday, Item, suip) VALUES (200, '%1-05-09', 'back', 1);", true},
        {"an entry before the first listed day",
         "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('1999-12-31', 'earlier', 50, '0a');", true},
        {"thousands of entries at spread days in one transaction, some on days of their own",
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 3000) "
         "INSERT INTO nayegtable (iday, Item, suip, jichul, code) SELECT date('%1-01-01', '+' || "
         "(i * 7 % 200) || ' days'), 'bulk ' || (i * 7919 % 10007), CASE WHEN i % 4 = 0 THEN i * 1000 END, "
         "CASE WHEN i % 4 THEN i * 37 END, CASE WHEN i % 3 THEN '1a' ELSE '0a' END FROM n;",
         true},
        {"thousands of entries deleted in one statement, whole days among them",
         "DELETE FROM nayegtable WHERE idx % 3 = 0 OR iday = '%1-02-03';", true},
    };
    const auto fits = [](const ledger::listing& l) {
        QStringList out;
        for (int c = 0; c < ledger::gridcols; ++c) {
            std::vector<cellsource::sampled> v;
            l.longest(c, v);
            for (const auto& x : v)
                out << QStringLiteral("%1:%2=%3").arg(c).arg(x.row).arg(x.text);
        }
        return out;
    };
    // Each order, with the writes followed here and read beside the list. The thread sanitizer
    // cannot follow another program's start (a fork) from a process with threads: the reads
    // beside the list are left to the other builds.
#if defined(__SANITIZE_THREAD__)
    for (const int round : {0, 1}) {
#else
    for (const int round : {0, 1, 2}) {
#endif
        const bool newestfirst = round != 1, besides = round == 2;
        ledger::listkeeper::view v = shown;
        v.newestfirst = newestfirst;
        ledger::listkeeper k;
        const std::shared_ptr<posted> steps = besides ? readaside(k) : std::make_shared<posted>();
        k.setbandcolour(0x102030);
        k.fill(book(), v, ledger::readtotals(book(), v.from).balance(), false);
        for (const auto& w : writes) {
            SCOPED_TRACE(std::string(w.name) + (newestfirst ? ", newest first" : ", oldest first") +
                         (besides ? ", read beside" : ""));
            const std::uint64_t fill = k.list().job().fill;
            // The rows drawn before the write: the pages the list holds (the last of them read)
            // are moved by the change, not read again.
            for (std::size_t r = 0; r < k.list().size(); ++r)
                (void)k.list()[r];
            // Each round a year later: its first entries are on later days than the last round's.
            ASSERT_TRUE(writeoutside(qPrintable(QString::fromLatin1(w.sql).arg(2000 + round))));
            EXPECT_EQ(k.poll(book(), v), news::refill);
            ASSERT_TRUE(refreshed(k, v, *steps));
            EXPECT_EQ(k.list().job().fill == fill, w.inplace);
            EXPECT_EQ(k.poll(book(), v), news::none);
            ASSERT_EQ(k.list().check(), QString());
            ledger::listkeeper fresh;
            fresh.setbandcolour(0x102030);
            fresh.fill(book(), v, ledger::readtotals(book(), v.from).balance(), false);
            ASSERT_EQ(k.list().size(), fresh.list().size());
            EXPECT_EQ(screen(k), screen(fresh));
            // Every row, its order, balance and band.
            const std::vector<ledger::row> rows = k.list().all(), freshrows = fresh.list().all();
            ASSERT_EQ(rows.size(), freshrows.size());
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const int g = int(r) + 1;
                ASSERT_EQ(ledger::celltexts(rows[r], g, v.moneyformat),
                          ledger::celltexts(freshrows[r], g, v.moneyformat))
                    << "row " << g;
                ASSERT_EQ(k.list().backcolor(g, ledger::coldate), fresh.list().backcolor(g, ledger::coldate));
            }
            // As drawn, from the far end back: the pages held through the change first (the
            // last read before it), then those read anew.
            for (std::size_t r = rows.size(); r-- > 0;) {
                const int g = int(r) + 1;
                const ledger::row drawn = k.list()[r];
                ASSERT_EQ(drawn.idx, freshrows[r].idx) << "row " << g;
                ASSERT_EQ(ledger::celltexts(drawn, g, v.moneyformat),
                          ledger::celltexts(freshrows[r], g, v.moneyformat))
                    << "row " << g << " as drawn";
                ASSERT_EQ(drawn.band, freshrows[r].band) << "row " << g;
            }
            EXPECT_EQ(fits(k.list()), fits(fresh.list()));
        }
        // Every write of an entry was read beside the list.
        if (besides) {
            EXPECT_GE(steps->ran, 14);
        }
    }
}

// An entry longer than what the list keeps of each entry (a text of more than 65,535 characters)
// leaves the list without marks, a state of its own: each write fills the list again, whatever it
// is, and the list is that of a fresh fill; once the entry is gone the list follows writes in place
// again.
TEST_F(listkeeperfixture, overlongentry) {
    const QString overlong(70000, u'x');
    using marking = ledger::listindex::marking;
    const auto balance = [&] { return ledger::readtotals(book(), shown.from).balance(); };
    ledger::listkeeper k;
    fill(k);
    ASSERT_EQ(k.list().marking(), marking::marked);
    const struct {
        QString sql;
        marking after;
        bool inplace;
    } writes[] = {
        {QStringLiteral(
             "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-02-01', '%1', 5, '0a');")
             .arg(overlong),
         marking::overlong, false},
        {QStringLiteral(
             "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-01-05', 'short', 5, '0a');"),
         marking::overlong, false},
        {QStringLiteral("DELETE FROM nayegtable WHERE length(Item) > 65535;"), marking::marked, false},
        {QStringLiteral("UPDATE nayegtable SET Item = 'again' WHERE idx = 10;"), marking::marked, true},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.sql.left(80).toStdString());
        const std::uint64_t before = k.list().job().fill;
        ASSERT_TRUE(writeoutside(qPrintable(w.sql)));
        ASSERT_TRUE(k.refresh(book(), shown, balance, false));
        EXPECT_EQ(k.list().marking(), w.after);
        EXPECT_EQ(k.list().job().fill == before, w.inplace);
        ASSERT_EQ(k.list().check(), QString());
        EXPECT_EQ(k.poll(book(), shown), news::none);
        ledger::listkeeper fresh;
        fill(fresh);
        EXPECT_EQ(screen(k), screen(fresh));
        for (int c = 0; c < ledger::gridcols; ++c) {
            std::vector<cellsource::sampled> a, b;
            k.list().longest(c, a);
            fresh.list().longest(c, b);
            ASSERT_EQ(a.size(), b.size()) << "column " << c;
            for (std::size_t i = 0; i < a.size(); ++i)
                EXPECT_TRUE(a[i].row == b[i].row && a[i].text == b[i].text) << "column " << c;
        }
    }
}

// A read beside the list that the book moved on from before it was taken is read again beside the
// list, however often the book moves on: the list's own thread never reads the write. Once the
// book stays the list takes it and is that of a fresh fill. A copy the user asks for does not wait
// for a read under way.
TEST_F(listkeeperfixture, writtenagainbeforethereadwastaken) {
    ledger::listkeeper k;
    const std::shared_ptr<posted> steps = readaside(k);
    fill(k);
    const auto others = [&] { return ledger::readtotals(book(), shown.from).balance(); };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(writeoutside(qPrintable(
            QStringLiteral("UPDATE nayegtable SET Item = 'again %1', jichul = %2 WHERE idx % 7 = %3;")
                .arg(i)
                .arg(100 + i)
                .arg(i))));
        ASSERT_TRUE(k.refresh(book(), shown, others, false));
        EXPECT_TRUE(k.following()); // read beside the list again, not here
        ASSERT_TRUE(steps->run());
        EXPECT_EQ(k.poll(book(), shown), news::refill);
    }
    ASSERT_TRUE(refreshed(k, shown, *steps));
    EXPECT_EQ(k.poll(book(), shown), news::none);
    ASSERT_EQ(k.list().check(), QString());
    EXPECT_EQ(screen(k), freshscreen());

    // The next read beside the list goes again; a copy's poll drops it and follows here.
    ASSERT_TRUE(writeoutside("UPDATE nayegtable SET Item = 'copied' WHERE idx % 5 = 0;"));
    ASSERT_TRUE(k.refresh(book(), shown, others, false));
    EXPECT_TRUE(k.following());
    EXPECT_EQ(k.poll(book(), shown), news::none);
    EXPECT_EQ(k.poll(book(), shown, false), news::refill);
    ASSERT_TRUE(k.refresh(book(), shown, others, false));
    EXPECT_FALSE(k.following());
    EXPECT_EQ(k.poll(book(), shown, false), news::none);
    EXPECT_TRUE(k.shownrows(book()).has_value());
    ASSERT_EQ(k.list().check(), QString());
    EXPECT_EQ(screen(k), freshscreen());
    // The dropped read's step, had it come, takes nothing.
    steps->run(200);
    EXPECT_EQ(k.poll(book(), shown), news::none);
}

// Bulk changes of another program while a second one writes an entry every few milliseconds, as a
// sync does: every bulk is read beside the list, never on its own thread, and once the writers
// stop the list takes the book and is that of a fresh fill.
TEST_F(listkeeperfixture, abulkfollowedunderasteadywriter) {
    ledger::listkeeper k;
    const std::shared_ptr<posted> steps = readaside(k);
    fill(k);
    const auto others = [&] { return ledger::readtotals(book(), shown.from).balance(); };
    const std::uint64_t filled = k.list().job().fill;
    {
        testkit::steadywriter single(book().path(), data.key(),
                                     "INSERT INTO nayegtable (iday, Item, suip, code) "
                                     "VALUES ('2000-03-30', 'single %1', 5, '0a');",
                                     20);
        for (int bulk = 0; bulk < 4; ++bulk) {
            SCOPED_TRACE(bulk);
            ASSERT_TRUE(writeoutside(
                qPrintable(QStringLiteral("UPDATE nayegtable SET jichul = jichul + %1 WHERE idx % 9 = %1;")
                               .arg(bulk + 1))));
            for (int round = 0; round < 3; ++round) {
                // The single writer's lock met: the list stays as it was, to follow once it goes.
                if (!k.refresh(book(), shown, others, false)) {
                    EXPECT_TRUE(k.busy());
                    continue;
                }
                if (!k.following()) continue; // taken: the book stayed between the read and the take
                ASSERT_TRUE(steps->run());
            }
        }
        ASSERT_GT(single.stop(), 0);
    }
    ASSERT_TRUE(refreshed(k, shown, *steps));
    EXPECT_EQ(k.poll(book(), shown), news::none);
    EXPECT_EQ(k.list().job().fill, filled); // never filled anew
    ASSERT_EQ(k.list().check(), QString());
    expectfreshrows(k);
}

// The window's own delete is followed in place, as any write of a day (the same fill, its widths
// kept), and the list is then that of a fresh fill.
TEST_F(listkeeperfixture, adeletefollowedinplace) {
    ledger::listkeeper k;
    fill(k);
    const auto others = [&] { return ledger::readtotals(book(), shown.from).balance(); };
    const std::uint64_t filled = k.list().job().fill;
    for (const int at : {1, 1200, 2400}) {
        SCOPED_TRACE(at);
        const ledger::row seen = k.chosen(at);
        ASSERT_NE(seen.idx, 0);
        ASSERT_EQ(ledger::deleteasseen(book(), seen), ledger::asseen::same);
        EXPECT_EQ(k.poll(book(), shown), news::refill);
        ASSERT_TRUE(k.refresh(book(), shown, others));
        EXPECT_EQ(k.list().job().fill, filled);
        EXPECT_FALSE(k.widthspending());
        ASSERT_EQ(k.list().check(), QString());
        EXPECT_EQ(k.poll(book(), shown), news::none);
        EXPECT_EQ(screen(k), freshscreen());
    }
}

// As a restore by another program: the book's file replaced under its name by a copy that took as
// many writes, other ones. The window's connection reads the file it opened; a read beside the
// list opens the name anew and finds the other file: nothing of it is taken, and the list is
// filled anew from the window's file.
TEST_F(listkeeperfixture, thebooksfilereplacedbyacopy) {
    ledger::listkeeper k;
    const std::shared_ptr<posted> steps = readaside(k);
    fill(k);
    const QString path = book().path(), copy = path + QStringLiteral(".copy");
    ASSERT_TRUE(QFile::copy(path, copy));
    ASSERT_TRUE(writeoutside("UPDATE nayegtable SET jichul = jichul + 1 WHERE idx % 3 = 0;"));
    ASSERT_TRUE(testkit::writeinotherprocess(
        copy, data.key(), "UPDATE nayegtable SET jichul = jichul + 5000 WHERE idx % 3 = 0;"));
    ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()), 0);
    ASSERT_TRUE(refreshed(k, shown, *steps));
    EXPECT_EQ(k.poll(book(), shown), news::none);
    ASSERT_EQ(k.list().check(), QString());
    EXPECT_EQ(screen(k), freshscreen());
    EXPECT_EQ(k.list()[0].balance, ledger::readtotals(book(), shown.from).balance());
}

// A read is taken only when the list's connection finds the book as the read did, and of the
// same file; a change made by keys only when each written day holds what the book counts. Each
// check refuses the read it is there for, the list as it was.
TEST_F(listkeeperfixture, areadnotasthebookisnottaken) {
    const QString copy = book().path() + QStringLiteral(".other");
    ASSERT_TRUE(QFile::copy(book().path(), copy));
    const struct {
        const char* name;
        std::function<void(ledger::listing::followread&)> alter;
        bool onthecopy; // read on a connection to a copy of the file, as it is
        bool samefile, sameasread, taken;
    } cases[] = {
        {"as read", nullptr, false, true, true, true},
        {"an earlier latest write", [](auto& r) { r.last -= 1; }, false, true, false, false},
        {"another count of changes", [](auto& r) { *r.rewrites += 1; }, false, true, false, false},
        {"of another file", nullptr, true, false, true, true},
        {"a day counted one more by the book", [](auto& r) { r.counts.front() += 1; }, false, true, true,
         false},
        {"a day's count missing", [](auto& r) { r.counts.pop_back(); }, false, true, true, false},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ledger::listing l;
        l.pagedfrom = 0;
        l.bykeysfrom = 0; // every change made by keys
        l.moneyformat = shown.moneyformat;
        l.fill(book(), shown.from, ledger::readtotals(book(), shown.from).balance(), true);
        ASSERT_EQ(l.marking(), ledger::listindex::marking::marked);
        const QString write =
            QStringLiteral("UPDATE nayegtable SET jichul = jichul + 1 WHERE idx % 11 = %1;").arg(++round);
        ASSERT_TRUE(writeoutside(qPrintable(write)));
        ASSERT_TRUE(testkit::writeinotherprocess(copy, data.key(), write));
        bool current = false;
        const std::optional<ledger::listing::followbasis> b = l.basis(book(), current, true);
        ASSERT_TRUE(b);
        std::optional<ledger::listing::followread> r;
        if (c.onthecopy) {
            db::connection other;
            other.open(copy, data.key());
            r = ledger::listing::readfollow(other, *b);
        } else {
            r = ledger::listing::readfollow(book(), *b);
        }
        ASSERT_TRUE(r);
        ASSERT_TRUE(r->bykeys);
        if (c.alter) c.alter(*r);
        EXPECT_EQ(ledger::listing::samefile(book(), *r), c.samefile);
        EXPECT_EQ(l.sameasread(book(), *r), c.sameasread);
        if (!c.samefile || !c.sameasread) continue;
        EXPECT_EQ(l.takefollow(book(), std::move(*r), ledger::readtotals(book(), shown.from).balance()),
                  c.taken);
        if (c.taken) {
            EXPECT_EQ(l.check(), QString());
        } else {
            EXPECT_FALSE(l.asof(ledger::stampof(book())));
        }
    }
    QFile::remove(copy);
}

// Another program's write costs what it wrote, wherever it falls: the refresh that takes it in
// place reads the written days, and walks neither an index over every listed entry nor every
// listed day (counted in the engine's steps, which either walk multiplies by the list's length).
// The list is then that of a fresh fill.
TEST_F(listkeeperfixture, writecostswhatitwrote) {
    constexpr int more = 30000, moredays = 3000; // before the fixture's days
    book().exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                "INSERT INTO nayegtable (iday, Item, jichul, code) "
                "SELECT date('1990-01-01', '+' || (i % ?) || ' days'), 'more', 3, '1a' FROM n",
                more, moredays);
    ledger::listkeeper::view v = shown;
    v.from = QDate(1990, 1, 1);
    const auto balance = [&] { return ledger::readtotals(book(), v.from).balance(); };
    ledger::listkeeper k;
    k.fill(book(), v, balance(), false);
    const std::uint64_t fill = k.list().job().fill;
    // An append, then writes far back in the list: each costs what it wrote.
    const struct {
        const char* name;
        const char* sql;
        int added;
    } writes[] = {
        {"two added entries",
         "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-03-30', 'a', 5, '0a');"
         "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-04-02', 'b', 6, '0a');",
         2},
        {"an entry inserted far back",
         "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('1990-06-01', 'far back', 5, '0a');", 1},
        {"an old entry changed", "UPDATE nayegtable SET Item = 'changed', jichul = 9 WHERE idx = 2600;", 0},
        {"an old entry deleted", "DELETE FROM nayegtable WHERE idx = 2700;", -1},
        // Each of its days holds ten entries listed before, which the refresh does not read again.
        {"entries added at 300 days spread far back, in one transaction",
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 300) "
         "INSERT INTO nayegtable (iday, Item, suip, code) "
         "SELECT date('1990-01-01', '+' || (i * 10) || ' days'), 'spread ' || i, i, '0a' FROM n;",
         300},
    };
    std::size_t listed = 2500 + more;
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(writeoutside(w.sql));
        std::int64_t steps = 0;
        sqlite3_progress_handler(
            book().handle(), 1,
            [](void* n) {
                ++*static_cast<std::int64_t*>(n);
                return 0;
            },
            &steps);
        const bool read = k.refresh(book(), v, balance);
        sqlite3_progress_handler(book().handle(), 0, nullptr, nullptr);
        ASSERT_TRUE(read);
        EXPECT_EQ(k.list().job().fill, fill); // taken in place
        ASSERT_EQ(k.list().check(), QString());
        EXPECT_LT(steps, moredays / 3 + 60 * std::max(w.added, 0)) << "steps of the engine";
        ledger::listkeeper fresh;
        fresh.fill(book(), v, balance(), false);
        listed += std::size_t(w.added);
        ASSERT_EQ(k.list().size(), listed);
        ASSERT_EQ(k.list().size(), fresh.list().size());
        EXPECT_EQ(screen(k), screen(fresh));
        for (const std::size_t r : {std::size_t(2), k.list().size() / 2, k.list().size() - 1})
            EXPECT_EQ(ledger::celltexts(k.list()[r], int(r) + 1, v.moneyformat),
                      ledger::celltexts(fresh.list()[r], int(r) + 1, v.moneyformat));
    }
}

// A write found while the pass over the list's entries runs waits for the widths, however long
// they take (a refill now would start the pass again, and under steady writes it would never end),
// unless the caller cannot wait. The pass's result is held here, as if the window's thread had not
// yet run it.
TEST_F(listkeeperfixture, writeduringthewidthpass) {
    const struct {
        const char* name;
        bool widthsfirst;
        bool widthsin; // the held result runs before the poll
        int waitedms;  // since the pass began
        news found;
    } cases[] = {
        {"the poll waits for the widths", true, false, 0, news::none},
        {"a copy the user asked for does not wait", false, false, 0, news::refill},
        {"the widths in: the write is told", true, true, 0, news::refill},
        {"over a second: still waits for the widths", true, false, 1100, news::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int told = 0;
        std::vector<std::function<void()>> held;
        bool fitted = false;
        ledger::listkeeper k([&] { ++told; });
        k.fill(book(), shown, ledger::readtotals(book(), shown.from).balance(), true);
        ASSERT_TRUE(k.widthspending());
        k.startwidths(
            db::opening{book().path(), data.key()},
            [&](std::function<void()> step) { held.push_back(std::move(step)); },
            [&](bool f) { fitted = f; });
        k.waitwidths();
        ASSERT_EQ(held.size(), 1u);
        // Written here, not by another process: the width thread is alive, and a fork beside it
        // cannot be followed under the thread sanitizer. The poll tells any write alike.
        book().exec(
            "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-02-01', 'during', 5, '0a')");
        if (c.widthsin) {
            held.front()();
            EXPECT_TRUE(fitted);
            EXPECT_EQ(told, 1); // the write that waited is asked for at once
        }
        if (c.waitedms > 0) QThread::msleep(c.waitedms);
        EXPECT_EQ(k.poll(book(), shown, c.widthsfirst), c.found);
        // Read again once asked for (in place when the widths are in), and the list is then the book's.
        if (c.found == news::refill) {
            const std::uint64_t fill = k.list().job().fill;
            ASSERT_TRUE(
                k.refresh(book(), shown, [&] { return ledger::readtotals(book(), shown.from).balance(); }));
            if (c.widthsin) {
                EXPECT_EQ(k.list().job().fill, fill);
            }
            EXPECT_EQ(k.poll(book(), shown), news::none);
            EXPECT_EQ(screen(k), freshscreen());
        }
    }
}

// Another program that drops a trigger the book keeps what the list follows with (its day totals,
// its days written), or puts in its place one of the same name that does nothing, and writes: the
// list reads nothing the book no longer keeps and is the list of a fill from the items, whether
// the change comes with the write or is followed before it.
TEST_F(listkeeperfixture, atriggerchangedwhilelisted) {
    const struct {
        const char* name;
        const char* change;
        const char* write;
    } cases[] = {
        {"the delete trigger dropped", "DROP TRIGGER nayegtable_sumdel;",
         "DELETE FROM nayegtable WHERE idx = 20%1;"},
        {"the insert trigger doing nothing",
         "DROP TRIGGER nayegtable_sumadd; CREATE TRIGGER nayegtable_sumadd AFTER INSERT ON nayegtable "
         "BEGIN SELECT 1; END;",
         "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-03-30', 'new %1', 5, '0a');"},
        {"the change trigger doing nothing",
         "DROP TRIGGER nayegtable_sumupd; CREATE TRIGGER nayegtable_sumupd AFTER UPDATE OF iday, suip, "
         "jichul ON nayegtable BEGIN SELECT 1; END;",
         "UPDATE nayegtable SET jichul = 9999 WHERE idx = 50%1;"},
        {"the day trigger of a delete doing nothing",
         "DROP TRIGGER nayegtable_daydel; CREATE TRIGGER nayegtable_daydel AFTER DELETE ON nayegtable "
         "BEGIN SELECT 1; END;",
         "DELETE FROM nayegtable WHERE idx = 30%1;"},
        {"the count of rewrites doing nothing",
         "DROP TRIGGER nayegtable_rewriteupd; CREATE TRIGGER nayegtable_rewriteupd AFTER UPDATE ON "
         "nayegtable BEGIN SELECT 1; END;",
         "UPDATE nayegtable SET iday = '2000-03-29', suip = 8 WHERE idx = 40%1;"},
    };
    const auto others = [&] { return ledger::readtotals(book(), shown.from).balance(); };
    for (const bool apart : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (apart ? ", followed apart" : ""));
            ASSERT_EQ(booktotals::tidy(book(), false), booktotals::upkeep::done); // as the program makes it
            ASSERT_TRUE(booktotals::haskeptsums(book()));
            ledger::listkeeper k;
            fill(k);
            QString script = QString::fromLatin1(c.change);
            if (apart) {
                ASSERT_TRUE(writeoutside(c.change));
                EXPECT_EQ(k.poll(book(), shown), news::refill);
                ASSERT_TRUE(k.refresh(book(), shown, others, false));
                script.clear();
            }
            // Another entry each time round, so that the write changes something.
            ASSERT_TRUE(writeoutside(qPrintable(script + QString::fromLatin1(c.write).arg(int(apart)))));
            EXPECT_EQ(k.poll(book(), shown), news::refill);
            ASSERT_TRUE(k.refresh(book(), shown, others, false));
            EXPECT_EQ(k.poll(book(), shown), news::none);
            ASSERT_EQ(k.list().check(), QString());
            EXPECT_EQ(
                std::int64_t(k.list().size()),
                book().scalar(QStringLiteral("SELECT count(*) FROM nayegtable WHERE iday >= '2000-01-01'")));
            expectfreshrows(k);
        }
}

// The kept totals made again (their tables and triggers made anew: the schema moves) leave a list
// read a page at a time as it is when they hold its days as listed and nothing else of the schema
// moved; else it is read again.
TEST_F(listkeeperfixture, thekepttotalsmadeagainleavethelist) {
    const struct {
        const char* name;
        const char* beforefill; // written by another program before the list is read
        const char* afterfill;  // then, so that the upkeep makes the totals again
        bool readagain;
    } cases[] = {
        {"made again alone", "", "DROP TRIGGER nayegtable_sumupd;", false},
        {"another program's index made too", "",
         "DROP TRIGGER nayegtable_sumupd; CREATE INDEX nayegtable_other ON nayegtable (Item);", true},
        {"a day the list took wrong", "UPDATE nayegdaysum SET suiplo = suiplo + 7 WHERE iday = '2000-01-05';",
         "DROP TRIGGER nayegtable_sumupd;", true},
    };
    const auto others = [&] { return ledger::readtotals(book(), shown.from).balance(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        book().exec("DROP INDEX IF EXISTS nayegtable_other");
        ASSERT_EQ(booktotals::tidy(book(), false), booktotals::upkeep::done);
        if (*c.beforefill) {
            ASSERT_TRUE(writeoutside(c.beforefill));
        }
        ledger::listkeeper k;
        fill(k);
        ASSERT_FALSE(k.list().whole());
        const std::uint64_t filled = k.list().fillnumber();
        ASSERT_TRUE(writeoutside(c.afterfill));
        ASSERT_EQ(booktotals::tidy(book(), false), booktotals::upkeep::done);
        ASSERT_TRUE(booktotals::haskeptsums(book()));
        ASSERT_EQ(testkit::keptsumsmismatch(book()), "");
        ASSERT_TRUE(k.refresh(book(), shown, others, false));
        EXPECT_EQ(k.poll(book(), shown), news::none);
        EXPECT_EQ(k.list().fillnumber() != filled, c.readagain);
        expectfreshrows(k);
    }
}

// The upkeep that gives a book kept by an older program its notes of writes writes nothing the
// list shows: a list read before it stays as it is, takes the notes, and follows a later write of
// another program in place. A write made between the list's read and the upkeep has it read again.
TEST_F(listkeeperfixture, thenotesmadebytheupkeepleavethelist) {
    const struct {
        const char* name;
        const char* beforeupkeep; // written by another program after the list is read
        bool readagain;
    } cases[] = {
        {"nothing else written", "", false},
        {"another program's write before the upkeep", "UPDATE nayegtable SET Item = 'changed' WHERE idx = 5;",
         true},
    };
    const auto others = [&] { return ledger::readtotals(book(), shown.from).balance(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // As an older program leaves the book: no notes of the days and keys written.
        QStringList older;
        {
            db::statement s =
                book().query("SELECT name FROM sqlite_master WHERE type = 'trigger' AND sql LIKE "
                             "'%nayegdaywrites%'");
            while (s.next())
                older << "DROP TRIGGER " + s.text(0) + ";";
        }
        older << "DROP TABLE nayegdaywrites; DROP TABLE nayegkeywrites; DROP TABLE nayegkeyfloor;";
        book().script(older.join(" "));
        ASSERT_FALSE(booktotals::lastwrite(book()));
        ledger::listkeeper k;
        fill(k);
        ASSERT_FALSE(k.list().whole());
        const std::uint64_t filled = k.list().fillnumber();
        if (*c.beforeupkeep) {
            ASSERT_TRUE(writeoutside(c.beforeupkeep));
        }
        booktotals::upkeepwrite wrote;
        ASSERT_EQ(booktotals::tidy(book(), true, nullptr, &wrote), booktotals::upkeep::done);
        ASSERT_TRUE(booktotals::lastwrite(book()));
        ASSERT_TRUE(wrote.keepslists);
        ASSERT_TRUE(wrote.notesmade);
        k.upkept(book(), {wrote.before.first, wrote.before.second}, {wrote.after.first, wrote.after.second},
                 wrote.notesmade);
        EXPECT_EQ(k.poll(book(), shown), c.readagain ? news::refill : news::none);
        ASSERT_TRUE(writeoutside("INSERT INTO nayegtable (iday, Item, jichul, code) "
                                 "VALUES ('2000-02-10', 'after the upkeep', 300, '1a');"));
        EXPECT_EQ(k.poll(book(), shown), news::refill);
        ASSERT_TRUE(k.refresh(book(), shown, others, false));
        EXPECT_EQ(k.poll(book(), shown), news::none);
        EXPECT_EQ(k.list().fillnumber() != filled, c.readagain);
        expectfreshrows(k);
    }
}

// The read of a large write on the followworker's thread: what it read, of the file the list's
// connection reads, or a refill when the name now leads to another file; once stopped it hands
// nothing on, and it leaves no thread behind.
TEST_F(listkeeperfixture, followworkerreadsthefilethelistreads) {
    enum class then { read, replaced, stopped };
    const struct {
        const char* name;
        then what;
    } cases[] = {{"a write read", then::read},
                 {"the book's name now another file", then::replaced},
                 {"stopped at once", then::stopped}};
    int round = 0;
    const QString path = book().path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!book().isopen()) book().open(path, data.key());
        ledger::listing l;
        l.pagedfrom = 0;
        l.moneyformat = shown.moneyformat;
        l.fill(book(), shown.from, ledger::readtotals(book(), shown.from).balance(), true);
        ASSERT_TRUE(writeoutside(qPrintable(
            QStringLiteral("UPDATE nayegtable SET jichul = jichul + 1 WHERE idx % 13 = %1;").arg(++round))));
        if (c.what == then::replaced) {
            const QString copy = path + QStringLiteral(".copy");
            ASSERT_TRUE(QFile::copy(path, copy));
            ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()),
                      0);
        }
        bool current = false;
        std::optional<ledger::listing::followbasis> b = l.basis(book(), current, true);
        ASSERT_TRUE(b);
        std::atomic<int> calls{0};
        std::atomic<ledger::followworker::outcome> found{ledger::followworker::outcome::failed};
        std::optional<ledger::listing::followread> read;
        int seen = 0;
        // Threads of other runners not joined yet (a heap trim an earlier test started) are not
        // this worker's.
        const int others = ledger::widthworker::unjoined();
        {
            ledger::followworker w;
            w.start(std::move(*b), db::opening{path, data.key()},
                    [&](ledger::followworker::outcome o, std::optional<ledger::listing::followread> r) {
                        found = o;
                        read = std::move(r);
                        ++calls;
                    });
            if (c.what == then::stopped) {
                w.stop();
                seen = calls;
                EXPECT_EQ(ledger::widthworker::unjoined(), others);
                QThread::msleep(50);
            } else {
                w.wait();
            }
        }
        EXPECT_EQ(ledger::widthworker::unjoined(), others);
        switch (c.what) {
        case then::read:
            ASSERT_EQ(calls, 1);
            EXPECT_EQ(found, ledger::followworker::outcome::read);
            ASSERT_TRUE(read);
            EXPECT_TRUE(ledger::listing::samefile(book(), *read));
            EXPECT_TRUE(l.sameasread(book(), *read));
            break;
        case then::replaced:
            ASSERT_EQ(calls, 1);
            EXPECT_EQ(found, ledger::followworker::outcome::refill);
            EXPECT_FALSE(read);
            book().close(); // the next case lists the file the name leads to
            break;
        case then::stopped:
            EXPECT_EQ(calls, seen);
            break;
        }
    }
}

// Whatever leaves a long list to be filled anew (a write while its widths are pending, a lock met
// by the fill beside the window, reads or fills beside the window that failed however often, an
// item saved once another program's lock went), the list is filled beside the window and taken in
// one step: the window's thread fills nothing, counted by thread, and the list is then that of a
// fresh fill. The other program is a second connection of this process here, so that no fork
// meets the threads.
TEST_F(listkeeperfixture, nofillonthewindowsthread) {
    db::connection other;
    other.open(book().path(), data.key());
    const auto others = [&] { return ledger::readtotals(book(), shown.from).balance(); };
    int write = 0;
    const auto writeother = [&] {
        ++write;
        other.exec(QStringLiteral("UPDATE nayegtable SET Item = 'other %1', jichul = %2 WHERE idx % 11 = %3")
                       .arg(write)
                       .arg(200 + write)
                       .arg(write % 11));
    };
    const struct {
        const char* name;
        bool widthslater; // the list's widths left pending (a pass not started)
        int here;         // the fills of a short list the case makes on this thread
        // Runs the case on k (steps: what its threads posted; bad: the reads beside the window fail
        // while set); true when the list was filled anew.
        std::function<void(ledger::listkeeper&, posted&, bool& bad)> run;
    } cases[] = {
        {"a write while the widths are pending", true, 0,
         [&](ledger::listkeeper& k, posted& steps, bool&) {
             writeother();
             EXPECT_EQ(k.poll(book(), shown), news::refill);
             ASSERT_TRUE(k.refresh(book(), shown, others, false));
             EXPECT_TRUE(k.following());
             ASSERT_TRUE(refreshed(k, shown, steps));
         }},
        {"the fill beside the window meets another program's lock", true, 0,
         [&](ledger::listkeeper& k, posted& steps, bool&) {
             writeother();
             {
                 const testkit::shortbusy brief(100);
                 const auto held = lock(testkit::lockholder::kind::all);
                 ASSERT_TRUE(k.refresh(book(), shown, others, false));
                 ASSERT_TRUE(k.following());
                 ASSERT_TRUE(steps.run());
                 EXPECT_TRUE(k.busy());
                 EXPECT_EQ(k.poll(book(), shown), news::busy);
             }
             EXPECT_EQ(k.poll(book(), shown), news::refill);
             ASSERT_TRUE(refreshed(k, shown, steps));
         }},
        {"reads beside the window fail", false, 0,
         [&](ledger::listkeeper& k, posted& steps, bool& bad) {
             bad = true;
             for (int tries = 0; tries < ledger::listkeeper::readtries; ++tries) {
                 SCOPED_TRACE(tries);
                 writeother();
                 ASSERT_EQ(k.poll(book(), shown), news::refill);
                 ASSERT_TRUE(k.refresh(book(), shown, others, false));
                 ASSERT_TRUE(k.following());
                 ASSERT_TRUE(steps.run());
             }
             bad = false;
             EXPECT_EQ(k.poll(book(), shown), news::refill); // owed a fill
             ASSERT_TRUE(refreshed(k, shown, steps));
         }},
        {"fills beside the window fail again and again", true, 0,
         [&](ledger::listkeeper& k, posted& steps, bool& bad) {
             writeother();
             bad = true;
             for (int tries = 0; tries < ledger::listkeeper::readtries + 2; ++tries) {
                 SCOPED_TRACE(tries);
                 ASSERT_EQ(k.poll(book(), shown), news::refill);
                 ASSERT_TRUE(k.refresh(book(), shown, others, false));
                 ASSERT_TRUE(k.following());
                 ASSERT_TRUE(steps.run());
                 EXPECT_EQ(k.unreadable(), tries + 1 >= ledger::listkeeper::readtries);
                 EXPECT_FALSE(k.busy());
             }
             bad = false;
             ASSERT_EQ(k.poll(book(), shown), news::refill);
             ASSERT_TRUE(refreshed(k, shown, steps));
             EXPECT_FALSE(k.unreadable());
         }},
        {"the user asks for another start date, then for this one again", true, 0,
         [&](ledger::listkeeper& k, posted& steps, bool&) {
             const ledger::listkeeper::view later{QDate(2000, 1, 5), true, ledger::pointpattern};
             const int before = int(k.list().size());
             ASSERT_TRUE(k.ask(book(), later, others()));
             // The rows of this open stay shown until the list comes.
             EXPECT_EQ(int(k.list().size()), before);
             EXPECT_EQ(k.poll(book(), later), news::none);
             takeasked(k, later, steps);
             EXPECT_LT(int(k.list().size()), before);
             ASSERT_TRUE(k.ask(book(), shown, others()));
             takeasked(k, shown, steps);
         }},
        {"the book opened anew: nothing of the earlier open is shown meanwhile", true, 0,
         [&](ledger::listkeeper& k, posted& steps, bool&) {
             const QString path = book().path();
             book().close();
             book().open(path, data.key());
             ASSERT_TRUE(k.ask(book(), shown, others()));
             EXPECT_FALSE(k.ready());
             EXPECT_EQ(k.list().size(), 0u);
             EXPECT_EQ(k.poll(book(), shown), news::none);
             takeasked(k, shown, steps);
         }},
        {"another program writes the book while a short list is shown", false, 1,
         [&](ledger::listkeeper& k, posted& steps, bool&) {
             const ledger::listkeeper::view month{QDate(2000, 3, 25), true, ledger::pointpattern};
             ASSERT_FALSE(k.ask(book(), month, others())); // a few rows: read here
             for (int commits = 0; commits < 3; ++commits) {
                 writeother();
                 ASSERT_EQ(k.poll(book(), month), news::refill);
                 ASSERT_TRUE(k.refresh(book(), month, others, false));
                 EXPECT_TRUE(k.following());
                 ASSERT_TRUE(refreshed(k, month, steps));
                 EXPECT_EQ(k.poll(book(), month), news::none);
             }
             ASSERT_TRUE(k.ask(book(), shown, others()));
             takeasked(k, shown, steps);
         }},
        {"a short list grown long by another program's write", false, 1,
         [&](ledger::listkeeper& k, posted& steps, bool&) {
             const ledger::listkeeper::view month{QDate(2000, 3, 25), true, ledger::pointpattern};
             ASSERT_FALSE(k.ask(book(), month, others())); // a few rows: read here
             ASSERT_TRUE(k.list().whole());
             other.exec(QStringLiteral("INSERT INTO nayegtable (iday, Item, jichul, code) SELECT "
                                       "'2000-03-30', 'bulk ' || idx, 1, '1a' FROM nayegtable"));
             const std::uint64_t here = ledger::listing::fillsonthisthread();
             ASSERT_EQ(k.poll(book(), month), news::refill);
             ASSERT_TRUE(k.refresh(book(), month, others, false));
             EXPECT_TRUE(k.following());
             ASSERT_TRUE(refreshed(k, month, steps));
             EXPECT_EQ(ledger::listing::fillsonthisthread(), here);
             EXPECT_FALSE(k.list().whole());
             ASSERT_TRUE(k.ask(book(), shown, others()));
             takeasked(k, shown, steps);
         }},
        {"an item saved once another program's lock went", false, 0,
         [&](ledger::listkeeper& k, posted& steps, bool&) {
             writeother();
             std::optional<ledger::savetry> t;
             {
                 const testkit::shortbusy brief(100);
                 const auto held = lock(testkit::lockholder::kind::all);
                 EXPECT_FALSE(k.refresh(book(), shown, others, false));
                 EXPECT_TRUE(k.busy());
                 t = ledger::trysave(book(), QDate(2000, 3, 1), {"held", "", "9", "1a"});
                 ASSERT_EQ(t->how, ledger::savetry::result::locked);
             }
             t = ledger::trysave(book(), QDate(2000, 3, 1), {"held", "", "9", "1a"});
             ASSERT_EQ(t->how, ledger::savetry::result::saved);
             const std::optional<ledger::row> entry = ledger::readentry(book(), t->key);
             ASSERT_TRUE(entry.has_value());
             if (!k.saved(book(), t->before, shown, *entry, others())) {
                 ASSERT_TRUE(refreshed(k, shown, steps));
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool bad = false;
        ledger::listkeeper k;
        const std::shared_ptr<posted> steps = readaside(k);
        k.readaside(
            [this, &bad] {
                return db::opening{book().path(), bad ? QStringLiteral("not the key") : data.key()};
            },
            [p = steps](std::function<void()> step) {
                p->step = std::move(step);
                p->ready.store(true, std::memory_order_release);
            });
        k.fill(book(), shown, others(), c.widthslater);
        const std::uint64_t here = ledger::listing::fillsonthisthread();
        c.run(k, *steps, bad);
        EXPECT_EQ(ledger::listing::fillsonthisthread(), here + std::uint64_t(c.here));
        EXPECT_EQ(k.poll(book(), shown), news::none);
        EXPECT_FALSE(k.widthspending());
        ASSERT_EQ(k.list().check(), QString());
        expectfreshrows(k);
    }
}
