#include "platform/runend.h"
#include "platform/runner.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace gildfern;

namespace {

struct owner {
    std::atomic<bool> removed{false};
    std::atomic<int> calls{0}, late{0};
};

} // namespace

// The end of the run on one thread while owners come and go on another: once an owner's remove()
// has returned, its stop is never called (nor still running), however the two meet.
TEST(runend, astopisnotcalledonceitsownerremovedit) {
    constexpr int rounds = 20000;
    std::vector<owner> owners(rounds);
    std::atomic<bool> quit{false};
    std::thread ender([&] {
        while (!quit.load())
            runend::stopall(false);
    });
    for (owner& o : owners) {
        runend::add(&o, [&o] {
            ++o.calls;
            if (o.removed.load()) ++o.late;
        });
        std::this_thread::yield();
        runend::remove(&o);
        o.removed = true;
    }
    quit = true;
    ender.join();
    runend::resume();
    int late = 0, called = 0;
    for (const owner& o : owners) {
        late += o.late.load();
        called += o.calls.load() > 0 ? 1 : 0;
    }
    EXPECT_EQ(late, 0);
    EXPECT_GT(called, 0); // the two did meet
}

// A stop may remove its own owner (its work ended, the owner lets go): that neither waits for
// itself nor leaves the stop for the next end.
TEST(runend, astopthatremovesitsownownerendsandisgone) {
    owner o;
    runend::add(&o, [&o] {
        ++o.calls;
        runend::remove(&o);
    });
    runend::stopall(false);
    runend::stopall(false);
    EXPECT_EQ(o.calls.load(), 1);
}

// The program's state is made before anything runs beside the window, and it goes away at exit
// after the statics made later: a runner it holds then still removes its stop. The child runs
// anew (threadsafe style), so nothing in it has used the end of the run before the holder is made.
TEST(runenddeathtest, anownermadebeforethefirststopgoesawayatexit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            struct holder {
                std::unique_ptr<runner> r;
            };
            static holder made;
            made.r = std::make_unique<runner>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
