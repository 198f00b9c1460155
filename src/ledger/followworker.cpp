#include "ledger/followworker.h"

#include "app/keptsums.h"
#include "platform/dbwait.h"
#include "platform/filekeys.h"

#include <memory>
#include <sqlite3.h>

namespace gildfern::ledger {

namespace {

using outcome = followworker::outcome;

// The read on this thread's own connection; refill when the path no longer names the file the
// list's connection reads.
outcome readon(const listing::followbasis& basis, const db::opening& how, const std::atomic<bool>& stop,
               std::optional<listing::followread>& read) {
    const db::connection::watched listed{QString(), how.path, basis.device, basis.inode, nullptr};
    if (basis.inode == 0 || !listed.stillthere()) return outcome::refill;
    // The book's key is kept from the window's own open: the open derives none.
    db::filekeys::prepare(how.path, how.key, &stop);
    if (stop) return outcome::failed;
    db::ownconnection own(how, &stop);
    const std::vector<db::connection::watched> files = own.get().files();
    if (files.empty() || files.front().device != basis.device || files.front().inode != basis.inode)
        return outcome::refill;
    // The rows written lie spread over the whole book, each read once: a small cache.
    own.get().exec(QStringLiteral("PRAGMA cache_size=-2048"));
    // A write of this process to the book interrupts the read; the stop ends it.
    const db::background giveway(own.get(), &stop);
    for (int n = 0; n < followworker::chases && !stop; ++n) {
        read.reset(); // one read held at a time
        read = listing::readfollow(own.get(), basis);
        if (!read) return outcome::refill;
        // Written again meanwhile: the list would find the book moved on from this read.
        const std::optional<std::int64_t> last = booktotals::lastwrite(own.get());
        if (last && *last == read->last && booktotals::rewrites(own.get()) == read->rewrites) break;
    }
    return stop ? outcome::failed : outcome::read;
}

} // namespace

void followworker::start(listing::followbasis basis, db::opening how, finished done) {
    reads.start([basis = std::move(basis), how = std::move(how),
                 done = std::move(done)](const std::atomic<bool>& stop) -> std::function<void()> {
        auto read = std::make_shared<std::optional<listing::followread>>();
        outcome found = outcome::failed;
        try {
            found = readon(basis, how, stop, *read);
        } catch (const db::error& e) {
            found = e.code() == SQLITE_BUSY || e.code() == SQLITE_LOCKED ? outcome::locked
                    : e.code() == SQLITE_INTERRUPT && !stop              ? outcome::cut
                                                                         : outcome::failed;
        } catch (...) {
            found = outcome::failed;
        }
        if (found != outcome::read) read->reset();
        return [done, found, read] { done(found, std::move(*read)); };
    });
}

} // namespace gildfern::ledger
