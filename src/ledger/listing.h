#pragma once
// The rows the main window lists and hands its grid as their cell source. A book that keeps its
// day sums is listed without reading its entries: the days (their entries, first row and
// balances) come from the kept sums, one pass over the entries finds the texts the grid fits
// its columns to (ledger/widthjob), and the entries themselves are read a page of days at a time
// when a cell of theirs is drawn or asked for. A book without kept sums is read whole, as
// readrows reads it; such a list can be changed in place after a save or a start-date move
// (ledgerlist.h). Either way every row, order, balance, band, text and column width is that of a
// fresh readrows.
//
// A list hands out the rows of its stamp only: the book as it was read at the fill (or as noted
// after a change made in place). A page is read only when the book is still at that stamp, in the
// same read as the check; otherwise its cells stay empty and the list calls `moved`. Whether the
// list must be filled again is decided by its keeper (listkeeper::poll), not here. A cell drawn
// never waits for a lock another process holds on the book: its page stays empty and is read
// again when next drawn. all() waits for it as every read does.
#include "ledger/ledgergrid.h"
#include "ledger/ledgerlist.h"
#include "ledger/listindex.h"
#include "ledger/widthjob.h"
#include "platform/ownconnection.h"

#include <QByteArray>
#include <QHash>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace gildfern::ledger {

// A read of several statements sees one state of the book: the reads between its making and its
// end run in one read transaction (unless one is already open).
class readsnapshot {
  public:
    explicit readsnapshot(db::connection& c);
    readsnapshot(const readsnapshot&) = delete;
    readsnapshot& operator=(const readsnapshot&) = delete;
    ~readsnapshot();

  private:
    db::connection& c_;
    bool own_;
};

// A copy of every row stopped by its caller (listing::all).
struct copystopped {};

class listing : public cellsource {
  public:
    // Lists the entries of `book` from `from` on (`balance`: the book's balance) in display order.
    // The book must stay open, or be refilled or cleared, while the list is drawn.
    void fill(db::connection& book, const QDate& from, moneysum balance, bool newestfirst);
    // As fill, but a list read a page at a time of at least `laterfrom` entries leaves its pass
    // over every entry for later (widthspending): until then its columns fit the texts of its
    // first page. A shorter list is passed over at once, as fill does. By default every list read
    // a page at a time: its pass reads every listed entry, which on a large book (a month of a
    // long household life holds thousands) costs the interface thread far more than its page.
    static constexpr std::int64_t widthslaterfrom = 2000;
    void fillwidthslater(db::connection& book, const QDate& from, moneysum balance, bool newestfirst,
                         std::int64_t laterfrom = widthslaterfrom);
    void clear();
    // The pass that finds the texts the columns fit, as a job of values that a thread may run
    // (widthworker); its result is taken by the list of the same fill only (takewidths: false
    // when it is not that list's, or its widths are known already).
    bool widthspending() const { return paged && !fitsknown; }
    // This fill among every fill of the process: changed by a fill anew, not by a change in place.
    std::uint64_t fillnumber() const { return fillid; }
    widthjob job() const;
    bool takewidths(widthresult&& done); // its marks are taken over
    bool takewidths(const widthresult& done) { return takewidths(widthresult(done)); }
    // A long pass is split by key over several threads, each on a connection of its own
    // (widthworker): from `splitfrom` listed entries on, into `splitinto` parts (0: one per core,
    // at most maxparts). Below that a second connection's key costs more than it saves. Tests
    // lower them to split small books.
    static constexpr std::int64_t splitlist = 100000;
    static constexpr int maxparts = 8;
    std::int64_t splitfrom = splitlist;
    int splitinto = 0;
    // How many parts the pass of this list is split into (1: it is not).
    int widthparts() const;
    // A list of fewer entries is read whole even when the book keeps its sums: one statement
    // costs less there than the days, the pass and a page (tests lower it to read small books a
    // page at a time).
    static constexpr std::int64_t shortlist = widthslaterfrom;
    std::int64_t pagedfrom = shortlist;
    // The entries a list of `book` from `from` holds, by its kept days (no entry is read); nothing
    // when the book keeps no sums.
    static std::optional<std::int64_t> countfrom(db::connection& book, const QDate& from);
    // Whether the book's kept days from the list's first day on are the days this list (read a page
    // at a time) holds, each with as many entries and the same change of the balance: the kept
    // totals made again since the list was read left it as it is (false: a list read whole).
    bool keptdaysagree(db::connection& book) const;
    // The open of the connection the list reads (db::connection::openid; 0: none).
    std::uint64_t openof() const { return book ? opened : 0; }
    // True when every row is held (the book keeps no sums, or the list is short): then rows()
    // may be changed in place. keepssums: the book keeps its sums (a fill may page its list).
    bool whole() const { return !paged; }
    bool keepssums() const { return keeps; }
    std::vector<row>& rows() { return held; }

    // A list read a page at a time follows a save or a move of its start date without reading
    // its rows again, when the book is as it was listed apart from that save (false: fill it
    // again). addnewest: `entry` (the book's newest key) is dated on or after every listed day;
    // `balance` is the book's balance with it. movefrom: the list from `newfrom` on; a later date
    // drops days without reading their rows and passes over the rows that stay (or leaves that
    // pass for later, as a fill does, when they are many).
    bool addnewest(db::connection& book, const row& entry, moneysum balance);
    // Whether addnewest may take `entry` (asks nothing of the book): otherwise the list follows
    // the save as it follows another program's write (follow).
    bool takesnewest(const db::connection& book, const row& entry) const;
    // Follows writes of another program (or of this one, not made in place) at any date and of
    // any size: the days the book notes as written since the list's stamp
    // (booktotals::dayswritten) are read again, for their marks only (what each entry changes the
    // balance by and the lengths of its own texts), and applied to the index as one change
    // (listindex::apply): the other days keep their marks and move, and a column's first texts of a
    // length the write touched are found again. What it costs follows the days written, not the
    // list. False, the list unchanged or to be filled again: fill it again (`balance`: the book's);
    // so too when the index holds no marks (overlong: an entry beyond what a mark keeps).
    bool follow(db::connection& book, moneysum balance);
    // The same follow in two halves, so that its read of the book may run beside the window, on a
    // connection of its own (listkeeper): what the list asks of the book (followbasis, plain
    // values), the read by it (readfollow, on any connection: it touches no list), and the change
    // taken by the list on its own connection once that finds the book as the read did
    // (takefollow).
    struct followbasis {
        std::int64_t written = 0; // the list's latest noted write
        std::int64_t last = 0;    // the book's, when the basis was taken
        std::optional<std::int64_t> rewritten;
        std::int64_t topkey = 0;
        QString first; // the first listed date, as stored
        subnames names;
        QString moneyformat;
        // The listed days (as stored, newest first) and their entries: a copy for a read on
        // another thread, or the list's own for a read on its thread.
        std::vector<std::pair<QString, std::int64_t>> listed;
        const std::vector<listday>* own = nullptr;
        bool keyed = false;
        std::int64_t bykeysfrom = bykeyslimit, rereadmost = rereadlimit;
        // The file the list's connection reads (device and inode, as it was opened): a read on
        // another connection is of that file or is not made.
        std::uint64_t device = 0, inode = 0;
        std::optional<std::int64_t> listedn(const QString& day) const;
    };
    struct followread {
        listindex::change change;
        // In a change made by keys, each written day's count as the book keeps it: the entries
        // that stay are found by the index's keys when the change is taken.
        bool bykeys = false;
        std::vector<std::int64_t> counts;
        // The book's notes at the read (notewrites).
        std::int64_t last = 0, lowkey = 0, topkey = 0;
        std::optional<std::int64_t> rewrites;
        // The file read (device and inode, as its connection opened it).
        std::uint64_t device = 0, inode = 0;
    };
    // Nothing when the list cannot follow the book by a read (fill it again), or has nothing to
    // follow (`current`). Reads a few rows on `book`, the list's connection. aside: for a read on
    // another thread (it holds a copy of the listed days; else it holds the list's own, and stays
    // good only until the list changes).
    std::optional<followbasis> basis(db::connection& book, bool& current, bool aside) const;
    // Nothing: the book is not one the list can follow (fill it again). Throws as reads do; stop
    // ends it as a background read's (db::error).
    static std::optional<followread> readfollow(db::connection& c, const followbasis& b);
    // Whether the read is of the file `c` (the list's connection) reads: another file (the book's
    // replaced by a copy under its name) is never taken, however like it, and the list is filled
    // anew.
    static bool samefile(const db::connection& c, const followread& r);
    // Whether `c` (the list's connection) finds the book as the read did, for what the list shows.
    bool sameasread(db::connection& c, const followread& r) const;
    // Applies the read to the index (false: fill the list again), `balance` the book's.
    bool takefollow(db::connection& c, followread&& r, moneysum balance);
    // A write whose days listed more entries than this (a bulk change or delete spread over the
    // list), in an index that keeps no keys or of a book that cannot say which keys were written,
    // is not read again by follow, on the interface thread: the list is filled anew, and its pass
    // runs on its own threads (tests lower it).
    static constexpr std::int64_t rereadlimit = 16384;
    std::int64_t rereadmost = rereadlimit;
    // A change or delete whose days listed more entries than this is made from the marks of those
    // days and the rows of the keys the book notes as written (booktotals::keyfloor), when the
    // index keeps its entries' keys: its cost follows what was written, whatever the limit above.
    static constexpr std::int64_t bykeyslimit = 4096;
    std::int64_t bykeysfrom = bykeyslimit;
    // What breaks the index's invariants (listindex::check, the texts kept read as cells are), or
    // an empty text; a list read whole has none. Visits every entry: for tests.
    QString check() const;
    // What the index keeps of every entry (listindex::marking).
    listindex::marking marking() const { return index.state(); }
    bool movefrom(db::connection& book, const QDate& newfrom, moneysum balance);

    // A list filled on a connection of another thread, handed to `c`, the connection the window
    // reads the same file by: its pages are read there from now on, at c's stamp now when the book
    // is as the fill read it (`current`), else at no stamp until the list follows the book. Before
    // that connection closes, the list lets go of it (letgoconnection).
    void handto(db::connection& c, bool current);
    void letgoconnection() { book = nullptr; }
    // The whole fills (fill, fillwidthslater) the calling thread has made: the window's thread
    // makes none where a fill beside it serves (listkeeper).
    static std::uint64_t fillsonthisthread();

    // The list is of the book as `now` found it (stampof): on the same connection, nothing written
    // since the fill or markcurrent. Asks nothing of the file.
    bool asof(const bookstamp& now) const;
    // The list is that of the book as it is now (after a change the window made in place).
    void markcurrent();
    // The program's upkeep wrote only what the list does not show: the list is of the book as it
    // is now, and with notesmade takes the notes of writes it made (notewrites). Called within one
    // read of the book that found it at the upkeep's stamp.
    void upkept(db::connection& c, bool notesmade);
    // Called when a page is not read because the book is no longer at the list's stamp; it may
    // only hand the news on (e.g. queue a poll to the keeper).
    std::function<void()> moved;

    std::size_t size() const;
    // Row i in display order (from 0); an empty row past the end or when it cannot be read.
    row operator[](std::size_t i) const;
    std::int64_t key(std::size_t i) const { return (*this)[i].idx; }
    // Every row of its stamp, for printing and export. Throws db::error when a page cannot be read
    // (a copy made for printing or export must not silently lose rows): the book was written since
    // the stamp, or a page could not be read after the usual wait for a lock. step(done, of) is
    // called after each page; false stops the copy (it then throws copystopped).
    std::vector<row> all(const std::function<bool(std::size_t, std::size_t)>& step = {}) const;

    // The pattern and band colour of the cells, set before the list is shown.
    QString moneyformat;
    quint32 bandcolour = nocolour;

    QString text(int row, int col) const override;
    int length(int row, int col) const override;
    quint32 backcolor(int row, int col) const override;
    bool longest(int col, std::vector<sampled>& out) const override;

  private:
    struct page {
        std::size_t firstday = 0, lastday = 0; // days of the page, newest first
        std::int64_t first = 0;                // position of its first row
        std::vector<row> rows;
        std::uint64_t used = 0;
        bool ok = false; // read in full; a page that could not be read is read again when asked
    };
    enum class waiting { no, yes }; // a read for a cell drawn waits for no lock
    // The kept days with entries from `from` on (newest first, below `balance`); false when they
    // are more than a grid holds.
    static bool readdays(db::connection& book, const QDate& from, moneysum balance,
                         std::vector<listday>& out);
    // The pass over every listed entry on `book` (one span), its widths taken at once.
    bool passwidths(db::connection& book);
    std::size_t dayat(std::int64_t pos) const;
    std::int64_t position(int gridrow) const; // newest first, from 0
    int gridrow(std::int64_t pos) const;
    const row* rowat(std::int64_t pos, waiting w) const;
    // False when the page could not be read (rows left empty); failure: what kept it unread.
    // of: the days to read them by (the list's own when null).
    bool readpage(page& p, waiting w, std::optional<db::error>* failure = nullptr,
                  const std::vector<listday>* of = nullptr) const;
    bool readdays(std::size_t first, std::size_t last, std::vector<row>& out,
                  const std::vector<listday>* of = nullptr) const;
    bool addmark(const row& r, std::vector<rowmark>& to) const;
    // Applies a change to the index, the texts it asks for read as a cell's are. The pages read
    // before it stay where the change leaves their rows known (movepages).
    bool changeindex(listindex::change&& c);
    // A page read before a change, with its days as they were listed then.
    struct oldpage {
        page p;
        std::vector<listday> days;
    };
    // What a written day brought of its rows: whole, every row it lists now but the `below` it
    // kept from before (a write that only added rows), newest first; or, with `among`, the rows of
    // the entries written that it lists now, which go among the entries it listed that the change
    // did not write (a bulk change of a few entries a day).
    struct dayrows {
        std::vector<row> rows;
        std::int64_t below = 0;
        bool whole = false, among = false;
    };
    std::vector<oldpage> takepages();
    // The rows the change brings of the written days that lie among the pages' days.
    static QHash<QString, dayrows> rowsof(const listindex::change& c, const std::vector<oldpage>& old);
    // Each page read before the change, moved to where its days lie now: a day the change did not
    // write keeps its rows, a written day takes the rows it brought (and those it kept below them,
    // or among which they go, its rows of the keys `wrote` left out), and every row's balance
    // follows its day's. A page with a day of neither kind is dropped, to be read when drawn. Costs
    // the rows of the pages (a few thousand at most), not the list.
    void movepages(std::vector<oldpage>&& old, const QHash<QString, dayrows>& brought,
                   const listindex::keyset& wrote);
    const std::vector<listday>& days() const { return index.days(); }
    std::int64_t count() const { return paged ? index.count() : std::int64_t(held.size()); }

    void fillrows(db::connection& c, const QDate& from, moneysum balance, bool newest,
                  std::int64_t laterfrom);
    void pagesfromdays();
    void fitfirstpage();

    bool paged = false;
    bool keeps = false;
    bool fitsknown = true; // fits holds every listed entry's texts (else those of the first page)
    bool newestfirst = true;
    std::vector<row> held;
    db::connection* book = nullptr;
    // The open of the connection at the fill: reopened since (another book, or the same file
    // again before the list is filled anew), its pages are not read.
    std::uint64_t opened = 0;
    bool sameconnection() const;
    // The list follows writes of `c` in place: read a page at a time on it, every entry marked.
    bool followable(const db::connection& c) const;
    bookstamp stamp;                     // the book's at the fill, or at markcurrent
    std::optional<std::int64_t> written; // the book's latest noted write then (booktotals::lastwrite)
    // The book's count of changes and removals then (booktotals::rewrites), and its greatest key: a
    // write that changed and removed nothing and added keys above it only added those rows.
    std::optional<std::int64_t> rewritten;
    std::int64_t topkey = 0, lowkey = 0; // and its least
    void notewrites(db::connection& book);
    std::uint64_t fillid = 0; // this fill among every fill of the process (widthjob::fill)
    QDate listedfrom;
    listindex index;                     // the days, the marks and the column fits
    std::vector<std::size_t> pagestarts; // first day of each page
    subnames names;
    mutable std::vector<page> pages; // the pages read last
    mutable std::uint64_t uses = 0;
};

// The row keys of a listing as the window keeps them: index = grid row, entry 0 unused (0).
struct rowkeys {
    const listing* list = nullptr;
    std::size_t size() const { return list ? list->size() + 1 : 1; }
    std::int64_t operator[](std::size_t r) const { return r == 0 || !list ? 0 : list->key(r - 1); }
};

} // namespace gildfern::ledger
