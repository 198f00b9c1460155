#pragma once
// Runs a list's pass over every entry (the texts its columns fit) on a thread of its own, with
// its own connection to the book file, so that a fill shows at once and its widths follow.
// The thread is handed how to open the book (db::opening), never a connection: it opens its own
// and closes it itself. A new pass, cancel(), stop() and the destructor stop the pass running
// (its read is interrupted) and its `done` is never called after they return; stop() and the
// destructor also join every thread, as does the end of the run (runend), so no thread of the
// worker outlives it. Only those wait for the threads, so that a fill never waits for the key of
// a connection it no longer needs. `done` is called on the worker's thread, outside the worker's
// lock: it may only hand the result on (e.g. queue it to the window), never wait for the thread
// that cancels.
#include "ledger/listing.h"

#include <atomic>
#include <condition_variable>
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
    widthworker();
    widthworker(const widthworker&) = delete;
    widthworker& operator=(const widthworker&) = delete;
    ~widthworker();

    // Starts nothing once the run is ending.
    void start(listing work, db::opening how, finished done);
    void cancel();
    // Cancels the pass and joins every thread.
    void stop();
    // Waits for the pass started last to end (its `done` has then been called, unless it was
    // cancelled).
    void wait();

    // The threads of every worker started and not yet joined.
    static int unjoined();

  private:
    // One pass and its thread; shared by the worker (which cancels and joins it) and the thread.
    struct job {
        std::mutex lock;
        std::condition_variable idle;
        sqlite3* running = nullptr; // the pass's connection while it is open and may read
        bool stop = false;
        bool calling = false; // `done` runs
        std::atomic<bool> ended{false};
        std::thread thread;

        // The thread's whole work: the pass on a connection of its own, then `done` unless
        // cancelled.
        void run(const std::shared_ptr<listing>& work, const db::opening& how, const finished& done);
    };
    class reader;
    static void cancel(job& j);
    static void join(job& j);
    void reap();                            // joins the threads of the passes that ended
    std::vector<std::unique_ptr<job>> jobs; // the last one is the current pass
};

} // namespace gildfern::ledger
