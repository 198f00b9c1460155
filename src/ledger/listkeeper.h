#pragma once
// The main window's list and its upkeep in one place: the listing of the open book, the thread
// that finds a long list's column widths, and the one decision whether the list still shows the
// book as it is (poll). The window draws the list and asks: on a short timer, as the grid draws
// and on the notice of a write, it polls; it fills through here and tells here what it changed in
// place. Stale means one thing: the book was written since the list was read (by this program or
// another), or a refill is still owed.
//
// A check the user did not ask for never waits for a lock and never throws: a book another
// program holds locked is `busy`, the list keeps its last rows, and the refill is done at the
// first poll that finds the book free (refresh reads it aside and takes it only when read whole).
#include "ledger/fillworker.h"
#include "ledger/followworker.h"
#include "ledger/listing.h"
#include "ledger/widthworker.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace gildfern::ledger {

class listkeeper {
  public:
    enum class news {
        none,   // the list is the book as it is, or no book is open
        refill, // the book was written since the list was read, or it is owed a fill
        busy,   // another program holds the book locked: the list stays as it was
    };
    // How the list shows the book, besides the book itself.
    struct view {
        QDate from;
        bool newestfirst = true;
        QString moneyformat;
        bool operator==(const view&) const = default;
    };
    // The colour behind the rows of every other day, from the next fill on.
    void setbandcolour(quint32 colour) { bandcolour = colour; }

    // notice: called when the list itself finds its book written (as a page is read); it may only
    // hand the news on, e.g. queue a poll to the window.
    explicit listkeeper(std::function<void()> notice = {});
    ~listkeeper();
    listkeeper(const listkeeper&) = delete;
    listkeeper& operator=(const listkeeper&) = delete;

    // The list, as the grid draws it; only the keeper changes it.
    const listing& list() const { return rows; }
    bool ready() const { return listready; }
    const view& listed() const { return shown; }

    // Lists `book` as `v` shows it (balance: the book's). Throws as the reads do; the list is then
    // empty. A long list's widths are left to the thread when widthslater (startwidths).
    void fill(db::connection& book, const view& v, moneysum balance, bool widthslater);
    // The fill the user asks for (a book opened or switched to, another start date, order or
    // pattern): a list of at least pagedfrom entries of a book that keeps its sums is filled
    // beside the window, as refresh fills one, and taken by the refresh that follows its news
    // (notice), in one step; meanwhile the rows of the same open stay as they were, those of
    // another open are let go (never shown under another book). A shorter list, or one that cannot
    // be filled there, is filled here, as fill(). True: it is being filled beside the window.
    // Throws as the reads do.
    bool ask(db::connection& book, const view& v, moneysum balance);
    // The same without waiting for a lock, the list read aside in one read of the book with what
    // else the window shows (others, which returns the book's balance): the list is taken only
    // when everything was read. A list whose widths are known takes a write of a few days in
    // place instead, wherever they fall (listing::follow). False when it could not be read now:
    // the list stays as it was, the refill stays owed (and busy() says whether another program's
    // lock was why). Never throws.
    // A list a write of the book leaves to be filled anew, the window's own write too, is filled
    // beside the window whatever its length.
    bool refresh(db::connection& book, const view& v, const std::function<moneysum()>& others,
                 bool widthslater = true);
    void clear();
    // A write of more than `asidefrom` rows by another program is read beside the window, on a
    // connection of its own made from how() (for the book the list is of: another path is read
    // here): refresh then starts that read and returns true with the list as it was (following),
    // and the list takes the rows once they are in and its connection finds the book as the read
    // did (notice, then the next refresh). post runs a step on the window's thread (queued). A
    // read the book moved on from, or that came back cut, is read again beside the window,
    // however often: a large write is never read here (a book whose reads fail readtries times in
    // a row is filled anew, beside the window; a copy the user asks for follows here at once). A read of
    // another file than this connection's is never taken: the list is filled anew. A smaller write is
    // followed here as before. Without this, every write is followed here.
    //
    // With it too, a list read a page at a time that must be filled anew (a write it cannot follow,
    // a lock met, reads that failed, widths cut by a write) is filled beside the window, on a
    // connection of its own, with its widths, and taken by a later refresh in one step: the rows
    // shown stay as they were meanwhile (following). A fill the book moved on from is taken when
    // its widths are in (it then follows the writes made since, as any list does), else made
    // again. Only a copy the user asks for, a short list and a list that cannot be filled on
    // another connection are filled here.
    static constexpr std::int64_t asidewrites = 512;
    static constexpr int readtries = 3;
    std::int64_t asidefrom = asidewrites;
    void readaside(std::function<db::opening()> how, std::function<void(std::function<void()>)> post);
    bool following() const { return reading || filling; }
    // Something read or filled beside the window is under way or in, not yet taken.
    bool pending() const { return reading || readin.has_value() || filling || filledin != nullptr; }
    // Waits for a read or fill beside the window to end, and joins its thread; true when what it
    // read is in, to be taken by the next refresh.
    bool waitfollow();
    // Takes a list read ahead for `v` (the start reads the month beside the password check) as its
    // fill, when it is the book as it is now on this connection; false, nothing taken, when the
    // book was written or reopened since it was read, or cannot be asked now: fill as usual.
    bool adopt(db::connection& book, listing&& ahead, const view& v);
    // The program's upkeep wrote only what the list does not show (the keys noted cleared, the
    // notes of writes made anew: notesmade), moving the book from stamp `before` to `after`: a list
    // that was the book as it was before is the book as it is now, when nothing wrote it since, and
    // is not read again; with notesmade it takes the notes and the schema as they are now, and
    // follows later writes in place. Waits for no lock and never throws.
    void upkept(db::connection& book, const bookstamp& before, const bookstamp& after, bool notesmade);

    // The one decision: whether the list is the book as it is, shown as `v` (what the window now
    // shows: a fill that failed leaves the list of the earlier view). Asks the file (a look at
    // its header), waits for no lock and never throws. A write found while the pass that finds
    // the list's widths runs is told once the widths are in (notice), however long they take, and
    // a fill beside the window under way is awaited, unless the caller cannot wait for them
    // (`widthsfirst` false: a copy of the list the user asked for, which is then filled here).
    news poll(db::connection& book, const view& v, bool widthsfirst = true);
    // The list is the book as it is now (waits for no lock: false when it cannot be asked now).
    bool current(db::connection& book) const;
    // The last poll or refresh found the book locked by another program.
    bool busy() const { return locked; }
    // The list's fills beside the window failed readtries times in a row (the book cannot be read
    // now, and not for another program's lock): the list stays as it was and is filled there again
    // at each poll; the window says so.
    bool unreadable() const { return failedfills >= readtries; }

    // A change the window makes in place rather than reading the list again: true when the list
    // took it; false: fill it again. saved: the window's own entry was written, the list being of
    // the book as `before` found it; movedto: the start date moved to v.from (balance: the book's).
    bool saved(db::connection& book, const bookstamp& before, const view& v, const row& entry,
               moneysum balance);
    bool movedto(db::connection& book, const view& v, moneysum balance);

    // The row the user chose (grid row from 1) as the list shows it; key 0 when none is shown
    // there. Taken before any question, whose event loop lets the list change.
    row chosen(int gridrow) const;
    // Every row as the list shows them, for printing and export: read in one read of the book
    // that finds it as listed. Nothing when the book was written since the list was read (fill it
    // again, so that the user sees what is copied, and ask again). Waits for a lock as a read the
    // user asked for does, and throws when the book cannot be read. step: as listing::all.
    std::optional<std::vector<row>>
    shownrows(db::connection& book, const std::function<bool(std::size_t, std::size_t)>& step = {}) const;

    // A long list's widths, found on the worker's thread. post runs a step on the window's
    // thread (queued); done(fitted) follows there: true, the widths were taken (refit the
    // columns); false, the pass was cut short, and the window hands its book to widthscut. The
    // step holds the keeper weakly and no connection: one that runs after the keeper went, or
    // after another fill, does nothing.
    static constexpr int widthtries = 3;
    void startwidths(const db::opening& how, std::function<void(std::function<void()>)> post,
                     std::function<void(bool fitted)> done);
    // After done(false): when `book` was not written since the list was read, the pass is started
    // again on the thread (never done here), up to widthtries passes in all, and true comes back.
    // False: the book was written (poll: the refill starts a new pass), or the widths could not be
    // found after those tries (the columns keep fitting the first page).
    bool widthscut(db::connection& book);
    bool widthspending() const { return rows.widthspending(); }
    void waitwidths() { widths.wait(); }
    void stopwidths() { widths.stop(); }

  private:
    void passwidths();
    void dropwidths();
    void dropfollow(); // a read under way or in is of the list as it was: not taken
    // Within refresh's read of the book: follows a write in place (appended), here or by a read
    // beside the window (`started`).
    void followwrite(db::connection& book, const std::function<moneysum()>& others, bool& appended,
                     bool& started);
    void startread(listing::followbasis basis);
    // Starts a whole fill beside the window for v; false when it cannot be made there (filled
    // here instead).
    bool fillaside(db::connection& book, const view& v);
    // Whether a list of `book` from `from` is long (at least pagedfrom entries by the kept days):
    // filled beside the window. False too when the book keeps no sums or cannot be asked now.
    bool longfrom(db::connection& book, const QDate& from) const;
    // withwidths: the fill's width pass made beside it too (else left to startwidths once taken).
    void startfill(db::connection& book, const view& v, const db::connection::watched& file,
                   bool withwidths = true);
    // Takes the fill in, for v: current, the book as the fill found it; behind, the book written
    // since, which the list follows; dropped, filled again; unreadable: asked again later.
    enum class filltaken { current, behind, dropped, unreadable };
    filltaken takefilled(db::connection& book, const view& v, const std::function<moneysum()>& others);
    void dropfill();
    // What a list let go of (a long one's days and marks) freed beside the window, and the heap
    // trimmed after it (trims).
    void letgo(listing&& old);
    // Runs a read the user did not wait for; false when it failed, the refill then owed (and busy
    // when another program's lock was why).
    template <class F> bool aside(F&& read);
    // An empty list with the settings of the one shown (its notice and when it pages or rereads).
    listing emptied() const;
    // Makes next, read for v, the list shown.
    void take(listing&& next, const view& v);
    void noted(); // after a change in place: the list is of the book as it is now
    bool asof(const bookstamp& stamp) const;

    std::function<void()> notice;
    // A pass over the list's entries is under way: a write found meanwhile waits for its widths
    // (poll).
    bool passing = false;
    listing rows;
    view shown;
    bool listready = false; // rows is the book as it was when last noted
    bool owed = false;      // a refill could not be done when asked
    bool locked = false;
    // The book's schema version when the list was read: a list follows a write in place only while
    // it is the same, since another program that changed the schema may have dropped or replaced a
    // trigger that keeps what the list follows with (the kept day totals, the days written).
    std::int64_t schemaat = -1;
    // And the schema but for the kept totals' own objects then (booktotals::schemabutsums): a list
    // read from the kept days stands when only they were made again and hold its days as listed.
    std::size_t restat = 0;
    void noteschema(db::connection& book, std::int64_t version);
    bool onlysumsmoved(db::connection& book);
    std::uint64_t generation = 0; // counts fills and clears: a width result of an earlier one is dropped
    quint32 bandcolour = cellsource::nocolour;
    // The steps posted to the window's thread hold this as weak: a step that runs after the keeper
    // went does nothing.
    std::shared_ptr<const char> alive = std::make_shared<const char>('k');
    std::function<void(std::function<void()>)> post;
    std::function<void(bool)> widthsdone;
    db::opening widthhow; // how the passes of this list open the book
    int widthpasses = 0;  // the passes started for this list
    widthworker widths;
    // The reads of large writes beside the window, and the one taken or in.
    std::function<db::opening()> asidehow;
    std::function<void(std::function<void()>)> asidepost;
    bool reading = false;
    std::optional<listing::followread> readin;
    std::uint64_t readgen = 0; // counts the list's changes: a read of an earlier list is dropped
    int cutreads = 0;          // reads in a row that came back cut or failed
    bool herenext = false;     // the next write is followed on this thread (a copy's poll)
    followworker reader;
    // The fill beside the window under way (for fillview) or in.
    bool filling = false;
    view fillview;
    std::shared_ptr<fillworker::filled> filledin;
    std::uint64_t fillopen = 0; // the open of the window's connection it is of (connection::openid)
    bool fillhere = false;      // the next fill is made on this thread (a copy's poll, another file)
    std::uint64_t fillgen = 0;  // counts the fills started and dropped: an earlier one's step does nothing
    int failedfills = 0;        // fills beside the window in a row that failed (unreadable)
    fillworker filler;
    runner trims;
};

} // namespace gildfern::ledger
