#pragma once
// The items handed over with F5 that met another program's lock. Once F5 took an item from the
// boxes it is the program's to keep: it lands once in the book it was typed for, as soon as that
// book is free, or it is told, named, with its values to give back. One owner holds every such
// item in the order they were handed over; the window only shows what it holds, and every path
// that changes or ends the book (a switch, Exit, a close, the session's end, another F5) asks it
// first. The boxes are free meanwhile: nothing typed after F5 goes into an item handed over.
#include "ledger/entry.h"
#include "platform/db.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QString>
#include <cstdint>
#include <deque>
#include <vector>

namespace gildfern::ledger {

struct handed {
    entryinput in;
    QDate day;              // the input date shown at F5
    std::uint64_t book = 0; // the open of the book connection it goes into (connection::openid)
    QDeadlineTimer until;   // the wait for the book: told when it runs out with the book still locked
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

    bool waiting() const { return !items_.empty(); }
    const std::deque<handed>& items() const { return items_; }

    // Takes an item after those already held.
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

  private:
    std::deque<handed> items_;
};

} // namespace gildfern::ledger
