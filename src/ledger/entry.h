#pragma once
// One ledger entry typed in the entry panel: the checks of a save, in their fixed order, and
// the writes (add one row, delete one row).
#include "ledger/ledgerlist.h"
#include "platform/db.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace gildfern::ledger {

// The boxes of an entry, as a check names the one that takes the focus.
enum class entrybox { item, income, expense, code };

struct entryinput {
    QString item, income, expense, code; // the boxes' texts as typed
};

struct entrycheck {
    bool ok = false;
    // A failed check: its message and the box that takes the focus.
    QString message;
    entrybox focus = entrybox::item;
    // A passed save: the code in its stored spelling and the one amount.
    QString code;
    std::optional<money> suip, jichul;
};

// A text without leading and trailing blanks.
QString trimblanks(const QString& text);

// Runs the checks of a save in order and stops at the first that fails: item, one amount,
// code length and content, the code naming a sub list of the book, the amount matching the
// code's kind, and finally the amount being a number (a lone sign passes while typing only).
entrycheck checkentry(db::connection& book, const entryinput& in);

// The checks of checkentry that need no book, in the same order, the code taken as naming a sub
// list: what refuses the entry whatever the book holds. Passed, its code is the one typed.
entrycheck checkalone(const entryinput& in);

// The checks of an entry about to wait for the book behind others, made as the user hands it
// over: every check when the book can be read (another program's write lets reads go on),
// otherwise those of checkalone, the code's sub list then checked when the entry is saved. Passed,
// it is no check to write by: the save checks again. Another program's lock is never thrown.
entrycheck checknow(db::connection& book, const entryinput& in);

// Adds the checked entry dated `day`; returns its key.
std::int64_t addentry(db::connection& book, const QDate& day, const entryinput& in,
                      const entrycheck& checked);

// What one try of a save came to.
struct savetry {
    enum class result {
        saved,   // the entry was added
        refused, // a check failed: check holds its message and box
        locked,  // another program holds the book locked: nothing was written, the save may be tried again
    };
    result how = result::locked;
    entrycheck check;
    std::int64_t key = 0;          // saved: the new entry's key
    bookstamp before;              // saved: the book just before the entry was added
    std::optional<db::error> lock; // locked: the lock as the connection tells it
};

// Checks the entry and adds it. Another program's lock met by a check's read or by the write is
// returned as `locked`, never thrown: the book is then as it was, and the save can be tried again
// without adding the entry twice. The lock is waited for db::savewaitms at most in all (the check's
// read and the write together), whatever the connection or its caller waits. A lock met by the check's read
// still refuses what checkalone refuses. Any other failure throws.
savetry trysave(db::connection& book, const QDate& day, const entryinput& in);

// Deletes one entry by its key; returns whether a row was deleted.
bool deleteentry(db::connection& book, std::int64_t idx);

} // namespace gildfern::ledger
