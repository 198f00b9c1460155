#pragma once
// Reads what a list follows a large write of another program by (listing::readfollow) on a thread
// of its own, with its own connection to the book, so that the window goes on painting and taking
// keys while the rows written are read. The thread is handed the list's basis and how to open the
// book (plain values), never the list or a connection; what it read goes to `done` on that thread,
// which may only hand it on (queue it to the window), never wait for the thread that cancels.
//
// The read is of the file the list's connection has open, or of none: the path opened anew must
// still name that file (the basis's device and inode) before and after the open, else the list is
// filled anew. A book written again while it was read is read again at once, a few times, so that
// under a steady writer what comes back is the book as it is now, or nearly.
//
// One read at a time, through a runner (platform/runner): a new one, cancel(), stop() and the
// destructor set the current read's stop, which the engine hears within milliseconds as it reads
// or waits for a lock; `done` is not called once cancel() or stop() has returned, and no thread of
// the worker outlives it or the end of the run.
#include "ledger/listing.h"
#include "platform/ownconnection.h"
#include "platform/runner.h"

#include <functional>
#include <optional>

namespace gildfern::ledger {

class followworker {
  public:
    enum class outcome {
        read,   // the rows written, to be taken by the list once its connection finds the book so
        refill, // the list cannot follow this write by a read (another file, say): it is filled anew
        locked, // another program held the book locked past the read's wait
        cut,    // a write of this process interrupted it: read again, however often
        failed, // unreadable, or stopped: read again, a few times
    };
    using finished = std::function<void(outcome, std::optional<listing::followread>)>;

    // Reads again, at once, a book written while it was read: at most this many reads in all.
    static constexpr int chases = 4;

    // Starts nothing once the run is ending.
    void start(listing::followbasis basis, db::opening how, finished done);
    void cancel() { reads.cancel(); }
    void stop() { reads.stop(); } // cancels the read and joins every thread
    // Waits for the read started last to end (its `done` has then been called, unless it was
    // cancelled).
    void wait() { reads.wait(); }

  private:
    runner reads;
};

} // namespace gildfern::ledger
