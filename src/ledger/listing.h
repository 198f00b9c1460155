#pragma once
// The rows the main window lists and hands its grid as their cell source. A book that keeps its
// day sums is listed without reading its entries: the days (their entries, first row and
// balances) come from the kept sums, one pass over the entries finds the texts the grid fits
// its columns to, and the entries themselves are read a page of days at a time when a cell of
// theirs is drawn or asked for. A book without kept sums is read whole, as readrows reads it;
// such a list can be changed in place after a save or a start-date move (ledgerlist.h). Either
// way every row, order, balance, band, text and column width is that of a fresh readrows.
//
// A list never hands out a row of a book written since its fill by this process: it compares the
// book's change stamp before it reads a page or hands out a row, and a list of a moved book shows
// empty cells and calls `moved` (once) so that its window fills it again; all() then reads the
// book as it is. A write by another process is seen when a page is read, by all(), and whenever
// the window asks the file (checkfile: on a short timer and as the grid draws). A cell drawn never
// waits for a lock another process holds on the book: its page stays empty and is read again
// when next drawn. all() waits for it as every read does.
#include "ledger/fitcolumn.h"
#include "ledger/ledgergrid.h"
#include "ledger/ledgerlist.h"
#include "platform/ownconnection.h"

#include <QByteArray>
#include <QHash>
#include <array>
#include <functional>
#include <memory>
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

class listing : public cellsource {
  public:
    // Lists the entries of `book` from `from` on (`balance`: the book's balance) in display order.
    // The book must stay open, or be refilled or cleared, while the list is drawn.
    void fill(db::connection& book, const QDate& from, moneysum balance, bool newestfirst);
    // As fill, but a list read a page at a time of at least `laterfrom` entries leaves its pass
    // over every entry for later (widthspending): until then its columns fit the texts of its
    // first page. A shorter list is passed over at once, as fill does (it costs less than a
    // pass on another connection).
    static constexpr std::int64_t widthslaterfrom = 20000;
    void fillwidthslater(db::connection& book, const QDate& from, moneysum balance, bool newestfirst,
                         std::int64_t laterfrom = widthslaterfrom);
    void clear();
    // The pass that finds the texts the columns fit: a copy of what it needs (widthpass, which
    // holds no connection), run on a connection of its own to the same book (scanwidths, false:
    // it could not read them), whose texts a list of the same fill then takes (takewidths).
    bool widthspending() const { return paged && !fitsknown; }
    listing widthpass() const;
    bool scanwidths(db::ownconnection& own);
    void takewidths(const listing& done);
    // A long pass is split by key over several threads, each on a connection of its own
    // (widthworker): from `splitfrom` listed entries on, into `splitinto` parts (0: one per core,
    // at most maxparts). Below that a second connection's key costs more than it saves. Tests
    // lower them to split small books.
    static constexpr std::int64_t splitlist = 100000;
    static constexpr int maxparts = 4;
    std::int64_t splitfrom = splitlist;
    int splitinto = 0;
    // How many parts the pass of this list is split into (1: it is not).
    int widthparts() const;
    // What the pass over one span of keys finds: the fits of the columns that need no other
    // span (item, amounts, sub list name), on rows counted as if the span's entries were all of
    // their days; and, in key order, each entry's day and what it changes the balance by, for
    // the date and balance columns, which follow the entries of every span before it.
    struct widthpart {
        std::array<fitcolumn, gridcols> fits;
        std::vector<std::int64_t> perday; // the span's entries of each day
        std::vector<std::int32_t> dayof;
        std::vector<moneysum> change;
    };
    // The spans of keys of `parts` parts (first and last key of each, in key order), empty when
    // the keys cannot be read. Every key falls in one span.
    std::vector<std::pair<std::int64_t, std::int64_t>> splitkeys(db::connection& c, int parts) const;
    // Passes over the listed entries whose keys lie in [lo, hi]; false: it could not read them,
    // or they are not those listed.
    bool scanpart(db::connection& c, std::int64_t lo, std::int64_t hi, widthpart& out) const;
    // Puts the parts (in key order) together into the fits a single pass finds; false as scan.
    bool mergeparts(std::vector<widthpart>& parts);
    // A list of fewer entries is read whole even when the book keeps its sums: one statement
    // costs less there than the days, the pass and a page (tests lower it to read small books a
    // page at a time).
    static constexpr std::int64_t shortlist = 2000;
    std::int64_t pagedfrom = shortlist;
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
    bool movefrom(db::connection& book, const QDate& newfrom, moneysum balance);

    // The book was written since the fill (or since markcurrent), or its connection reopened.
    bool stale() const;
    // The list is of the book as `now` found it (stampof): on the same connection, nothing written
    // since the fill or markcurrent. Asks nothing of the file.
    bool asof(const bookstamp& now) const;
    // The list is that of the book as it is now (after a change the window made in place).
    void markcurrent();
    // Asks the file whether anyone, another process too, wrote the book since the fill; true when
    // so: the list then hands out no row and has called `moved`. Costs a look at the file's
    // header, never a page of rows, and waits for no lock: a book locked by another process's
    // write in progress is no news yet (its rows are those last committed), asked again later.
    bool checkfile() const;
    // Called when a list finds its book moved (at most once per fill); it may only hand the news
    // on (e.g. queue a fill to the window).
    std::function<void()> moved;

    std::size_t size() const;
    // Row i in display order (from 0); an empty row past the end or when it cannot be read.
    row operator[](std::size_t i) const;
    std::int64_t key(std::size_t i) const { return (*this)[i].idx; }
    // Every row, for printing and export; of the book as it is now, also when the list is stale.
    // Throws db::error when a page cannot be read (a copy made for printing or export must not
    // silently lose rows): at the first page that cannot be read, after the usual wait for a lock.
    std::vector<row> all() const;

    // The pattern and band colour of the cells, set before the list is shown.
    QString moneyformat;
    quint32 bandcolour = nocolour;

    QString text(int row, int col) const override;
    int length(int row, int col) const override;
    quint32 backcolor(int row, int col) const override;
    bool longest(int col, std::vector<sampled>& out) const override;

  private:
    struct day {
        QString text;       // as stored
        std::int64_t n = 0; // entries
        std::int64_t first; // position of its newest entry, newest first from 0
        moneysum top, step; // the balance after its newest entry; what the day changes it by
    };
    struct page {
        std::size_t firstday = 0, lastday = 0; // days of the page, newest first
        std::int64_t first = 0;                // position of its first row
        std::vector<row> rows;
        std::uint64_t used = 0;
        bool ok = false; // read in full; a page that could not be read is read again when asked
    };
    enum class waiting { no, yes }; // a read for a cell drawn waits for no lock
    bool readdays(db::connection& book, const QDate& from, moneysum balance);
    bool scan(db::connection& book, const QDate& from);
    std::size_t dayat(std::int64_t pos) const;
    std::int64_t position(int gridrow) const; // newest first, from 0
    int gridrow(std::int64_t pos) const;
    const row* rowat(std::int64_t pos, waiting w) const;
    // False when the page could not be read (rows left empty); failure: what kept it unread.
    bool readpage(page& p, waiting w, std::optional<db::error>* failure = nullptr) const;
    bool readdays(std::size_t first, std::size_t last, std::vector<row>& out) const;
    void numberfit();
    void offerrow(const row& r, int grow);
    void shiftrows(int by);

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
    // The book is as listed (else stale: its rows are handed out no more). askfile: ask the file
    // even when nothing in this process wrote.
    bool current(bool askfile, waiting w) const;
    bookstamp stamp;                       // the book's at the fill
    mutable std::uint64_t seencommits = 0; // the process's commits when stamp last held
    mutable bool bookmoved = false;        // the book moved since the fill
    mutable int unknown = 0;               // why the stamp could not be read last
    std::int64_t count = 0;
    QDate listedfrom;
    std::vector<day> days;
    std::vector<std::size_t> pagestarts; // first day of each page
    subnames names;
    mutable std::vector<page> pages; // the pages read last
    mutable std::uint64_t uses = 0;
    // For each column, the texts it is fitted to.
    std::array<fitcolumn, gridcols> fits;
};

// The row keys of a listing as the window keeps them: index = grid row, entry 0 unused (0).
struct rowkeys {
    const listing* list = nullptr;
    std::size_t size() const { return list ? list->size() + 1 : 1; }
    std::int64_t operator[](std::size_t r) const { return r == 0 || !list ? 0 : list->key(r - 1); }
};

} // namespace gildfern::ledger
