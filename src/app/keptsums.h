#pragma once
// The book's totals kept in the book file: a row per day (its item count and sums) and a row for
// the whole book, kept by triggers on nayegtable in the same transaction as every write, so the
// totals strip and the status bar read a row or two instead of summing the book.
//
// Amounts are exact 64-bit values whose sums may pass that range. SQL adds integers in 64 bits,
// so each amount is kept as two halves that never overflow however many are added: the high
// part (the amount divided by 2^32) and the remainder. A total is high * 2^32 + low, put
// together in 128 bits.
#include "platform/db.h"
#include "platform/moneysum.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace gildfern::booktotals {

// The statements that make the kept sums, with the book's row of a book without items:
// schema/keptsums.sql, which the build compiles in. New book files run them as they are made
// (datafiles); older ones run them when they gain them (tidy), their rows then filled from the
// items (filldays).
QString keptsumsschema();

// True when the book file keeps its sums as the program makes them: the tables (tables, not views
// of their names) and the book row there, every trigger they rely on as the program's schema writes
// it, compared by its text (another program may have put one of the same name in its place that
// does something else, or nothing), no trigger of another name that writes their tables (found by
// what the engine compiles it to), and no count of this open that found them not to agree with the
// items (countkept). Read again only when the book's schema changed (PRAGMA schema_version). False:
// the totals are summed from the items.
bool haskeptsums(db::connection& book);

// The income and expense of a stretch of the book, as kept or summed.
struct keptpair {
    moneysum income, expense;
};

// What a count of the kept totals found (countkept): whether they agree with the items, at the
// book's schema version then, and by how much the items' income and expense pass the book's kept
// row (items less row) in that read. The program's triggers move that row with every write of
// the items, so the row plus this is the book's whole until another direct write of the kept
// tables, which the next count finds: the figures need no sum of every item meanwhile.
struct countverdict {
    bool agree = true;
    std::int64_t version = -1;
    std::optional<keptpair> bookoff;
};
// Counts, in one read, whether the kept totals agree with what the book holds: the book's kept
// count, income and expense against the items', and the book's row against the sum of its day rows. What no
// trigger's text shows (another program's direct write of the kept tables, a trigger that wrote
// them and was dropped again) shows here. It reads every item's amounts: on a long book it is read
// beside the window (app/keptcount), on a connection of its own. Nothing when the book keeps no
// totals as the program makes them.
std::optional<countverdict> countkept(db::connection& book);
// Takes a count read on this connection or on another of the same file: totals that do not agree
// are not trusted on this open (summed from the items; tidy fills them again) while the book's
// schema is as the count found it.
void takecount(db::connection& book, const countverdict& v);
// Counts at once, and takes the count, when that is cheap: the book's keys span at most `cheap`
// numbers. False: counting would cost, or the start read this open ahead (checkahead) and its first
// count is not to hold the window either; it is read beside the window.
bool countifcheap(db::connection& book, std::int64_t cheap);
// The span of the book's keys, which bounds its items' count from above.
std::int64_t keyspan(db::connection& book);
// What a count of this open found wrong, while the book's schema is as the count found it: taken
// (takecount) by a connection of its own to the same file that makes the totals again.
std::optional<countverdict> distrustof(db::connection& book);
// Whether the upkeep (tidy) would make the kept sums again from the items: the book lacks them,
// holds them otherwise than the program makes them, or a count of this open found them wrong, and
// no object of another program stands in the way.
bool sumsowed(db::connection& book);
// The keys a count made at once may span: it sums every item's amounts, about a millisecond for a
// thousand items; a longer book is counted beside the window (a million items take about a second).
constexpr std::int64_t countatonce = 10000;
// The keys a book may span whose kept totals are made again at once on the window's connection:
// the making drops and makes their tables and triggers anew, walks every item and commits, some
// tens of milliseconds at 10,000 items; a longer book is made again beside the window.
constexpr std::int64_t remakeatonce = 1000;

// What the upkeep of a book came to.
enum class upkeep {
    done,   // the book keeps its totals, its count of rewrites and its days written as the program
            // makes them (and the keys noted were cleared, when asked)
    later,  // another program held the book locked: nothing was done, and nothing waited for it
    cannot, // the book cannot be written (read only): nothing was done; its totals are summed
};

// The book's upkeep, made without waiting for another program's lock, in one transaction: a book
// without the kept sums (an older file), or whose triggers differ from what the program makes, or
// whose count found them not to agree with the items, gains them again, its totals filled again
// from the items (a trigger that did nothing may have left them wrong); one that lacks the count
// of rewrites or the days written, or holds them otherwise, gains them again. Another program's
// objects are never dropped or changed: a part that another program's trigger writes, or whose
// name another program's view, table or index holds, is not made again while it stands, and what
// it keeps is read from the items meanwhile (othersof names those in the way of the totals).
// clearkeys: the keys noted are cleared too (each open does it, so that they do not grow with
// every key ever written). A book whose totals were kept before they held under any writer's
// settings gains what makes them hold, and its totals are filled again only when a REPLACE made
// with recursive triggers off left them wrong. Cheap when nothing is to be done (the schema is
// read again only when it changed). failure: on `cannot`, the engine's primary result code of
// what failed, or -1 when the file was removed or replaced under the connection.
// wrote: on `done`, whether the upkeep wrote only what no list of the book shows (keepslists): the
// clearing of the keys noted, and the notes of writes made anew (the count of rewrites, the days and
// keys written), with nothing written by another program's trigger with it. Then also the book's
// stamp just before and after that write: the connection's count of changes (sqlite3_total_changes)
// and the book's data version, as a bookstamp holds them; and whether the notes were made (their
// tables, triggers and rows: a list that stands reads the notes and the schema anew). Not when the
// totals were made again: a list follows that as a change of the schema (schemabutsums).
struct upkeepwrite {
    bool keepslists = false;
    bool notesmade = false;
    std::pair<std::int64_t, std::int64_t> before{-1, -1}, after{-1, -1};
};
upkeep tidy(db::connection& book, bool clearkeys, int* failure = nullptr, upkeepwrite* wrote = nullptr);

// The book's schema but for the kept totals' own tables and triggers, as a hash of what the
// engine keeps of each object (its kind, name, table and text): equal across a making again of
// the totals alone (tidy), which moves the schema's version, and moved by any other change of the
// schema, another program's too.
std::size_t schemabutsums(db::connection& book);

// What of another program keeps the book's totals from being kept: its triggers that write the
// kept tables (writers), those whose text could not be checked and that name them (unread: a text
// that is not one statement, or that the engine cannot compile), and what holds a name of the
// kept tables as another kind ("view nayegdaysum"). The program leaves each as it is.
struct others {
    QStringList writers, unread, misfits;
    bool any() const { return !writers.isEmpty() || !unread.isEmpty() || !misfits.isEmpty(); }
};
others othersof(db::connection& book);

// tidy(book, true), and whether the book keeps its sums after it; false: the totals are summed
// from the items (the file could not take them now, or cannot at all).
bool ensurekeptsums(db::connection& book);

// Reads, where nothing may be written (beside the password check), whether the totals of a book
// kept before they held under any writer's settings are right, so that tidy on the same open, with
// the book unchanged since, adds what makes them hold without counting the items again. The kept
// totals of a book that keeps them as the program makes them are not counted against the items
// here: what waits for the password check would wait for the count. The open's first count is read
// beside the window, however short the book (countifcheap), and the figures are told again should
// it find the kept totals wrong.
void checkahead(db::connection& book);

// The count of the writes that changed or removed an item (an UPDATE or a DELETE of nayegtable,
// whoever made it), kept by triggers in the book: a reader that finds it as it was and the book
// grown by new keys only knows that the book was only added to. Nothing when the book does not
// keep it as the program makes it (tidy adds it again).
std::optional<std::int64_t> rewrites(db::connection& book);

// The days written since (app's schema/daywrites.sql): the number of the latest write the book
// noted, and the days of its items written after a number noted before (as stored, "" for items
// without a day). Nothing when the book does not note them as the program makes them (tidy adds
// them again); a book that noted no write yet is at 0.
std::optional<std::int64_t> lastwrite(db::connection& book);
std::vector<QString> dayswritten(db::connection& book, std::int64_t since);
// The keys (nayegtable.idx) written, noted by the same triggers with the same numbers: every key
// an insert, change or delete touched (a REPLACE's removed item stood under the key written) is
// noted for each write numbered above keyfloor. The notes are cleared as the book opens, which
// raises the floor to its latest write: a reader that noted a number below the floor cannot learn
// the keys written since and reads as without them. Nothing when the book does not note keys.
// keyswritten gives the keys noted with a number above `since`, in key order; read it with the
// floor in one transaction, or the notes may be cleared between the two.
std::optional<std::int64_t> keyfloor(db::connection& book);
std::vector<std::int64_t> keyswritten(db::connection& book, std::int64_t since);

// The kept totals of the whole book, of the days from `from` up to before `to`, and of one day;
// nothing when the book keeps no sums.
std::optional<keptpair> keptbook(db::connection& book);
std::optional<keptpair> keptdays(db::connection& book, const QDate& from, const QDate& to);
std::optional<keptpair> keptday(db::connection& book, const QDate& day);
// The whole book's totals while a count of this open found its kept totals wrong (haskeptsums is
// false for it alone): the kept row corrected by what the count found it off by. Nothing when no
// such count holds, or the book's parts are not the program's (summed from the items then).
std::optional<keptpair> countedbook(db::connection& book);

} // namespace gildfern::booktotals
