#pragma once
// Fills a long list on a thread of its own, with its own connection to the book, so that the
// window goes on painting and taking keys while the list it shows is read anew (after a write it
// could not follow, a lock or reads that failed): the list's days, its first page and the pass
// that finds its columns' widths, all made here, handed back whole and taken by the window in one
// step (listkeeper). The thread is handed what the list is to show and how to open the book
// (plain values), never a list or a connection.
//
// The fill is of the file the window's connection has open, or of none: the path opened anew
// must still name that file (its device and inode) before and after the open, else the list is
// filled by the window's connection. What the fill found of the book (its notes of the last write
// and of the rewrites, its sub lists' names, its schema) comes back with it, so that the window's
// connection can tell whether it finds the book as the fill did.
//
// One fill at a time, through a runner (platform/runner): a new one, cancel(), stop() and the
// destructor set the current fill's stop; `done` is not called once cancel() or stop() has
// returned, and no thread of the worker outlives it or the end of the run.
#include "ledger/listing.h"
#include "platform/ownconnection.h"
#include "platform/runner.h"

#include <functional>
#include <memory>
#include <optional>

namespace gildfern::ledger {

class fillworker {
  public:
    enum class outcome {
        filled, // the list, to be taken once the window's connection finds the book so
        here,   // the list cannot be filled on another connection (another file, a book without
                // notes of its writes): the window's connection fills it
        locked, // another program held the book locked past the fill's wait
        failed, // cut (a write of this process, a stop) or unreadable: filled again later
    };
    // What the list is to show.
    struct asked {
        QDate from;
        bool newestfirst = true;
        QString moneyformat;
        quint32 bandcolour = cellsource::nocolour;
        std::int64_t pagedfrom = listing::shortlist, rereadmost = listing::rereadlimit;
        // The file the window's connection reads (device and inode, as it was opened).
        std::uint64_t device = 0, inode = 0;
        // The pass that finds a long list's widths is made with the fill (else the list comes
        // sooner, its widths pending: a list the user waits for).
        bool widths = true;
    };
    struct filled {
        listing list; // of no connection: listing::handto gives it the window's
        std::int64_t schema = -1;
        std::optional<std::int64_t> last, rewrites;
        subnames names;
    };
    using finished = std::function<void(outcome, std::shared_ptr<filled>)>;

    // Starts nothing (false) once the run is ending.
    bool start(asked what, db::opening how, finished done);
    void cancel() { fills.cancel(); }
    void stop() { fills.stop(); } // cancels the fill and joins every thread
    // Waits for the fill started last to end (its `done` has then been called, unless it was
    // cancelled).
    void wait() { fills.wait(); }

  private:
    runner fills;
};

} // namespace gildfern::ledger
