#pragma once
// The free search's rows read as a search over a long book reads them fastest: the matching
// items in one statement without the join to the sub lists and without the sort, named from the
// sub lists read once and put in order here exactly as the search statement orders them (the
// day, then the item text as its column compares it, then the key). Where the book holds what
// this cannot reproduce exactly, the caller runs the statement instead.
#include "search/freesearch.h"

#include <optional>
#include <vector>

namespace gildfern::search {

// The rows the statement p.sql lists (p not refused), in its order, read through p.passsql; or
// nothing when the book is outside what this read reproduces: a file not in UTF-8, columns
// declared with other collations than the book's tables have, a day, item text or code stored
// as a number or blob, a sub-list code holding a NUL, or two sub-list rows whose codes compare
// equal (the join lists their items twice).
std::optional<std::vector<founditem>> readinorder(db::connection& book, const prepared& p, bool newestfirst);

} // namespace gildfern::search
