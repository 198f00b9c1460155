#pragma once
// The kept totals of a long book made again from its items beside the window (booktotals::tidy on
// a connection of its own to the file the window reads, db::beside), so that the window goes on
// while every item is read and written: a million items take seconds. A write of the window's own
// on the same file interrupts it rather than waiting for it (db::background), and it is tried
// again at a later upkeep. Stopped and joined by stop(), the destructor and the end of the run.
#include "app/keptsums.h"
#include "platform/ownconnection.h"
#include "platform/runner.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace gildfern::booktotals {

class remakebeside {
  public:
    // What the upkeep beside the window came to: `later` also when it gave way to a write of the
    // window, was stopped, or could not open the window's file (another under its name).
    struct outcome {
        upkeep how = upkeep::later;
        int failure = 0; // on cannot, as tidy gives it
    };

    // Starts the upkeep of the file `how` opens; distrust: what the window's count found wrong,
    // taken on the thread's connection first. `ended` is called on the thread once it is done,
    // unless it was stopped (it may only hand the news on, e.g. queue a step to the window).
    remakebeside(db::opening how, std::optional<countverdict> distrust, std::function<void()> ended);
    remakebeside(const remakebeside&) = delete;
    remakebeside& operator=(const remakebeside&) = delete;
    ~remakebeside();

    bool done() const { return done_->load(); }
    // What it came to once done.
    outcome result();
    void stop();

  private:
    struct found {
        std::mutex lock;
        outcome o;
    };
    std::shared_ptr<std::atomic<bool>> done_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<found> found_ = std::make_shared<found>();
    runner remakes_;
};

} // namespace gildfern::booktotals
