#include "ledger/listkeeper.h"

#include "app/keptsums.h"
#include "platform/dbwait.h"
#include "platform/runner.h"

#include <malloc.h>
#include <sqlite3.h>
#include <utility>

namespace gildfern::ledger {

namespace {

bool islock(int code) {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

std::int64_t schemaof(db::connection& book) {
    return book.scalar(QStringLiteral("PRAGMA schema_version"));
}

} // namespace

listkeeper::listkeeper(std::function<void()> n) : notice(std::move(n)) {
    rows.moved = [this] {
        if (notice) notice();
    };
}

listkeeper::~listkeeper() {
    // No result reaches a keeper being taken down.
    widths.stop();
    reader.stop();
    filler.stop();
    trims.stop();
}

void listkeeper::dropwidths() {
    ++generation;
    passing = false;
    widths.cancel();
    dropfollow();
    dropfill();
}

void listkeeper::dropfill() {
    ++fillgen;
    if (filling) filler.cancel();
    filling = false;
    filledin.reset();
}

void listkeeper::dropfollow() {
    ++readgen;
    if (reading) reader.cancel();
    reading = false;
    readin.reset();
}

bool listkeeper::waitfollow() {
    reader.wait();
    filler.wait();
    // reading, filling: its step is posted, not yet run
    return reading || readin.has_value() || filling || filledin;
}

void listkeeper::readaside(std::function<db::opening()> how,
                           std::function<void(std::function<void()>)> poster) {
    asidehow = std::move(how);
    asidepost = std::move(poster);
}

listing listkeeper::emptied() const {
    listing next;
    next.moved = rows.moved;
    next.pagedfrom = rows.pagedfrom;
    next.rereadmost = rows.rereadmost;
    return next;
}

void listkeeper::clear() {
    dropwidths();
    rows.clear();
    listready = false;
    owed = false;
    locked = false;
}

void listkeeper::fill(db::connection& book, const view& v, moneysum balance, bool widthslater) {
    dropwidths();
    // The list filled before is freed beside the window, as a list taken is.
    if (!rows.whole()) letgo(std::exchange(rows, emptied()));
    listready = false;
    owed = false;
    locked = false;
    rows.moneyformat = v.moneyformat;
    rows.bandcolour = bandcolour;
    try {
        noteschema(book, schemaof(book)); // before the read: a change during it shows as moved
        if (widthslater)
            rows.fillwidthslater(book, v.from, balance, v.newestfirst);
        else
            rows.fill(book, v.from, balance, v.newestfirst);
    } catch (...) {
        rows.clear();
        throw;
    }
    // The list keeps the book's stamp from before its read: a write during it shows as stale.
    shown = v;
    listready = true;
}

bool listkeeper::ask(db::connection& book, const view& v, moneysum balance) {
    if (asidehow && asidepost && longfrom(book, v.from)) {
        const std::vector<db::connection::watched> files = book.files();
        if (!files.empty() && asidehow().path == book.path()) {
            if (rows.openof() != book.openid()) {
                // Rows of another book, or of this file as an earlier open read it, are never shown
                // under the book now open, not even until its list comes.
                dropwidths();
                letgo(std::exchange(rows, emptied()));
                listready = false;
                owed = false;
                locked = false;
            }
            // The list comes as soon as it is read, its widths found after it (startwidths): a
            // fill the book moved on from meanwhile is made again with them (refresh).
            startfill(book, v, files.front(), false);
            if (filling) return true;
        }
    }
    fill(book, v, balance, true);
    return false;
}

bool listkeeper::longfrom(db::connection& book, const QDate& from) const {
    try {
        const db::nowait atonce(book);
        const std::optional<std::int64_t> n = listing::countfrom(book, from);
        return n && *n >= rows.pagedfrom;
    } catch (...) {
        return false; // filled here, where what keeps it from being read is told
    }
}

bool listkeeper::refresh(db::connection& book, const view& v, const std::function<moneysum()>& others,
                         bool widthslater) {
    if (!book.isopen()) return false;
    const bool here = std::exchange(fillhere, false);
    if (filling) {
        // A fill beside the window under way: the list takes it once it is in.
        if (fillview == v && !here) return true;
        dropfill();
    }
    if (filledin) {
        switch (takefilled(book, v, others)) {
        case filltaken::current:
            return true;
        case filltaken::unreadable:
            return false;
        case filltaken::behind:  // follows the writes made since, below
        case filltaken::dropped: // filled again
            break;
        }
    }
    // Another program's write of a few days (a sync, the user's script), wherever they fall, costs
    // what it wrote: the list reads those days again in place, its widths kept and refitted.
    if (listready && !owed && shown == v && !rows.widthspending()) {
        // A read beside the window is under way: the list takes it once it is in.
        if (reading) return true;
        bool appended = false, started = false;
        if (!aside([&] {
                const db::nowait atonce(book);
                const readsnapshot read(book);
                // A schema changed since the fill: the list is filled anew, which reads the kept
                // totals only where the book still keeps them as the program makes them.
                if (schemaof(book) == schemaat || onlysumsmoved(book))
                    followwrite(book, others, appended, started);
            })) {
            // Another program's lock met while following (a steady writer commits often): the
            // list stays as it was and follows the write once the book is free, in place, not
            // filled anew.
            if (locked) owed = false;
            return false;
        }
        if (appended || started) {
            locked = false;
            return true;
        }
    }
    // A long list is filled beside the window, unless the caller cannot wait for it.
    if (!here && fillaside(book, v)) return true;
    listing next = emptied();
    next.bandcolour = bandcolour;
    next.moneyformat = v.moneyformat;
    std::int64_t schema = -1;
    std::size_t rest = 0;
    if (!aside([&] {
            const db::nowait atonce(book);
            const readsnapshot read(book); // the totals and the list agree
            schema = schemaof(book);
            rest = booktotals::schemabutsums(book);
            const moneysum balance = others ? others() : moneysum();
            if (widthslater)
                next.fillwidthslater(book, v.from, balance, v.newestfirst);
            else
                next.fill(book, v.from, balance, v.newestfirst);
        }))
        return false;
    take(std::move(next), v);
    schemaat = schema;
    restat = rest;
    return true;
}

bool listkeeper::adopt(db::connection& book, listing&& ahead, const view& v) {
    if (!book.isopen()) return false;
    try {
        const db::nowait atonce(book);
        if (!ahead.asof(stampof(book))) return false;
        // Nothing written since the list was read, the schema neither.
        noteschema(book, schemaof(book));
    } catch (...) {
        return false;
    }
    ahead.moved = rows.moved;
    ahead.bandcolour = bandcolour;
    ahead.moneyformat = v.moneyformat;
    take(std::move(ahead), v);
    return true;
}

void listkeeper::upkept(db::connection& book, const bookstamp& before, const bookstamp& after,
                        bool notesmade) {
    if (!book.isopen() || !asof(before)) return;
    try {
        const db::nowait atonce(book);
        const readsnapshot read(book); // the stamp, the schema and the notes as one read finds them
        if (!(stampof(book) == after)) return;
        if (notesmade) noteschema(book, schemaof(book));
        rows.upkept(book, notesmade);
        noted();
    } catch (...) {
        // not known now: the next poll finds the book moved and reads it again, as for any write
    }
}

void listkeeper::noteschema(db::connection& book, std::int64_t version) {
    schemaat = version;
    restat = booktotals::schemabutsums(book);
}

bool listkeeper::onlysumsmoved(db::connection& book) {
    // The upkeep makes the kept totals again (another program wrote them wrong, or a count found
    // them off) by making their tables and triggers anew: a list of a million entries read again
    // for it would hold twice its rows while the new one is read. It stands when nothing else of
    // the schema moved and the totals made again hold its days as it lists them; else it is read
    // again, as for any change of the schema.
    if (rows.whole() || booktotals::schemabutsums(book) != restat || !booktotals::haskeptsums(book) ||
        !rows.keptdaysagree(book))
        return false;
    schemaat = schemaof(book);
    return true;
}

void listkeeper::followwrite(db::connection& book, const std::function<moneysum()>& others, bool& appended,
                             bool& started) {
    if (std::optional<listing::followread> in = std::exchange(readin, std::nullopt)) {
        // A read of another file (the book's replaced under its name) is never taken: the list is
        // filled anew, from the file this connection reads.
        if (!listing::samefile(book, *in)) return;
        // The rows read beside the window are taken when this connection finds the book as the
        // read did; a book written again since is read again there, however often it moves on.
        if (rows.sameasread(book, *in)) {
            cutreads = 0;
            appended = rows.takefollow(book, std::move(*in), others ? others() : moneysum());
            return;
        }
    }
    bool current = false;
    std::optional<listing::followbasis> b = rows.basis(book, current, false);
    if (current) {
        appended = true;
        if (others) others();
        return;
    }
    if (!b) return;
    const bool here = !asidehow || !asidepost || herenext;
    if (!here && b->last - b->written > asidefrom && asidehow().path == book.path()) {
        b = rows.basis(book, current, true);
        if (!b) return;
        startread(std::move(*b));
        started = true;
        return;
    }
    herenext = false;
    std::optional<listing::followread> r = listing::readfollow(book, *b);
    appended = r && rows.takefollow(book, std::move(*r), others ? others() : moneysum());
}

void listkeeper::startread(listing::followbasis basis) {
    reading = true;
    const std::uint64_t gen = readgen;
    const std::weak_ptr<const char> here = alive;
    // As the widths' steps: only values go to the thread, and its result comes back as a step on
    // the window's thread that finds the keeper through `here` and this list through `gen`.
    reader.start(std::move(basis), asidehow(),
                 [this, here, gen, post = asidepost](followworker::outcome found,
                                                     std::optional<listing::followread> read) {
                     post([this, here, gen, found, read = std::move(read)]() mutable {
                         if (here.expired() || gen != readgen || !reading) return;
                         reading = false;
                         switch (found) {
                         case followworker::outcome::read:
                             cutreads = 0;
                             readin = std::move(read);
                             break;
                         case followworker::outcome::refill:
                             owed = true;
                             break;
                         case followworker::outcome::locked:
                             // As a read here that met the lock: the write is followed once the
                             // book is free, in place, not filled anew.
                             locked = true;
                             break;
                         case followworker::outcome::cut:
                             // This program's own write (an F5 while the user types) came first:
                             // read again beside the window, however often, never filled anew for
                             // it (a whole fill beside the window held two long lists at once).
                             break;
                         case followworker::outcome::failed:
                             // Unreadable: read again beside the window; a book that fails every
                             // read is filled anew.
                             if (++cutreads >= readtries) {
                                 cutreads = 0;
                                 owed = true;
                             }
                             break;
                         }
                         if (notice) notice();
                     });
                 });
}

template <class F> bool listkeeper::aside(F&& read) {
    try {
        read();
        return true;
    } catch (const db::error& e) {
        owed = true;
        locked = islock(e.code());
    } catch (...) {
        owed = true;
        locked = false;
    }
    return false;
}

void listkeeper::take(listing&& next, const view& v) {
    dropwidths();
    listing old = std::exchange(rows, std::move(next));
    shown = v;
    listready = true;
    owed = false;
    locked = false;
    letgo(std::move(old));
}

void listkeeper::letgo(listing&& old) {
    if (old.whole()) return; // a short list: freed here, at little cost
    // What a long list kept of its entries (its days, marks and keys, blocks its pass's threads
    // made) is freed beside the window and given back to the system: the trim walks the whole
    // heap, and the freeing of a million marks took the window's thread a part of what the new
    // list cost it.
    auto held = std::make_shared<listing>(std::move(old));
    held->letgoconnection(); // nothing of it is read again
    trims.start([held = std::move(held)](const std::atomic<bool>& stop) mutable -> std::function<void()> {
        held.reset();
        if (!stop) malloc_trim(0);
        return {};
    });
}

bool listkeeper::fillaside(db::connection& book, const view& v) {
    // The list shown, filled anew because the book was written, is filled beside the window
    // whatever its length: a steady writer would have a short list filled here at every commit,
    // and so would the window's own saves between them (the entry shows a few milliseconds later,
    // when the fill is taken). A list of another view is filled here when short (it costs less
    // than handed over), beside the window when the kept days say it is long. A list whose fills
    // beside the window fail is filled there again at each poll, however often: the window tells
    // that it cannot be read (unreadable).
    if (!asidehow || !asidepost) return false;
    if (!(listready && shown == v) && !longfrom(book, v.from)) return false;
    const std::vector<db::connection::watched> files = book.files();
    if (files.empty() || asidehow().path != book.path()) return false;
    startfill(book, v, files.front());
    return filling;
}

void listkeeper::startfill(db::connection& book, const view& v, const db::connection::watched& file,
                           bool withwidths) {
    // The pass and read under way are of the list being replaced.
    dropwidths();
    fillworker::asked a;
    a.from = v.from;
    a.newestfirst = v.newestfirst;
    a.moneyformat = v.moneyformat;
    a.bandcolour = bandcolour;
    a.pagedfrom = rows.pagedfrom;
    a.rereadmost = rows.rereadmost;
    a.device = file.device;
    a.inode = file.inode;
    a.widths = withwidths;
    filling = true;
    fillview = v;
    fillopen = book.openid();
    const std::uint64_t gen = fillgen;
    const std::weak_ptr<const char> here = alive;
    // As the reads beside the window: only values go to the thread, and what it made comes back
    // as a step on the window's thread that finds the keeper through `here` and this fill through
    // `gen`.
    filling = filler.start(std::move(a), asidehow(),
                           [this, here, gen, post = asidepost](fillworker::outcome found,
                                                               std::shared_ptr<fillworker::filled> made) {
                               post([this, here, gen, found, made = std::move(made)]() mutable {
                                   if (here.expired() || gen != fillgen || !filling) return;
                                   filling = false;
                                   switch (found) {
                                   case fillworker::outcome::filled:
                                       failedfills = 0;
                                       filledin = std::move(made);
                                       break;
                                   case fillworker::outcome::here:
                                       owed = true;
                                       fillhere = true;
                                       break;
                                   case fillworker::outcome::locked:
                                       // Filled again beside the window once the book is free.
                                       owed = true;
                                       locked = true;
                                       break;
                                   case fillworker::outcome::failed:
                                       // Filled again at the next poll (the window's timer), not
                                       // at once: a book that fails every read costs no more.
                                       ++failedfills;
                                       owed = true;
                                       return;
                                   }
                                   if (notice) notice();
                               });
                           });
}

listkeeper::filltaken listkeeper::takefilled(db::connection& book, const view& v,
                                             const std::function<moneysum()>& others) {
    const std::shared_ptr<fillworker::filled> in = std::exchange(filledin, nullptr);
    if (!(fillview == v) || book.openid() != fillopen) return filltaken::dropped;
    bool same = false;
    std::int64_t schema = -1;
    std::size_t rest = 0;
    try {
        const db::nowait atonce(book);
        const readsnapshot read(book);
        schema = schemaof(book);
        const std::optional<std::int64_t> last = booktotals::lastwrite(book);
        // A schema changed since the fill may have changed what the list follows with: filled again.
        if (schema != in->schema || !last || *last < *in->last) return filltaken::dropped;
        rest = booktotals::schemabutsums(book);
        same = *last == *in->last && booktotals::rewrites(book) == in->rewrites &&
               readsubnames(book).names == in->names.names;
        // The book moved on since the fill: taken when the list can follow it in place (its widths
        // and marks in); else filled again, beside the window, however often it moves on.
        if (!same && in->list.widthspending()) {
            return filltaken::dropped;
        }
        // What else the window shows, read in the same read (the list's balances are the fill's,
        // which found the book as it is now, or are followed below with the writes since).
        if (others) others();
        in->list.moved = rows.moved;
        in->list.handto(book, same);
    } catch (const db::error& e) {
        // Asked again at the next refresh, the fill kept.
        filledin = in;
        owed = true;
        locked = islock(e.code());
        return filltaken::unreadable;
    } catch (...) {
        return filltaken::dropped;
    }
    take(std::move(in->list), v);
    schemaat = schema;
    restat = rest;
    return same ? filltaken::current : filltaken::behind;
}

listkeeper::news listkeeper::poll(db::connection& book, const view& v, bool widthsfirst) {
    if (!book.isopen()) {
        locked = false;
        return news::none; // nothing to list; the switch that closed it said so
    }
    if (!listready) {
        // An open book not listed yet, or whose fill failed; or being filled beside the window,
        // which a copy the user asked for cannot wait for.
        if (filling && widthsfirst) return news::none;
        if (filling) {
            dropfill();
            fillhere = true;
        }
        return news::refill;
    }
    bookstamp now;
    try {
        const db::nowait atonce(book);
        now = stampof(book);
    } catch (const db::error& e) {
        // Not known now: asked again at the next poll. Another failure is told by the user's
        // next action on the book, not by a check the user did not ask for.
        locked = islock(e.code());
        return locked ? news::busy : news::none;
    } catch (...) {
        return news::none;
    }
    locked = false;
    if (filling) {
        // The list is being filled beside the window and takes the fill once in, unless the
        // caller cannot wait for it (a copy the user asked for): then it is filled here.
        if (widthsfirst) return news::none;
        dropfill();
        fillhere = true;
        return news::refill;
    }
    if (filledin || owed || !(shown == v)) return news::refill;
    if (rows.asof(now)) return news::none;
    if (reading) {
        // The write is being read beside the window and is taken once in, unless the caller
        // cannot wait for it (a copy the user asked for): then it is followed here.
        if (widthsfirst) return news::none;
        dropfollow();
        herenext = true;
    }
    // A write found while the pass over this list runs waits for its widths, however long they
    // take: a refill now would start the pass again, and under steady writes it would never end.
    // Once the widths are in, the list takes the write in place; a pass the write cut short is
    // made again with the list's next fill, beside the window.
    if (widthsfirst && passing && rows.widthspending()) return news::none;
    return news::refill;
}

bool listkeeper::current(db::connection& book) const {
    try {
        const db::nowait atonce(book);
        return asof(stampof(book));
    } catch (...) {
        return false;
    }
}

bool listkeeper::asof(const bookstamp& stamp) const {
    return listready && !owed && rows.asof(stamp);
}

void listkeeper::noted() {
    rows.markcurrent();
    listready = true;
    owed = false;
}

bool listkeeper::saved(db::connection& book, const bookstamp& before, const view& v, const row& entry,
                       moneysum balance) {
    if (!asof(before) || !(shown == v)) return false;
    // One read of the book for the whole change, in which nothing but the save may have been
    // written since `before`: another program's commit that landed after the save, before the list
    // took the entry, is not in the list, which would otherwise be noted current with the book's
    // stamp (and marks of writes) that include it. The list then follows it as any write (refresh).
    const readsnapshot read(book);
    if (stampof(book).version != before.version) return false;
    // An entry before the newest listed day is taken as another program's write is (refresh).
    if (!rows.whole() && !rows.takesnewest(book, entry)) return false;
    // Until the change is whole the list is owed a refill (a failure midway leaves it half done).
    owed = true;
    if (!rows.whole()) {
        // A list read a page at a time takes an entry of its newest day or later in place.
        if (!rows.addnewest(book, entry, balance)) return false;
    } else {
        addtolist(rows.rows(), shown.newestfirst, shown.from, entry, balance);
    }
    noted();
    return true;
}

bool listkeeper::movedto(db::connection& book, const view& v, moneysum balance) {
    if (!shown.from.isValid() || shown.newestfirst != v.newestfirst || shown.moneyformat != v.moneyformat)
        return false;
    // The check, the days read and the stamp noted in one read of the book, as a save taken in
    // place: another program's commit between them would be in the stamp but not in the list.
    const readsnapshot read(book);
    if (!asof(stampof(book))) return false;
    dropwidths(); // a pass over the rows listed before would no longer fit them
    owed = true;
    if (!rows.whole()) {
        if (!rows.movefrom(book, v.from, balance)) return false;
    } else {
        // A short list of a book that keeps its sums may grow long: a fill decides how to read it.
        if (rows.keepssums() && v.from < shown.from) return false;
        movestart(book, rows.rows(), shown.newestfirst, shown.from, v.from, balance);
    }
    shown = v;
    noted();
    return true;
}

row listkeeper::chosen(int gridrow) const {
    if (gridrow < 1 || std::size_t(gridrow) > rows.size()) return row();
    return rows[std::size_t(gridrow) - 1];
}

std::optional<std::vector<row>>
listkeeper::shownrows(db::connection& book, const std::function<bool(std::size_t, std::size_t)>& step) const {
    const readsnapshot read(book);
    if (!asof(stampof(book))) return std::nullopt;
    return rows.all(step);
}

void listkeeper::startwidths(const db::opening& how, std::function<void(std::function<void()>)> poster,
                             std::function<void(bool)> done) {
    post = std::move(poster);
    widthsdone = std::move(done);
    widthhow = how;
    widthpasses = 0;
    passwidths();
}

void listkeeper::passwidths() {
    ++widthpasses;
    const std::uint64_t gen = generation;
    const std::weak_ptr<const char> here = alive;
    passing = true;
    // Only values go to the thread; the result comes back as a step on the window's thread, which
    // finds the keeper through `here` (gone: nothing to do) and `gen` (another fill: dropped). The
    // step reads no book: a pass cut short is judged by the window's book (widthscut).
    widths.start(rows.job(), widthhow, [this, here, gen, post = post](widthresult found, bool ok) {
        post([this, here, gen, found = std::move(found), ok]() mutable {
            if (here.expired() || gen != generation || !rows.widthspending()) return;
            passing = false;
            const bool fitted = ok && rows.takewidths(std::move(found));
            if (widthsdone) widthsdone(fitted);
            // A write that waited for the widths is taken now.
            if (fitted && notice) notice();
        });
    });
}

bool listkeeper::widthscut(db::connection& book) {
    if (!rows.widthspending() || widthpasses >= widthtries) return false;
    // Cut by a write of the book: its poll fills the list again, with a pass of its own.
    bool written = true;
    try {
        const db::nowait atonce(book);
        written = !asof(stampof(book));
    } catch (...) {
        // unreadable now: taken as written, so the next poll decides and refills
    }
    if (written) return false;
    passwidths();
    return true;
}

} // namespace gildfern::ledger
