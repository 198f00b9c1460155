#pragma once
// Runs a list's width job (ledger/widthjob) on a thread of its own, with its own connection to the
// book file, so that a fill shows at once and its widths follow. The thread is handed the job (plain
// values) and how to open the book (db::opening), never a connection or the list: it opens its own
// connection, closes it itself and hands back a widthresult. A long job is split by key over
// several threads (widthjob::parts), each with a connection of its own; the job's thread joins
// them before it ends.
//
// Each job has its own stop, which the engine looks at while the job reads and while it waits for
// a lock (db::background): a new job, cancel(), stop() and the destructor set it, and the job ends
// within milliseconds whenever it is set, before its read began too. `done` is never called after
// they return; stop() and the destructor also join every thread, as does the end of the run
// (runend), so no thread of the worker outlives it. `done` is called on the worker's thread, outside
// the worker's lock: it may only hand the result on (e.g. queue it to the window), never wait for
// the thread that cancels. The end of the run may stop the worker from another thread than its
// owner's: the jobs are kept under a lock of the worker's, taken by every call.
#include "ledger/widthjob.h"
#include "platform/ownconnection.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace gildfern::ledger {

class widthworker {
  public:
    // ok: the result holds the widths of every listed entry; false: the job was cut (a write of
    // this process to the book) or could not read the book.
    using finished = std::function<void(widthresult result, bool ok)>;
    widthworker();
    widthworker(const widthworker&) = delete;
    widthworker& operator=(const widthworker&) = delete;
    ~widthworker();

    // Starts nothing once the run is ending.
    void start(widthjob job, db::opening how, finished done);
    void cancel();
    // Cancels the job and joins every thread.
    void stop();
    // Waits for the job started last to end (its `done` has then been called, unless it was
    // cancelled).
    void wait();

    // The threads of every worker started and not yet joined.
    static int unjoined();

  private:
    // One job on its thread; shared by the worker (which stops and joins it) and the thread.
    struct running {
        std::atomic<bool> stop{false};
        std::mutex lock;
        std::condition_variable idle;
        bool calling = false; // `done` runs
        std::atomic<bool> ended{false};
        std::thread thread;

        void run(const widthjob& job, const db::opening& how, const finished& done, std::mutex& onepass);
        bool pass(const widthjob& job, const db::opening& how, widthresult& out);
        // One span on a connection of its own.
        bool span(const widthjob& job, const db::opening& how, keyspan keys, int index, passmarks& marks,
                  widthpart& out);
    };
    static void cancel(running& r);
    static void join(running& r);
    void reap(); // joins the threads of the jobs that ended; under jobslock
    std::mutex jobslock;
    std::vector<std::unique_ptr<running>> jobs; // the last one is the current job
    // Held by a job while it passes over the list, so that the worker's passes run one at a time
    // (shared with the threads: a thread may outlive the worker's reap of its job).
    std::shared_ptr<std::mutex> onepass = std::make_shared<std::mutex>();
};

} // namespace gildfern::ledger
