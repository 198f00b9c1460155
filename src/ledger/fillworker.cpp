#include "ledger/fillworker.h"

#include "app/keptsums.h"
#include "ledger/widthworker.h"
#include "platform/dbwait.h"
#include "platform/filekeys.h"

#include <sqlite3.h>

namespace gildfern::ledger {

namespace {

using outcome = fillworker::outcome;

outcome fillon(const fillworker::asked& a, const db::opening& how, const std::atomic<bool>& stop,
               fillworker::filled& out) {
    const db::connection::watched listed{QString(), how.path, a.device, a.inode, nullptr};
    if (a.inode == 0 || !listed.stillthere()) return outcome::here;
    // The book's key is kept from the window's own open: the open derives none.
    db::filekeys::prepare(how.path, how.key, &stop);
    if (stop) return outcome::failed;
    db::ownconnection own(how, &stop);
    db::connection& c = own.get();
    const std::vector<db::connection::watched> files = c.files();
    if (files.empty() || files.front().device != a.device || files.front().inode != a.inode)
        return outcome::here;
    // The fill reads the kept days and a page: a small cache, not one the size of the book.
    c.exec(QStringLiteral("PRAGMA cache_size=-2048"));
    // A write of this process to the book interrupts the fill; the stop ends it.
    const db::background giveway(c, &stop);
    listing& list = out.list;
    list.moneyformat = a.moneyformat;
    list.bandcolour = a.bandcolour;
    list.pagedfrom = a.pagedfrom;
    list.rereadmost = a.rereadmost;
    {
        const readsnapshot read(c); // the balance, the notes and the list agree
        if (!booktotals::haskeptsums(c)) return outcome::here;
        out.last = booktotals::lastwrite(c);
        if (!out.last) return outcome::here; // nothing tells the window's connection the book as read
        out.rewrites = booktotals::rewrites(c);
        out.names = readsubnames(c);
        out.schema = c.scalar(QStringLiteral("PRAGMA schema_version"));
        list.fillwidthslater(c, a.from, readtotals(c, a.from).balance(), a.newestfirst);
    }
    // The widths too, at once: a list taken with them follows the writes made since in place.
    if (a.widths && list.widthspending() && !stop) {
        widthresult found;
        if (widthpass(list.job(), how, stop, found)) list.takewidths(std::move(found));
    }
    list.letgoconnection();
    return stop ? outcome::failed : outcome::filled;
}

} // namespace

bool fillworker::start(asked what, db::opening how, finished done) {
    return fills.start([what = std::move(what), how = std::move(how),
                        done = std::move(done)](const std::atomic<bool>& stop) -> std::function<void()> {
        auto made = std::make_shared<filled>();
        outcome found = outcome::failed;
        try {
            found = fillon(what, how, stop, *made);
        } catch (const db::error& e) {
            found = e.code() == SQLITE_BUSY || e.code() == SQLITE_LOCKED ? outcome::locked : outcome::failed;
        } catch (...) {
            found = outcome::failed;
        }
        made->list.letgoconnection();
        if (found != outcome::filled) made.reset();
        return [done, found, made] { done(found, made); };
    });
}

} // namespace gildfern::ledger
