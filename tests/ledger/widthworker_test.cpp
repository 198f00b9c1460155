#include "ledger/listing.h"
#include "ledger/mainoptions.h"
#include "ledger/widthworker.h"
#include "platform/runend.h"
#include "support/datafolder.h"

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
    // A list whose widths are left for later, as the main window fills a long one.
    ledger::listing pending() {
        ledger::listing l;
        l.pagedfrom = 0;
        l.moneyformat = ledger::pointpattern;
        l.fillwidthslater(book(), from, ledger::readtotals(book(), from).balance(), true, 0);
        EXPECT_TRUE(l.widthspending());
        return l;
    }
    db::opening how() { return {book().path(), md().databasekey()}; }

    // What `done` was called with, and how often.
    struct results {
        std::mutex lock;
        int calls = 0;
        bool ok = false;
        std::shared_ptr<ledger::listing> last;
        ledger::widthworker::finished done() {
            return [this](std::shared_ptr<ledger::listing> work, bool good) {
                const std::lock_guard<std::mutex> hold(lock);
                ++calls;
                ok = good;
                last = std::move(work);
            };
        }
        int count() {
            const std::lock_guard<std::mutex> hold(lock);
            return calls;
        }
    };
};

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
        w.start(l.widthpass(), how(), r.done());
        w.wait();
        EXPECT_EQ(ledger::widthworker::unjoined(), 0);
    }
    ASSERT_EQ(r.count(), 1);
    ASSERT_TRUE(r.ok);
    l.takewidths(*r.last);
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

// However a pass is stopped, early or late in its read, its `done` is not called once the stop
// has returned, and the ways that join leave no thread behind. The end of the run starts nothing
// new.
TEST_F(widthworker, stoppedpassesendandarejoined) {
    enum class way { cancel, newpass, stop, destructor, endofrun };
    const std::pair<way, const char*> ways[] = {{way::cancel, "cancel"},
                                                {way::newpass, "a new pass"},
                                                {way::stop, "stop"},
                                                {way::destructor, "the destructor"},
                                                {way::endofrun, "the end of the run"}};
    for (const auto& [how_, name] : ways)
        for (const int delayms : {0, 1, 5}) {
            SCOPED_TRACE(std::string(name) + " after " + std::to_string(delayms) + " ms");
            const ledger::listing l = pending();
            results first, second;
            int seen = 0;
            {
                ledger::widthworker w;
                w.start(l.widthpass(), how(), first.done());
                std::this_thread::sleep_for(std::chrono::milliseconds(delayms));
                switch (how_) {
                case way::cancel:
                    w.cancel();
                    break;
                case way::newpass:
                    w.start(l.widthpass(), how(), second.done());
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
                    w.start(l.widthpass(), how(), second.done()); // nothing once the run ends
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
