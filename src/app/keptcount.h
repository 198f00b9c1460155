#pragma once
// The count of a long book's kept totals against its items (booktotals::countkept), read on a
// thread of its own with its own connection to the book's file, so that the window goes on while
// every item's key is read. Stopped and joined by stop(), the destructor and the end of the run
// (runend), within a millisecond or so of the stop; none starts once the run is ending.
#include "app/keptsums.h"
#include "platform/ownconnection.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace gildfern::booktotals {

class countbeside {
  public:
    // Starts the count of the file `how` opens; `ended` is called on the counting thread once it is
    // done, unless it was stopped (it may only hand the news on, e.g. queue a step to the window).
    countbeside(db::opening how, std::function<void()> ended);
    countbeside(const countbeside&) = delete;
    countbeside& operator=(const countbeside&) = delete;
    ~countbeside();

    // The count ended: counted, stopped, or failed (a lock held for longer than a connection waits,
    // a file that cannot be read).
    bool done() const { return done_.load(); }
    // What it found once done; nothing while it counts, when it failed, or when the book keeps no
    // totals as the program makes them.
    std::optional<countverdict> verdict();
    // Stops the count and joins the thread.
    void stop();

  private:
    void count(const db::opening& how);

    std::atomic<bool> stop_{false}, done_{false};
    std::function<void()> ended_;
    std::mutex joining_; // the thread, against a stop from the end of the run
    std::mutex lock_;    // the verdict
    std::optional<countverdict> verdict_;
    std::thread thread_;
};

} // namespace gildfern::booktotals
