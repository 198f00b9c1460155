#pragma once
// Checks a book's kept totals against the sums of its items.
#include "platform/db.h"

#include <string>

namespace gildfern::testkit {

// Empty when the book keeps its totals and every kept figure (the whole book and each day: the
// count, income and expense) equals the one summed from the items; else what differs.
std::string keptsumsmismatch(db::connection& book);

} // namespace gildfern::testkit
