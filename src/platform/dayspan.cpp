#include "platform/dayspan.h"

#include "platform/dates.h"

#include <algorithm>

namespace gildfern::db {

namespace {
// From a tenth of the rows on, one pass over the table is the cheaper read (measured on
// generated books of 100,000 and 1,000,000 items: the index walk costs about six times as much
// per row as the pass with every page in the cache, more without).
constexpr qint64 parts = 10;
} // namespace

bool spansmost(connection& c, const QString& table, const QDate& from, const QDate& until) {
    // Each of min and max alone is one step into the date index; both in one select would
    // read the whole table.
    statement s =
        c.query(QStringLiteral("SELECT (SELECT min(iday) FROM %1), (SELECT max(iday) FROM %1)").arg(table));
    if (!s.next() || s.isnull(0) || s.isnull(1)) return false;
    const QDate first = dates::fromymd(s.text(0)), last = dates::fromymd(s.text(1));
    if (!first.isValid() || !last.isValid()) return true;
    const QDate lo = from.isValid() ? std::max(from, first) : first;
    const QDate hi = until.isValid() ? std::min(until, last.addDays(1)) : last.addDays(1);
    const qint64 span = first.daysTo(last) + 1;
    const qint64 covered = std::max<qint64>(0, lo.daysTo(hi));
    return covered * parts >= span;
}

} // namespace gildfern::db
