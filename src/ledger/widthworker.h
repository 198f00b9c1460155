#pragma once
// Runs a list's pass over every entry (the texts its columns fit) on a thread of its own, with
// its own connection to the book file, so that a fill shows at once and its widths follow.
// The thread is handed how to open the book (db::opening), never a connection: it opens its own
// and closes it itself. A new pass, cancel(), stop() and the destructor stop the pass running
// (its read is interrupted) and its `done` is never called after they return; stop() and the
// destructor also join every thread, as does the end of the run (runend), so no thread of the
// worker outlives it. Only those wait for the threads, so that a fill never waits for the key of
// a connection it no longer needs. A long pass is split by key over several threads, each with a
// connection of its own (listing::widthparts); the job's thread joins them before it ends, and a
// stop interrupts every one of their reads. `done` is called on the worker's thread, outside the worker's
// lock: it may only hand the result on (e.g. queue it to the window), never wait for the thread
// that cancels.
#include "ledger/listing.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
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
        std::vector<sqlite3*> running; // the pass's connections while they are open and may read
        bool stop = false;
        // The spans of keys of a split pass, read on its first connection: the other parts wait
        // for them (spansknown; none: the pass cannot go on).
        using span = std::pair<std::int64_t, std::int64_t>;
        std::vector<span> spans;
        bool spansknown = false;
        bool calling = false; // `done` runs
        std::atomic<bool> ended{false};
        std::thread thread;

        // The thread's whole work: the pass on a connection of its own, then `done` unless
        // cancelled.
        void run(const std::shared_ptr<listing>& work, const db::opening& how, const finished& done);
        // The pass on one connection, or split into `parts` (one on this thread); false as scanwidths.
        bool single(listing& work, const db::opening& how);
        bool split(listing& work, const db::opening& how, int parts);
        // Part i (from 1) of a split pass, on a thread of its own.
        bool part(const listing& work, const db::opening& how, std::size_t i, listing::widthpart& out);
        void publish(std::vector<span> found);
    };
    class reader;
    static void cancel(job& j);
    static void join(job& j);
    void reap();                            // joins the threads of the passes that ended
    std::vector<std::unique_ptr<job>> jobs; // the last one is the current pass
};

} // namespace gildfern::ledger
