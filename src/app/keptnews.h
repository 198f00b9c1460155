#pragma once
// What the user is told of an account book's kept totals, in the user's words: why the upkeep
// could not make them again, and which of another program's objects keeps them from being kept.
// Never the database layer's own words.
#include "app/keptsums.h"

#include <QString>

namespace gildfern::keptnews {

// The book (as the user knows it, and its file) could not have its totals made again: `failure`
// is what booktotals::tidy gave on `cannot`.
QString cannotrepair(const QString& name, const QString& path, int failure);

// Another program's objects stand in the way of the book's kept totals: named, and told that they
// are left as they are and that the figures are summed from the items.
QString othersinway(const QString& name, const booktotals::others& o);

} // namespace gildfern::keptnews
