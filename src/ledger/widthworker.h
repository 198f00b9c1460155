#pragma once
// Runs a list's width job (ledger/widthjob) on a thread of its own, with its own connection to the
// book file, so that a fill shows at once and its widths follow. The thread is handed the job (plain
// values) and how to open the book (db::opening), never a connection or the list: it opens its own
// connection, closes it itself and hands back a widthresult. A long job is split by key over
// several threads (widthjob::parts), each with a connection of its own; the job's thread joins
// them before it ends.
//
// The jobs run through a runner (platform/runner): each has its own stop, which the engine looks at
// while the job reads and while it waits for a lock (db::background), and the job ends within
// milliseconds whenever it is set, before its read began too. `done` is never called once cancel()
// or stop() has returned, and no thread of the worker outlives it or the end of the run. `done` is
// called on the job's thread: it may only hand the result on (e.g. queue it to the window).
#include "ledger/widthjob.h"
#include "platform/ownconnection.h"
#include "platform/runner.h"

#include <functional>
#include <memory>
#include <mutex>

namespace gildfern::ledger {

// The pass itself, on the calling thread (its spans on threads of their own, joined before it
// returns), each span on a connection of its own made from `how`; false when it was cut or could
// not read the book. For a thread that has made a list and finds its widths before handing it on.
bool widthpass(const widthjob& job, const db::opening& how, const std::atomic<bool>& stop, widthresult& out);
// The page cache (KiB) of each connection of a pass split into `spans` parts: the parts share what
// a pass on one connection keeps, each down to a floor that still holds a span's path down the
// table.
int passcachekib(int spans);

class widthworker {
  public:
    // ok: the result holds the widths of every listed entry; false: the job was cut (a write of
    // this process to the book) or could not read the book.
    using finished = std::function<void(widthresult result, bool ok)>;

    // Starts nothing once the run is ending.
    void start(widthjob job, db::opening how, finished done);
    void cancel() { jobs.cancel(); }
    // Cancels the job and joins every thread.
    void stop() { jobs.stop(); }
    // Waits for the job started last to end (its `done` has then been called, unless it was
    // cancelled).
    void wait() { jobs.wait(); }

    // The threads of every runner started and not yet ended.
    static int unjoined() { return runner::unjoined(); }

  private:
    // Held by a job while it passes over the list, so that the worker's passes run one at a time
    // (shared with the threads: a thread may outlive the worker's reap of its job).
    std::shared_ptr<std::mutex> onepass = std::make_shared<std::mutex>();
    runner jobs; // last: its threads, which use the members above, are joined first
};

} // namespace gildfern::ledger
