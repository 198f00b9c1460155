#include "ledger/listing.h"
#include "ledger/mainoptions.h"
#include "ledger/widthworker.h"
#include "platform/filekeys.h"
#include "platform/runend.h"
#include "support/datafolder.h"
#include "support/lockholder.h"

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>

using namespace gildfern;

namespace {

struct widthworker : ::testing::Test {
    testkit::datafolder data;
    db::connection& book() { return md().jangbuconn; }
    const QDate from{2000, 1, 1};

    void SetUp() override {
        data.openall();
        db::transaction t(book());
        for (int i = 0; i < 6000; ++i)
            book().exec("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES (?, ?, ?, '1a')",
                        from.addDays(i % 400), QStringLiteral("item %1").arg(i * 7919 % 100003),
                        money::fromwhole(1 + i * 37 % 900000));
        t.commit();
    }
    // A list whose widths are left for later, as the main window fills a long one; its pass is
    // split into `parts` (0: as the machine's cores and the list's length say).
    ledger::listing pending(int parts = 0, const QDate& first = QDate(), bool newestfirst = true) {
        const QDate listed = first.isValid() ? first : from;
        ledger::listing l;
        l.pagedfrom = 0;
        l.moneyformat = ledger::pointpattern;
        if (parts > 0) {
            l.splitfrom = 0;
            l.splitinto = parts;
        }
        l.fillwidthslater(book(), listed, ledger::readtotals(book(), listed).balance(), newestfirst, 0);
        EXPECT_TRUE(l.widthspending());
        EXPECT_EQ(l.widthparts(), parts > 0 ? parts : 1);
        return l;
    }
    // The texts each column is fitted to, with their rows.
    static QStringList fitted(const ledger::listing& l) {
        QStringList out;
        for (int c = 0; c < ledger::gridcols; ++c) {
            std::vector<cellsource::sampled> v;
            QString line = QString::number(c) + (l.longest(c, v) ? QString() : QStringLiteral(" none"));
            for (const cellsource::sampled& x : v)
                line += u' ' + QString::number(x.row) + u'=' + x.text;
            out << line;
        }
        return out;
    }
    db::opening how() { return {book().path(), md().databasekey()}; }
    // The marks a pass over a pending list hands back, as texts (none: it keeps none), each with
    // its key when the pass keeps them.
    std::vector<std::string> marksof(const ledger::listing& l) {
        results r;
        {
            ledger::widthworker w;
            w.start(l.job(), how(), r.done());
            w.wait();
        }
        std::vector<std::string> out;
        for (std::size_t d = 0; d < r.last.marks.size(); ++d)
            for (std::size_t i = 0; i < r.last.marks[d].size(); ++i) {
                const ledger::rowmark& m = r.last.marks[d][i];
                out.push_back(std::to_string(d) + ":" + std::to_string(m.step) + "/" +
                              std::to_string(m.len[0]) + "," + std::to_string(m.len[1]) + "," +
                              std::to_string(m.len[2]) + "," + std::to_string(m.len[3]) +
                              (r.last.keys.empty() ? "" : "#" + std::to_string(r.last.keys[d][i])));
            }
        return out;
    }
    // The pass of a pending list run on the worker: whether it found the widths, and the list that
    // took them.
    bool pass(ledger::listing& l);

    // What `done` was called with, and how often.
    struct results {
        std::mutex lock;
        int calls = 0;
        bool ok = false;
        ledger::widthresult last;
        ledger::widthworker::finished done() {
            return [this](ledger::widthresult found, bool good) {
                const std::lock_guard<std::mutex> hold(lock);
                ++calls;
                ok = good;
                last = std::move(found);
            };
        }
        int count() {
            const std::lock_guard<std::mutex> hold(lock);
            return calls;
        }
    };
};

bool widthworker::pass(ledger::listing& l) {
    results r;
    {
        ledger::widthworker w;
        w.start(l.job(), how(), r.done());
        w.wait();
        EXPECT_EQ(ledger::widthworker::unjoined(), 0);
    }
    EXPECT_EQ(r.count(), 1);
    if (r.count() != 1 || !r.ok) return false;
    EXPECT_TRUE(l.takewidths(r.last));
    return !l.widthspending();
}

} // namespace

// The pass finds on its own thread and connection the widths that a fill finds at once.
TEST_F(widthworker, findsthewidthsafillfinds) {
    ledger::listing l = pending(), whole;
    whole.pagedfrom = 0;
    whole.moneyformat = ledger::pointpattern;
    whole.fill(book(), from, ledger::readtotals(book(), from).balance(), true);
    results r;
    {
        ledger::widthworker w;
        w.start(l.job(), how(), r.done());
        w.wait();
        EXPECT_EQ(ledger::widthworker::unjoined(), 0);
    }
    ASSERT_EQ(r.count(), 1);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(l.takewidths(r.last));
    EXPECT_FALSE(l.widthspending());
    for (int c = 0; c < ledger::gridcols; ++c) {
        std::vector<cellsource::sampled> got, want;
        EXPECT_EQ(l.longest(c, got), whole.longest(c, want));
        ASSERT_EQ(got.size(), want.size()) << "column " << c;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].row, want[i].row);
            EXPECT_EQ(got[i].text, want[i].text);
        }
    }
}

// However a pass is stopped, early or late in its read (a split pass too, while its parts open
// their connections, wait for their keys or read), its `done` is not called once the stop
// has returned, and the ways that join leave no thread behind. The end of the run starts nothing
// new.
TEST_F(widthworker, stoppedpassesendandarejoined) {
    enum class way { cancel, newpass, stop, destructor, endofrun };
    const std::pair<way, const char*> ways[] = {{way::cancel, "cancel"},
                                                {way::newpass, "a new pass"},
                                                {way::stop, "stop"},
                                                {way::destructor, "the destructor"},
                                                {way::endofrun, "the end of the run"}};
    for (const int parts : {1, 3})
        for (const auto& [how_, name] : ways)
            for (const int delayms : {0, 1, 5, 40}) {
                SCOPED_TRACE(std::string(name) + " after " + std::to_string(delayms) + " ms, in " +
                             std::to_string(parts) + " parts");
                const ledger::listing l = pending(parts);
                results first, second;
                int seen = 0;
                {
                    ledger::widthworker w;
                    w.start(l.job(), how(), first.done());
                    std::this_thread::sleep_for(std::chrono::milliseconds(delayms));
                    switch (how_) {
                    case way::cancel:
                        w.cancel();
                        break;
                    case way::newpass:
                        w.start(l.job(), how(), second.done());
                        break;
                    case way::stop:
                        w.stop();
                        break;
                    case way::destructor:
                        break;
                    case way::endofrun:
                        runend::stopall(true);
                        break;
                    }
                    seen = first.count();
                    if (how_ == way::stop || how_ == way::endofrun) {
                        EXPECT_EQ(ledger::widthworker::unjoined(), 0);
                        w.start(l.job(), how(), second.done()); // nothing once the run ends
                    }
                    if (how_ == way::newpass || how_ == way::stop) w.wait();
                }
                runend::resume();
                EXPECT_EQ(ledger::widthworker::unjoined(), 0);
                if (how_ != way::destructor) {
                    EXPECT_EQ(first.count(), seen);
                }
                EXPECT_LE(first.count(), 1);
                EXPECT_EQ(second.count(), how_ == way::newpass || how_ == way::stop ? 1 : 0);
            }
}

// The end of the run may come from another thread while the owner starts passes: every pass
// started before it is stopped and joined by it, none starts after it, and the worker's jobs are
// never changed by both threads at once (the thread tests run this under the sanitizer).
TEST_F(widthworker, theendofrunfromanotherthreadmeetsnewpasses) {
    const ledger::listing l = pending();
    for (const int endsat : {0, 3, 12}) {
        SCOPED_TRACE("the end after " + std::to_string(endsat) + " starts");
        results r;
        {
            ledger::widthworker w;
            std::atomic<bool> go{false}, ended{false};
            std::thread ender([&] {
                while (!go)
                    std::this_thread::yield();
                runend::stopall(true);
                ended = true;
            });
            int after = 0;
            for (int i = 0; i < 30; ++i) {
                if (i == endsat) go = true;
                const bool over = ended;
                w.start(l.job(), how(), r.done());
                if (over) ++after;
            }
            ender.join();
            EXPECT_EQ(ledger::widthworker::unjoined(), 0);
            const int seen = r.count();
            w.wait();
            if (after > 0) {
                EXPECT_EQ(r.count(), seen); // nothing started once the end had run
            }
        }
        runend::resume();
        EXPECT_EQ(ledger::widthworker::unjoined(), 0);
    }
}

// The book's key being derived while a pass opens the book (the key deriver's, started while the
// password window waits) is awaited by the pass's opens, a split pass's too, and taken once kept:
// the key is derived once in the run. A stop while they await it is heard at once.
TEST_F(widthworker, akeyunderwayisawaitednotderivedagain) {
    namespace fk = db::filekeys;
    fk::salt s{};
    ASSERT_TRUE(fk::readsalt(book().path(), s));
    const QByteArray key = md().databasekey().toUtf8();
    for (const int parts : {1, 3}) {
        SCOPED_TRACE(std::to_string(parts) + " parts");
        fk::forget();
        const ledger::listing l = pending(parts);
        ASSERT_TRUE(fk::claim(key, s)); // a derivation under way on another thread
        {
            results r;
            ledger::widthworker w;
            w.start(l.job(), how(), r.done());
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            QElapsedTimer t;
            t.start();
            w.stop();
            // Unheard, the stop would wait for the key as long as the claim stands: past this block.
            EXPECT_LT(t.elapsed(), 5000);
            EXPECT_EQ(r.count(), 0);
        }
        results r;
        const std::uint64_t served = fk::opens(), derived = fk::derivations();
        ledger::widthworker w;
        w.start(l.job(), how(), r.done());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(r.count(), 0); // its opens wait for the key
        fk::rawkey k{};
        ASSERT_TRUE(fk::derive(key, s, k));
        ASSERT_TRUE(fk::keep(key, s, k));
        fk::settle(key, s);
        w.wait();
        EXPECT_EQ(r.count(), 1);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(fk::derivations(), derived);                 // none by the pass
        EXPECT_GE(fk::opens(), served + std::uint64_t(parts)); // every open took the key kept
    }
    fk::forget();
}

// A pass split by key finds exactly the texts a single pass finds: every day has entries in every
// span (its rows are counted over the spans before), the entries of a length far outnumber the
// texts kept of it and lie in every span, amounts, items and codes are missing here and there; in
// both orders, and from a date where most of the book is read in storage order and from one where
// it is read through the date index.
TEST_F(widthworker, asplitpassfindswhatasinglepassfinds) {
    {
        db::transaction t(book());
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('1b', 'Ünïcode 🍎')");
        for (int i = 0; i < 900; ++i)
            book().exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)",
                        from.addDays(i * 7 % 400), i % 4 ? QStringLiteral("extra %1").arg(i) : QString(),
                        i % 3 ? std::optional<money>(money::fromwhole(i * 1013 % 70000)) : std::nullopt,
                        i % 2 ? std::nullopt : std::optional<money>(money::fromraw(i * 77)),
                        i % 5 == 0   ? QString()
                        : i % 5 == 1 ? QStringLiteral("0a")
                                     : QStringLiteral("1B"));
        t.commit();
    }
    struct pass_ {
        bool newestfirst;
        int daysin; // the first listed day, after the book's first
        int parts;
    };
    const pass_ cases[] = {{true, 0, 2},   {false, 0, 3},   {true, 0, 4},  {false, 0, 7},
                           {true, 370, 3}, {false, 370, 2}, {true, 399, 4}};
    for (const pass_& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 first, from day %2, %3 parts")
                         .arg(c.newestfirst ? "newest" : "oldest")
                         .arg(c.daysin)
                         .arg(c.parts)
                         .toStdString());
        const QDate first = from.addDays(c.daysin);
        ledger::listing whole;
        whole.pagedfrom = 0;
        whole.moneyformat = ledger::pointpattern;
        whole.fill(book(), first, ledger::readtotals(book(), first).balance(), c.newestfirst);
        ASSERT_FALSE(whole.whole());
        ledger::listing split = pending(c.parts, first, c.newestfirst),
                        single = pending(1, first, c.newestfirst);
        // The marks too: each day's entries newest first, whatever span each was read in, each
        // with its key.
        const std::vector<std::string> marks = marksof(split);
        EXPECT_EQ(marks, marksof(single));
        ASSERT_FALSE(marks.empty());
        std::vector<std::string> keys;
        db::statement s =
            book().query("SELECT idx FROM nayegtable WHERE iday >= ? ORDER BY iday DESC, idx DESC", first);
        while (s.next())
            keys.push_back("#" + std::to_string(s.integer(0)));
        ASSERT_EQ(marks.size(), keys.size());
        for (std::size_t i = 0; i < marks.size(); ++i)
            EXPECT_EQ(marks[i].substr(marks[i].find('#')), keys[i]);
        ASSERT_TRUE(pass(split));
        ASSERT_TRUE(pass(single));
        EXPECT_EQ(fitted(split), fitted(whole));
        EXPECT_EQ(fitted(single), fitted(whole));
    }
    // A key below 0: the entries are ordered in the pass by span and place, and no keys are kept.
    book().exec("INSERT INTO nayegtable (idx, iday, Item, suip, code) VALUES (-3, ?, 'below', 1, '0a')",
                from.addDays(100));
    {
        ledger::listing split = pending(3, from, true), single = pending(1, from, true);
        const std::vector<std::string> marks = marksof(split);
        EXPECT_EQ(marks, marksof(single));
        ASSERT_FALSE(marks.empty());
        EXPECT_EQ(marks.front().find('#'), std::string::npos);
    }
    // A change beyond 64 bits in one span: the balances still follow it, and no marks are kept.
    book().exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, 'wide', ?, ?, '1a')",
                from.addDays(200), money::fromraw(INT64_MAX), money::fromraw(-INT64_MAX));
    for (const bool newestfirst : {true, false}) {
        SCOPED_TRACE(newestfirst ? "wide, newest first" : "wide, oldest first");
        ledger::listing whole;
        whole.pagedfrom = 0;
        whole.moneyformat = ledger::pointpattern;
        whole.fill(book(), from, ledger::readtotals(book(), from).balance(), newestfirst);
        ledger::listing split = pending(3, from, newestfirst);
        EXPECT_TRUE(marksof(split).empty());
        ASSERT_TRUE(pass(split));
        EXPECT_EQ(fitted(split), fitted(whole));
    }
}

// A split pass over a book that no longer holds the listed entries finds no widths, also when
// each span alone could hold them: an entry added to a day after the fill, in the last span.
TEST_F(widthworker, asplitpasschecksthedaysoverallspans) {
    for (const int parts : {1, 3}) {
        SCOPED_TRACE(parts);
        ledger::listing l = pending(parts);
        book().exec("INSERT INTO nayegtable (iday, Item, jichul) VALUES (?, 'late', 5)", from);
        results r;
        {
            ledger::widthworker w;
            w.start(l.job(), how(), r.done());
            w.wait();
        }
        ASSERT_EQ(r.count(), 1);
        EXPECT_FALSE(r.ok);
        book().exec("DELETE FROM nayegtable WHERE Item = 'late'");
    }
}

namespace {

// A book long enough that a pass over it takes a good part of a second: a stop that waited for the
// pass to end would show.
struct longbook : widthworker {
    void SetUp() override {
        widthworker::SetUp();
        book().exec(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599999) "
            "INSERT INTO nayegtable (iday, Item, suip, jichul, code) "
            "SELECT date('2000-01-01', '+' || (i % 7000) || ' days'), 'long item ' || (i * 7919 % 100003), "
            "CASE WHEN i % 5 = 0 THEN i * 1000 END, CASE WHEN i % 5 <> 0 THEN (i * 37 % 900000) * 100 END, "
            "'1a' FROM n");
    }
    // How long a whole pass of l takes on the worker.
    std::int64_t wholepass(const ledger::listing& l) {
        results r;
        QElapsedTimer t;
        t.start();
        ledger::widthworker w;
        w.start(l.job(), how(), r.done());
        w.wait();
        EXPECT_EQ(r.count(), 1);
        EXPECT_TRUE(r.ok);
        return t.elapsed();
    }
};

} // namespace

// A stop is heard at any moment of a pass: right after the start (before the read began), early,
// midway and late in the read, and while the pass waits for a lock another program holds on the
// book. Each time the thread has ended, and `done` was not called, while a pass of the same list
// started at the same moment beside it, the control, still runs: a stop that waited for the pass
// to end would come after the control's end, however loaded the machine.
TEST_F(longbook, astopisheardatanymoment) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitized pass runs several times slower; the plain builds cover the stops";
#endif
    for (const int parts : {1, 3}) {
        const ledger::listing l = pending(parts);
        // The moments of the stops only: the fastest of two passes, as the first may read a cold
        // file, so that "midway" is midway through a pass as fast as the book's pages allow.
        const std::int64_t first = wholepass(l);
        const std::int64_t whole = std::min(first, wholepass(l));
        SCOPED_TRACE("a whole pass in " + std::to_string(parts) + " parts takes " + std::to_string(whole) +
                     " ms");
        const struct {
            const char* when;
            int afterms; // after the start; -1: at once
            bool locked; // another program holds the book locked meanwhile
        } stops[] = {{"at once", -1, false},
                     {"after 2 ms", 2, false},
                     {"after 10 ms", 10, false},
                     {"a quarter in", int(whole / 4), false},
                     {"midway", int(whole / 2), false},
                     {"waiting for a lock", 50, true}};
        for (const auto& st : stops) {
            SCOPED_TRACE(st.when);
            std::optional<testkit::lockholder> lock;
            if (st.locked) lock.emplace(book().path(), data.key(), testkit::lockholder::kind::all);
            // A pass that ended before the stop came (the machine's load dropped meanwhile) tells
            // nothing of the stop: that moment is tried again, earlier.
            for (int afterms = st.afterms;; afterms /= 2) {
                results r, control;
                ledger::widthworker beside;
                beside.start(l.job(), how(), control.done());
                ledger::widthworker w;
                w.start(l.job(), how(), r.done());
                if (afterms >= 0) std::this_thread::sleep_for(std::chrono::milliseconds(afterms));
                QElapsedTimer t;
                t.start();
                w.stop();
                const std::int64_t took = t.elapsed();
                const int stopped = r.count(), controlled = control.count();
                beside.stop();
                EXPECT_EQ(ledger::widthworker::unjoined(), 0);
                // Ended on its own just before the stop: `done` was called.
                if (stopped > 0 && afterms > 2) continue;
                EXPECT_EQ(stopped, 0);
                EXPECT_EQ(controlled, 0) << "the stop took " << took << " ms, as long as a whole pass";
                break;
            }
        }
    }
}

// A write of this program to another file (the settings file) that waits for another program's
// lock there does not cut the book's pass, which finds its widths; a write to the book does.
TEST_F(longbook, onlyawritetothebookcutsitspass) {
    const ledger::listing l = pending(1);
    db::connection settings;
    {
        const testkit::shortbusy quick(100);
        settings.open(md().setupconn.path(), md().databasekey());
    }
    for (const bool tobook : {false, true}) {
        SCOPED_TRACE(tobook ? "a write to the book" : "a write to the settings file");
        results r;
        ledger::widthworker w;
        w.start(l.job(), how(), r.done());
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the read has begun
        if (tobook) {
            book().exec("INSERT INTO nayegtable (iday, Item, jichul) VALUES ('2001-01-01', 'x', 5)");
        } else {
            const testkit::lockholder hold(settings.path(), md().databasekey(),
                                           testkit::lockholder::kind::writers);
            EXPECT_THROW(settings.exec("CREATE TABLE waited (x)"), db::error); // waited 100 ms
            EXPECT_EQ(r.count(), 0) << "the pass ended before the lock wait did";
        }
        w.wait();
        ASSERT_EQ(r.count(), 1);
        EXPECT_EQ(r.ok, !tobook);
    }
}

// The connections of a split pass keep, together, no more page cache than a pass on one
// connection (each read once), each down to its floor.
TEST(widthpasscache, thepartssharewhatonepasskeeps) {
    const int whole = ledger::passcachekib(1);
    EXPECT_EQ(whole, 2048);
    for (const int parts : {2, 3, 4, 8, ledger::listing::maxparts, 64}) {
        const int each = ledger::passcachekib(parts);
        EXPECT_GE(each, 256) << parts;
        EXPECT_TRUE(each * parts <= whole || each == 256) << parts;
        EXPECT_LT(each, whole) << parts;
    }
}
