#pragma once
// Sums per code of the ledger items over several ranges of days, read in one pass over the
// table. Grouping by code in SQL either walks the code index (every item's page fetched in the
// order of the codes) or sorts every item by code; a book has a few hundred codes, so the items
// are summed here as they come in storage order, the codes grouped as GROUP BY groups them
// (letters A-Z without regard to case) with the same exact sums.
#include "reports/reportgrid.h"

#include <optional>
#include <utility>
#include <vector>

namespace gildfern::reports {

// Days [from, until); an invalid date leaves that end open.
using dayrange = std::pair<QDate, QDate>;

// One map per range, as sumsbycode would give it for that range; nothing when the book holds a
// code this pass does not group as SQL does (a code that is no text, or holds a NUL), which the
// caller then reads grouped by SQL.
std::optional<std::vector<summap>> sumsinonepass(db::connection& book, const std::vector<dayrange>& ranges);

// The sums per code of every range: a range over most of the book (see db::spansmost) in the one
// pass, the others grouped through the date index.
std::vector<summap> sumsbycode(db::connection& book, const std::vector<dayrange>& ranges);

} // namespace gildfern::reports
