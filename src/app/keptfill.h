#pragma once
// The filling of a book's kept day rows and book row from its items, as the triggers of
// schema/keptsums.sql would have kept them had they stood from the first item on.
#include "platform/db.h"

namespace gildfern::booktotals {

// Fills the day rows (the tables just made and empty) from every item in one walk of the items in
// stored order, adding each item's halves to its day's as the triggers do, and sets the book's row
// to the sum of the day rows, in the caller's transaction. A book holds a few thousand days, so
// the walk keeps a few thousand sums: a GROUP BY of every item's day would sort every item first,
// which the engine does in memory (its temporary files are kept there, never on disk in the
// clear), tens of megabytes at a million items. A sum that would pass 64 bits fails as the
// engine's sum() fails.
void filldays(db::connection& book);

} // namespace gildfern::booktotals
