#pragma once
// The count of a long book's kept totals against its items (booktotals::countkept), read beside
// the window through the program's runner (platform/runner), with its own connection to the file
// the window reads (db::beside: another file under the book's name is not counted), so that the
// window goes on while every item is read. Stopped and joined by stop(), the destructor and the
// end of the run, within a millisecond or so of the stop; none starts once the run is ending.
#include "app/keptsums.h"
#include "platform/ownconnection.h"
#include "platform/runner.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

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
    // a file that cannot be read, another file under the book's name).
    bool done() const { return done_->load(); }
    // What it found once done; nothing while it counts, when it failed, or when the book keeps no
    // totals as the program makes them.
    std::optional<countverdict> verdict();
    // Stops the count and joins the thread.
    void stop();

  private:
    struct found {
        std::mutex lock;
        std::optional<countverdict> verdict;
    };
    std::shared_ptr<std::atomic<bool>> done_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<found> found_ = std::make_shared<found>();
    runner counts_;
};

} // namespace gildfern::booktotals
