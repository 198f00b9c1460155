#pragma once
// Whether a read of a dated table by a range of days takes in most of its rows. Such a read
// costs less as one pass over the table than as a walk of the date index, which fetches the
// rows' pages in the order of their days rather than of their storage (every page again for
// each of its rows once the table outgrows the page cache); a narrow range is cheaper through
// the index.
#include "platform/db.h"

#include <QDate>
#include <QString>

namespace gildfern::db {

// The days [from, until) against the table's first and last `iday`, the rows taken as spread
// evenly over the days between; an invalid date leaves that end open. `table` is a fixed table
// name of the program, never input. An empty table spans nothing; days that are no dates span
// everything (one pass reads whatever they are).
bool spansmost(connection& c, const QString& table, const QDate& from, const QDate& until);

} // namespace gildfern::db
