#pragma once
// The application state shared by every window and the procedures that open, close and
// reopen the three data files (master, settings-and-assets, the open account book).
#include "app/colour.h"
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace gildfern {

namespace booktotals {
class countbeside;
class remakebeside;
} // namespace booktotals

// Thrown by the test hook of endprogram(): the program would end here.
struct programended {
    int code;
};

// What every action that needs the account book says while none is open.
inline constexpr const char* nobookopen = "No account book is open.";

// How the user is told the failures of the account book, the master file and the settings file.
db::filewords bookwords();
db::filewords masterwords();
db::filewords settingswords();

class appstate {
  public:
    appstate();
    ~appstate(); // the count beside the window stopped and joined
    appstate(const appstate&) = delete;
    appstate& operator=(const appstate&) = delete;

    // --- hand-over values, options and signals (declaration order of the original module)
    int daypagemode = 0;
    int exitcancel = 0;
    // The user chose in the exit window to end the run: nothing more is read, so that no lock
    // another program holds delays the end.
    bool exiting = false;
    int bankeditfrom = 0;
    QString searchflexformat;
    QString moneyformat;
    QDate detailfromdate;
    QDate detailtodate;
    int autoviewmode = 0;
    int reportrefresh = 0;
    int searchfrmmode = 0;
    QString vernum;
    std::array<colour, 61> basecolor{};
    std::array<colour, 101> usercolor{};
    // The book list in display order; the three describe the same book at each position.
    std::vector<QString> jangbunames;
    std::vector<QString> jangbufiles;
    std::vector<std::int64_t> jangbunums;
    int jangbuindex = 0;
    QString jangbuname;
    int editfrmmode = 0;

  private:
    // Every connection of the run lives here, so that whatever must reach all the files the run
    // has open (a backup, the reset) reaches each by construction: connections().
    std::array<db::connection, 4> conns_{db::connection{bookwords()}, db::connection{masterwords()},
                                         db::connection{settingswords()}, db::connection{bookwords()}};
    // Books whose files were removed or replaced under the run while it held them: each is the
    // run's only copy of what it held, so it stays open to the end of the run, where every backup
    // takes it (openconnections()), the latest first. Never read as the open book again.
    std::vector<std::unique_ptr<db::connection>> keptbooks_;
    // What the user has yet to be told of the books kept since the last message (gonenews()).
    QStringList gonenews_;

  public:
    // Used while no book is open (none could be opened), it says so in plain words.
    db::connection& jangbuconn = conns_[0];
    db::connection& masterconn = conns_[1];
    db::connection& setupconn = conns_[2];
    // The book open before the last switch, kept open so that switching back needs no new key
    // derivation (tens of milliseconds per open); its page cache is given back.
    db::connection& sparebook = conns_[3];
    // The run's working connections, open or not (the books kept for their lost files aside).
    std::span<db::connection> connections() { return conns_; }
    // Those open now, and the books kept because their files went: every file the run holds (a
    // backup takes each, also one removed under it).
    std::vector<db::connection*> openconnections();
    int autocodeview = 0;
    int inputorder = 0;
    int codeviewmode = 0;
    int skipfocus = 0;
    int jasanfrommain = 0;
    int cardpayday = 0;
    std::vector<std::int64_t> settleidx; // keys of the listed unsettled card rows
    int settlecount = 0;
    int settlemode = 0;
    std::vector<std::int64_t> quotaidx;
    std::vector<std::int64_t> bankidx, cardidx, certiidx, insuridx, realidx;
    int jasanleft = 0;

    // --- where the program lives; the data folder and gildfern.ini lie beside it
    QString programfolder;

    // --- procedures
    static bool fileexist(const QString& path);
    // A missing, empty or damaged master or settings file ends the program with a message that
    // names the file and its cause.
    void opensetupdb();
    void openmasterdb();
    // Opens the first book in display order that opens; the books that could not be opened are
    // named in a message. False (with the message) when none opens: no book is open then.
    // lockedfirst: the file of the first book when the start found it locked by another program
    // after waiting for it; it is told as such without a second wait. knowndue: asked once the
    // book is open, the answer of its due check when that is known already for the book as it is
    // now (the start made it beside the password check); nothing: the check is made.
    bool openfirstjangbu(const QString& lockedfirst = QString(),
                         const std::function<std::optional<bool>()>& knowndue = {});
    // Opens the book at jangbuindex. When it cannot be opened the message names it and its cause,
    // followed by the caller's sentence then; no book is open and the result is false.
    // Both this and switchjangbu first ask the owner of the items handed over with F5 (links
    // leavebook), and open nothing once the run's ending has begun: false then, with the book open
    // before still open and nothing else said.
    bool reopenjangbu(const QString& then = QString());
    // Switches to the book at position. When it cannot be opened the message names it and its
    // cause, and the result is false; the book open before stays the open one (jangbuindex back at
    // its place in the list), or, when there was none or it is no longer listed, the caller's
    // sentence then follows and no book is open.
    bool switchjangbu(int position, const QString& then);
    void openjangbu(); // throws db::error on an open failure; the connection stays closed
    // Throws db::notopen when the book connection is not open; closes the spare too. A book whose
    // file is gone is kept (letgo), to the end of the run.
    void closejangbu();
    void closejangbu2();
    // The user deleted the book whose file is path: whatever of it the run holds is closed, the
    // open book too, and nothing of it is kept.
    void forgetbook(const QString& path);
    // The open book's upkeep (its kept totals, count of rewrites and days written as the program
    // makes them; the keys noted before its open cleared), made without waiting for another
    // program's lock: what finds the book busy is tried again here, which a timer runs about once a
    // second while a book is open (and a test may call), until it is done. It also finds a part
    // another program dropped or replaced while the book is open, and makes it again. The totals of
    // a long book are made again beside the window (remakebeside), the rest of the upkeep here once
    // they are in. Raises no box: until it is done the totals are summed from the items where the
    // kept ones cannot be trusted.
    void tidybook();
    // What the user has yet to be told of books whose kept totals the upkeep could not make again
    // (once a run for each; the open that meets it tells it itself); empty when nothing.
    QString upkeepnews();
    // The open book's upkeep found it busy, or makes its totals beside the window, and is still to
    // be made.
    bool tidyowed() const { return tidylater_ || remaking_; }
    // Called on the interface thread when the open book's figures, as kept, were found wrong while it
    // is open (another program wrote its kept totals) and are summed or made again now: what shows
    // them reads them again. Set by the main window.
    std::function<void()> figureschanged;
    // Called on the interface thread when the open book's upkeep wrote only what no list shows (the
    // clearing of the keys noted, the notes of writes made anew: booktotals::upkeepwrite), with the
    // book's stamp just before and after that write (the connection's count of changes and the data
    // version): what was read of the book as it was before is the book as it is after; with
    // notesmade, its notes and schema are to be read anew. Set by the main window.
    using stamppair = std::pair<std::int64_t, std::int64_t>;
    std::function<void(stamppair before, stamppair after, bool notesmade)> listsstand;
    // Set while the password is checked (nothing is written before its result) and after it until
    // the main window shows the month read beside the check (unless that month cannot serve): the
    // upkeep of the book the start opened waits for tidybook() after it.
    bool tidyheld = false;

    // The due check (app/links): shows the due list when pre-registered items are due. known:
    // its answer, made already for the book as it is now.
    void autocheck(int mode, std::optional<bool> known = std::nullopt);
    static void waitms(int ms);

    QString databasekey() const;
    QString currentbookfile() const; // the file of the book at jangbuindex

    // Back to the state at start-up (connections closed, the run not ending), keeping programfolder.
    void reset();
    // No book listed, as before the first load: what a load made ahead of a refused password read.
    void forgetbooks();

  private:
    bool mayleave();
    // Opens the book at a position on jangbuconn; empty when it opened, else what to say.
    QString openbookat(int position, const QString& locked = QString());
    void ensurekepttotals();      // the upkeep of the book just opened (tidybook)
    std::uint64_t tidyopen_ = 0;  // the open of jangbuconn the upkeep below is of
    bool tidykeys_ = false;       // its key notes are still to be cleared
    bool tidylater_ = false;      // the last try found the book busy
    bool tidycannot_ = false;     // it cannot be written: tried again at its next open
    int tidycounts_ = 0;          // counts of its kept totals still to be tried (countbeside)
    std::int64_t countedat_ = -1; // the book's data_version at the last count: another's commit moves it
    bool counted_ = false;        // this open's count was read and taken, and nothing moved it since
    // The count of a book left for the spare, carried to the open that takes the same connection
    // back (switching back): the open of the connection it is of (its openid, which every swap
    // and open renews) and the book's data_version when it was counted. The upkeep then counts
    // again only when another program committed meanwhile, as while the book was open.
    struct countcarried {
        std::uint64_t openid = 0;
        std::int64_t version = -1;
    };
    countcarried sparecount_; // of the spare, while it is the connection it was left as
    countcarried backcount_;  // of the book just taken back from the spare, for its upkeep
    // The open book's count when it is left: complete, its totals trusted and nothing owed.
    std::optional<std::int64_t> countleft();
    std::unique_ptr<booktotals::countbeside> counting_; // the count read beside the window
    // The kept totals of a long book made again beside the window, and when the next try may start
    // after one that gave way (a book written all the time is tried at most a quarter of the time).
    std::unique_ptr<booktotals::remakebeside> remaking_;
    std::chrono::steady_clock::time_point remakestart_{}, remakenext_{};
    // The upkeep of the open book's totals is beside the window: running, or started, or waiting
    // for its next try (the window's own upkeep waits for it). False: made here, as cheap.
    bool remakebeside();
    // When it started, and when the next may start: a book another program writes all the time is
    // counted beside the window at most a quarter of the time.
    std::chrono::steady_clock::time_point countstart_{}, countnext_{};
    QStringList toldcannot_; // the books told that their totals could not be made again
    QStringList toldothers_; // the books told that another program's objects stand in their way
    QStringList upkeepnews_; // what the user has yet to be told of them
    // The open book's kept totals counted against its items: at once on a short book, else beside
    // the window, the count taken once it is in. True: a count is to be read beside the window,
    // started (startcount) after the upkeep's write, whose commit its read would hold back.
    bool tidycount();
    void startcount();
    // Notes for the next message that the open book's totals could not be made again (once a run),
    // and why: `failure` as booktotals::tidy gave it.
    void tellcannot(int failure);
    // Notes for the next message which of another program's objects keep the open book's totals
    // from being kept (once a run for each book).
    void tellothers();
    // The name the user knows the book of a file by; empty when it is not listed.
    QString booknamed(const QString& path) const;
    // Closes a book connection, unless the file under its name is no longer the one it opened:
    // then the run's copy is kept (keptbooks_), and the user is told at the next message.
    void letgo(db::connection& c);
    void keep(db::connection& c);
    // What to tell the user of the books kept since it was last asked, and of the books whose
    // totals could not be made again; empty when nothing.
    QString gonenews();
    // The message of a failed open (with the caller's sentence) and of what was kept meanwhile.
    QString failurewords(const QString& why, const QString& then);
};

// The one state record of the run.
appstate& md();

// Ends the program (after a failure message): stops and joins every thread of the program
// (runend), then leaves every running event loop, so that the program ends by returning from
// main() with `code`; the caller returns at once (programending() tells a caller further up).
// Before the event loop runs, main() returns endcode() itself. Tests install a hook that takes
// the end's place after the threads have stopped (it throws programended, or notes the end).
void endprogram(int code = 1);
bool programending();
int endcode();
void setendprogramhook(std::function<void(int)> hook);

} // namespace gildfern
