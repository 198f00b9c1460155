#pragma once
// Runs a list's pass over every entry (the texts its columns fit) on a thread of its own, with
// its own connection to the book file, so that a fill shows at once and its widths follow.
// A new pass, cancel() and the destructor stop the pass running (its read is interrupted) and
// its `done` is never called after they return; only the destructor waits for its thread, so
// that a fill never waits for the key of a connection it no longer needs. `done` is called on
// the worker's thread: it may only hand the result on (e.g. queue it to the window).
#include "ledger/listing.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct sqlite3;

namespace gildfern::ledger {

class widthworker {
  public:
    using finished = std::function<void(std::shared_ptr<listing> work, bool ok)>;
    widthworker() = default;
    widthworker(const widthworker&) = delete;
    widthworker& operator=(const widthworker&) = delete;
    ~widthworker();

    void start(listing work, const QString& path, const QString& key, finished done);
    void cancel();
    // Waits for the pass started last to end (its `done` has then been called, unless it was
    // cancelled).
    void wait();

  private:
    struct job {
        std::mutex lock;
        sqlite3* running = nullptr; // the job's connection while it reads
        bool stop = false;
        std::atomic<bool> ended{false};
        std::thread thread;
    };
    void reap();                            // joins the threads of the passes that ended
    std::vector<std::unique_ptr<job>> jobs; // the last one is the current pass
};

} // namespace gildfern::ledger
