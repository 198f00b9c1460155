#pragma once
// The index of a list read a page at a time: its days (newest first), what it keeps of each listed
// entry (rowmark, kept by day) and the texts its columns are fitted to. One value with one writer
// of each part: a change goes through apply, which plans it (reads the change and decides, the
// index untouched), splices it (the written days' entries, marks, keys and balance spread changed
// in place; the days below only move) and refits the columns for the lengths it touched. The
// balance column is not kept per entry but found when the grid asks for its longest texts, from
// each day's balance and the spread of the balances within it. check() holds the invariants.
//
// An index holds marks of every entry or none: `pending` until the pass over the entries hands
// them over (take), `marked` after, and `overlong` when an entry holds more than a mark keeps (a
// text longer than 65,535 characters, an amount beyond 64 bits). Only a marked index follows a
// change; the others are read again (the list is filled anew), and so is one a change failed in
// (`stale`). A marked index may also hold each marked entry's key (keyed), by which a change of a
// few entries in a day of many is made from the day's marks without reading the day again.
#include "ledger/widthjob.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace gildfern::ledger {

class listindex {
  public:
    enum class marking { pending, marked, overlong, stale };

    // A written day as the book holds it now (no entries: the day is gone). Its marks are of its
    // entries newest first; rows, when known, are its first entries (their texts are then not read).
    struct writtenday {
        QString text;
        moneysum step;
        std::vector<rowmark> marks;
        std::vector<row> rows;
        // Below its marks, the `below` entries the day listed before, unchanged (a write that only
        // added rows): their marks are moved over from the listed day, not copied into the change,
        // and their texts held for the fits stay held.
        std::int64_t below = 0;
        // Or, in a keyed index, the `stays` entries the day listed whose keys the change did not
        // write stay, and the marks (of the entries written, rows of the first of them) go among
        // them by key: a bulk change of a few entries in each of many days brings those entries
        // only, and the texts held for the fits of the entries that stay stay held.
        std::int64_t stays = 0;
        std::int64_t size() const { return std::int64_t(marks.size()) + below + stays; }
        // The marks' keys, one each; without them (or with one beyond what the index keeps) the
        // index keeps no keys from then on.
        std::vector<std::int64_t> keys;
    };
    // Keys a change wrote: whether a key is among them (a bitmap over their span, or a search
    // where the span is too wide for one).
    class keyset {
      public:
        keyset() = default;
        explicit keyset(std::vector<std::int64_t> keys);
        bool has(std::int64_t key) const;

      private:
        std::vector<std::int64_t> sorted;
        std::int64_t low = 0;
        std::vector<std::uint64_t> bits;
    };
    // Days written (each once, in any order) and the book's balance with them; `written`: the keys
    // written, of which the days that keep entries (stays) leave out their own.
    struct change {
        moneysum balance;
        std::vector<writtenday> days;
        keyset written;
    };
    // The text of a column at a grid row, as the list reads it once the index is changed; nothing
    // when it cannot be read.
    using textat = std::function<std::optional<QString>(int grow, gridcol col)>;

    listindex() = default;
    // The days of a fill (newest first, their first and top set), without marks.
    listindex(std::vector<listday> days, bool newestfirst, const QString& moneyformat);

    const std::vector<listday>& days() const { return days_; }
    std::int64_t count() const { return count_; }
    bool newestfirst() const { return newest_; }
    marking state() const { return state_; }
    // The fits of every column as they stand (the balance column's only while not marked).
    const columnfits& fits() const { return fits_; }

    // The fits and marks of a pass over every entry (marks by day; none: an entry has none).
    // With keys (by day, one per mark) the index is keyed.
    void take(columnfits fits, std::vector<std::vector<rowmark>> marks,
              std::vector<std::vector<std::uint32_t>> keys = {});
    // Until the pass hands its fits over: the columns fitted to the first `rows` grid rows (rowof:
    // the row at a grid row, null when it cannot be read), the number column to every listed row.
    void fitfirst(int rows, const std::function<const row*(int grow)>& rowof);
    // The listed day of a text (as stored), if it is listed (looked for from the listed day `from` on).
    std::optional<std::size_t> find(const QString& day, std::size_t from = 0) const;
    // The marks of one listed day (empty unless marked).
    const std::vector<rowmark>& marksof(std::size_t day) const { return marks_[day]; }
    // Whether every marked entry's key is kept, and those of a day (newest first, as its marks).
    bool keyed() const { return keyed_; }
    const std::vector<std::uint32_t>& keysof(std::size_t day) const { return keys_[day]; }
    // The key of the entry at a position (newest first, from 0), when the index is keyed.
    std::optional<std::uint32_t> keyat(std::int64_t pos) const;

    // Applies the change (its marks taken over, not copied): the written days take their place (their
    // rows, steps and marks), every other day keeps its marks and moves by what they gained or
    // lost, every balance follows the book's, and each column's first texts of the lengths the
    // change touched are found again from the marks (their texts taken from the rows known or read
    // through `text`). What it costs follows the days written, not the list. False when it is not
    // marked; false and `stale` when the change cannot be made (the list would grow beyond a grid, a
    // day it names is not as listed) or a text could not be read: the index is then to be made anew.
    bool apply(change&& c, const textat& text);

    // What breaks the index's invariants, or an empty text: the days (in order, each one's first,
    // top and count from the steps above it), the marks (as many as each day's entries, their steps
    // summing to the day's), the keys (of every day or none, as the day's entries, newest first),
    // each day's balance spread (as its marks give it) and the fits (those found anew from the days
    // and marks; with `text`, the texts kept too). Visits every entry.
    QString check(const textat& text = {}) const;

    // The longest texts of a column (cellsource::longest).
    void longest(int col, std::vector<cellsource::sampled>& out) const;

    int gridrow(std::int64_t pos) const { return int(newest_ ? pos + 1 : count_ - pos); }
    std::int64_t position(int grow) const { return newest_ ? grow - 1 : count_ - grow; }
    std::size_t dayat(std::int64_t pos) const;
    // The first listed day from `from` on whose text is not above `day` (days newest first; the
    // number of days when none is): a walk of a few days, then a search.
    std::size_t notabove(const QString& day, std::size_t from = 0) const;

  private:
    struct changeplan; // what a change goes through apply by (listindexchange)
    // The plan of the last change, kept for the next: its blocks are not laid out anew each time.
    // Not copied with the index.
    struct planroom {
        std::unique_ptr<changeplan> made;
        planroom();
        ~planroom();
        planroom(const planroom&);
        planroom& operator=(const planroom&);
        planroom(planroom&&) noexcept;
        planroom& operator=(planroom&&) noexcept;
    };
    bool planof(change& c, changeplan& p) const;
    void splice(change& c, changeplan& p);
    bool refit(changeplan& p, const textat& text);
    void place();                   // every day's first and top from the steps, below the balance
    void spreadof(std::size_t day); // the spread of the balances within a day, from its marks
    // The date column's first texts of each length (its counts as they stand), from the days.
    void firstdates();
    // The balances of a length of at least `least` (exactly, with `exact`), in grid row order, at
    // most `limit` of them; longestof: the longest balance of each day (daylongest).
    struct balancetext {
        int len = 0;
        cellsource::sampled cell;
    };
    void balancesof(int least, bool exact, std::size_t limit, const std::vector<int>& longestof,
                    std::vector<balancetext>& out) const;
    int daylongest(std::size_t day, const amountpattern& pattern) const;

    std::vector<listday> days_;
    std::vector<std::vector<rowmark>> marks_;      // by day, newest first
    std::vector<std::vector<std::uint32_t>> keys_; // by day as the marks, when keyed
    bool keyed_ = false;
    // Of each day: the least and greatest sum of the steps above an entry of it (the balance of an
    // entry is the day's top less that sum).
    std::vector<std::pair<moneysum, moneysum>> spread_;
    std::int64_t count_ = 0;
    moneysum balance_;
    bool newest_ = true;
    QString format_;
    marking state_ = marking::pending;
    columnfits fits_;
    planroom room_;
};

} // namespace gildfern::ledger
