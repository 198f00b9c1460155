#pragma once
// The items handed over with F5 that met another program's lock. Once F5 took an item from the
// boxes it is the program's to keep until it lands once in the book it was typed for or the user
// discards it: it is tried again every moment, and one that cannot land (its wait ran out, a check
// refused it, its book was closed under it) is held until the entry boxes are empty and then given
// back into them, one item at a time, told by name. One owner holds every such item in the order
// they were handed over; the window only shows what it holds, and every path that leaves, opens,
// reopens or initialises a book, or ends the run, asks it first (leave). Nothing here asks the user
// to choose between two items, and no answer drops one.
#include "ledger/entry.h"
#include "platform/db.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace gildfern::ledger {

struct handed {
    entryinput in;
    QDate day;              // the input date shown at F5
    std::uint64_t book = 0; // the open of the book connection it goes into (connection::openid)
    QDeadlineTimer until;   // the wait for the book: told when it runs out with the book still locked
    QString bookpath;       // the file of the book it was typed for
    QString bookname;       // that book as the user knows it
};

// The item in the user's words: its date, item, amount and list code.
QString handedwords(const handed& h);

class pendingsave {
  public:
    struct ended {
        enum class how {
            saved,    // in its book, once: t.key and t.before say where
            refused,  // a check failed: t.check names the message and box
            notsaved, // never written: `why` says what kept it out
        };
        handed item;
        how what = how::notsaved;
        savetry t;
        QString why;
    };

    // What the owner asks of the window that shows it.
    struct window {
        std::function<db::connection&()> book;          // the open book connection
        std::function<void(const savetry&)> saved;      // an item landed: the list follows it
        std::function<bool()> boxesempty;               // the entry boxes hold nothing
        std::function<entryinput()> boxes;              // what they hold
        std::function<void(const ended&)> putback;      // puts the item into the boxes and tells it
        std::function<void(bool waitingtoleave)> shown; // what is held changed, or a wait goes on
        std::function<void()> end;                      // the session's end heard during a wait
    };

    pendingsave();
    ~pendingsave();
    pendingsave(const pendingsave&) = delete;
    pendingsave& operator=(const pendingsave&) = delete;

    // Connects the owner to the window that shows it; without one it only holds and tries.
    void attach(window w);

    bool waiting() const { return !items_.empty(); }
    const std::deque<handed>& items() const { return items_; }
    // The items that could not land, in their order, each to come back into the empty boxes.
    const std::deque<ended>& back() const { return back_; }
    // The item given back last, while the boxes may still hold it (not saved, not handed anew).
    const std::optional<handed>& inboxes() const { return inboxes_; }
    // Anything held at all: waiting, to come back, or back in the boxes.
    bool holding() const { return waiting() || !back_.empty() || inboxes_; }

    // Takes an item after those already held and keeps trying it.
    void hand(handed h);

    // Tries the held items in their order, each waiting at most waitms for another program's lock,
    // and stops at the first one the book is still locked for and whose wait has not run out.
    // Returns what became of those that ended, in order: an item whose wait ran out is not saved
    // (why: the lock in the user's words), and so is every item when `book` is no longer the open
    // of the book they were typed for (switched or closed under them). Any failure other than a
    // lock ends its item as not saved, its words the failure's; the items after it are tried on.
    std::vector<ended> tryagain(db::connection& book, int waitms);

    // Ends every held item as not saved, with why.
    std::vector<ended> giveup(const QString& why);

    // One round of the retries: the waiting items tried, those that landed followed, those that
    // ended otherwise held to come back, and the next of them given back when the boxes are empty.
    void tick();
    // F5 took what the boxes held (saved it or handed it over): an item given back there is no
    // longer in them.
    void boxestaken() { inboxes_.reset(); }
    // Gives the next item that could not land back into the boxes, when they are empty and no wait
    // or telling is under way. Only an item of the open book comes back into its boxes, or one
    // whose book is no longer listed (listed: whether a book file is one of the listed books).
    void offerback();
    void setlisted(std::function<bool(const QString& path)> listed) { listed_ = std::move(listed); }
    // Whether the item comes back into the boxes of the book open now (otherwise it waits for its own).
    bool comesbackhere(const handed& h) const;

    // Before the open book is left, opened anew or initialised, or the run ends: waits, the window
    // painting and the wait in view but taking no input, until no item waits for the book. True
    // when the book may be left: nothing of it is held. Otherwise the user is told what is held
    // (an item back in the boxes when they are empty), and the caller keeps the book open. A leave
    // asked during a wait is refused, and so is every leave once the run's ending has begun; the
    // session's end heard during the wait runs once the wait is over, and the leave is refused.
    // The run's end (Exit, the window's close) asks with `ending`: an item of the book held where
    // the user sees it (back in the boxes, or waiting behind what they hold) is then offered to be
    // kept for the next start, Yes/No naming it; only Yes lets the end go on (Esc and the box's
    // close keep the run going), and the items stay held for the caller to keep (atsessionend).
    [[nodiscard]] bool leave(bool ending = false);
    // Whether a wait of leave() runs (a call heard meanwhile must not run the ending inside it).
    bool inwait() const { return inwait_; }
    // The session's end was heard during a wait: it runs once the wait is over.
    void endafterwait() { endasked_ = true; }

    // The session ends: the items waiting are tried until each one's wait is over (with the event
    // loop: `loop`, otherwise without), and what is then still held, the boxes' values with an item
    // given back there, is returned to be kept for the next start, and no longer held here.
    std::vector<handed> atsessionend(bool loop);
    // Items kept by the last run, held to come back like any other item that could not land.
    void takekept(std::vector<handed> kept);

  private:
    void settleround(bool leaving);
    void schedule();
    std::deque<handed> items_;
    std::deque<ended> back_;
    std::optional<handed> inboxes_;
    window w_;
    std::function<bool(const QString&)> listed_;
    std::unique_ptr<QTimer> timer_;
    bool inwait_ = false;
    bool givingback_ = false;
    bool endasked_ = false;
};

} // namespace gildfern::ledger
