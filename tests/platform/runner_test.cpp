#include "platform/runend.h"
#include "platform/runner.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

using namespace gildfern;

namespace {

// A job that works until its stop or for `ms`, and counts the calls made with what it found.
struct counted {
    std::atomic<int> calls{0}, stopped{0};
    runner::work job(int ms) {
        return [this, ms](const std::atomic<bool>& stop) -> std::function<void()> {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
            while (!stop && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (stop) ++stopped;
            return [this] { ++calls; };
        };
    }
};

} // namespace

// However a job is stopped, early or late in its work or while its call is being made, its call
// is not made once the stop has returned, and the ways that join leave no thread behind; the end
// of the run starts nothing new, and a job that throws makes no call. Every owner of work beside
// the window (the list's width pass, its read of a large write, the heap's trim) runs through this.
TEST(runner, stoppedjobsendandarejoined) {
    enum class way { none, cancel, newjob, stop, destructor, endofrun, throws };
    const std::pair<way, const char*> ways[] = {
        {way::none, "left to end"},          {way::cancel, "cancel"},
        {way::newjob, "a new job"},          {way::stop, "stop"},
        {way::destructor, "the destructor"}, {way::endofrun, "the end of the run"},
        {way::throws, "its work throws"}};
    for (const auto& [how, name] : ways)
        for (const int delayms : {0, 2, 30}) {
            SCOPED_TRACE(std::string(name) + " after " + std::to_string(delayms) + " ms");
            counted first, second;
            int seen = -1;
            {
                runner r;
                if (how == way::throws) {
                    ASSERT_TRUE(r.start([](const std::atomic<bool>&) -> std::function<void()> {
                        throw std::runtime_error("unreadable");
                    }));
                } else {
                    ASSERT_TRUE(r.start(first.job(10)));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(delayms));
                switch (how) {
                case way::none:
                case way::throws:
                case way::destructor:
                    break;
                case way::cancel:
                    r.cancel();
                    seen = first.calls;
                    break;
                case way::newjob:
                    ASSERT_TRUE(r.start(second.job(1)));
                    seen = first.calls;
                    break;
                case way::stop:
                    r.stop();
                    seen = first.calls;
                    EXPECT_EQ(runner::unjoined(), 0);
                    EXPECT_FALSE(r.running());
                    break;
                case way::endofrun:
                    runend::stopall(true);
                    seen = first.calls;
                    EXPECT_EQ(runner::unjoined(), 0);
                    EXPECT_FALSE(r.start(second.job(1))); // nothing once the run ends
                    break;
                }
                if (how == way::none || how == way::newjob || how == way::throws) r.wait();
                if (how == way::none) {
                    EXPECT_EQ(first.calls, 1);
                    EXPECT_FALSE(r.running());
                }
            }
            runend::resume();
            EXPECT_EQ(runner::unjoined(), 0);
            if (seen >= 0) {
                EXPECT_EQ(first.calls, seen); // no call once the stop returned
            }
            EXPECT_LE(first.calls, 1);
            EXPECT_EQ(second.calls, how == way::newjob ? 1 : 0);
            if (how == way::throws) {
                EXPECT_EQ(first.calls, 0);
            }
        }
}

// A stop that comes while the call is being made waits for it to return: the caller may then let
// go of what the call uses.
TEST(runner, astopwaitsforacallunderway) {
    std::atomic<bool> incall{false}, release{false}, returned{false};
    runner r;
    ASSERT_TRUE(r.start([&](const std::atomic<bool>&) -> std::function<void()> {
        return [&] {
            incall = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            returned = true;
        };
    }));
    while (!incall)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    r.cancel();
    EXPECT_TRUE(returned);
    releaser.join();
    r.stop();
    EXPECT_EQ(runner::unjoined(), 0);
}
