#pragma once
// Reads what a list follows a large write of another program by (listing::readfollow) on a thread
// of its own, with its own connection to the book, so that the window goes on painting and taking
// keys while the rows written are read. The thread is handed the list's basis and how to open the
// book (plain values), never the list or a connection; what it read goes to `done` on that thread,
// which may only hand it on (queue it to the window), never wait for the thread that cancels.
//
// One read at a time: a new one, cancel(), stop() and the destructor set the current read's stop,
// which the engine hears within milliseconds as it reads or waits for a lock; `done` is not called
// once cancel() or stop() has returned. stop() and the destructor join every thread, as the end of
// the run (runend) does, so no thread of the worker outlives it.
#include "ledger/listing.h"
#include "platform/ownconnection.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace gildfern::ledger {

class followworker {
  public:
    enum class outcome {
        read,   // the rows written, to be taken by the list once its connection finds the book so
        refill, // the list cannot follow this write by a read: it is filled anew
        locked, // another program held the book locked past the read's wait
        failed, // cut (a write of this process, a stop) or unreadable: the list follows on its thread
    };
    using finished = std::function<void(outcome, std::optional<listing::followread>)>;

    followworker();
    followworker(const followworker&) = delete;
    followworker& operator=(const followworker&) = delete;
    ~followworker();

    // Starts nothing once the run is ending.
    void start(listing::followbasis basis, db::opening how, finished done);
    void cancel();
    void stop(); // cancels the read and joins every thread
    // Waits for the read started last to end (its `done` has then been called, unless it was
    // cancelled).
    void wait();

  private:
    struct running {
        std::atomic<bool> stop{false};
        std::mutex lock;
        std::condition_variable idle;
        bool calling = false; // `done` runs
        std::atomic<bool> ended{false};
        std::thread thread;
        void run(const listing::followbasis& basis, const db::opening& how, const finished& done);
    };
    static void cancel(running& r);
    void reap(); // joins the threads of the reads that ended; under jobslock
    std::mutex jobslock;
    std::vector<std::unique_ptr<running>> jobs; // the last one is the current read
};

} // namespace gildfern::ledger
