#pragma once
// One ledger entry typed in the entry panel: the checks of a save, in their fixed order, and
// the writes (add one row, delete one row).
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

// Adds the checked entry dated `day`; returns its key.
std::int64_t addentry(db::connection& book, const QDate& day, const entryinput& in,
                      const entrycheck& checked);

// Deletes one entry by its key; returns whether a row was deleted.
bool deleteentry(db::connection& book, std::int64_t idx);

} // namespace gildfern::ledger
