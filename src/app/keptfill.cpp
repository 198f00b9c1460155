#include "app/keptfill.h"

#include <QByteArray>
#include <cstdint>
#include <map>
#include <sqlite3.h>
#include <utility>

namespace gildfern::booktotals {

namespace {

struct dayhalves {
    std::int64_t n = 0, suiphi = 0, suiplo = 0, jichulhi = 0, jichullo = 0;
};

void add(std::int64_t& to, std::int64_t v) {
    if (__builtin_add_overflow(to, v, &to)) throw db::error(SQLITE_ERROR, "integer overflow");
}

// A day as the engine tells days apart in the day rows' key: its bytes, and whether they are a
// blob (a day column takes every number as text, so a day is text, a blob, or none: "").
using daykey = std::pair<bool, QByteArray>;

} // namespace

void filldays(db::connection& book) {
    std::map<daykey, dayhalves> days;
    {
        // The halves as the triggers compute them, so that an amount another program stored as a
        // text or a real counts as it counts there.
        db::statement s = book.query(QStringLiteral("SELECT coalesce(iday, ''), "
                                                    "CAST(coalesce(suip, 0) AS INTEGER) / 4294967296, "
                                                    "CAST(coalesce(suip, 0) AS INTEGER) % 4294967296, "
                                                    "CAST(coalesce(jichul, 0) AS INTEGER) / 4294967296, "
                                                    "CAST(coalesce(jichul, 0) AS INTEGER) % 4294967296 "
                                                    "FROM nayegtable"));
        sqlite3_stmt* st = s.raw();
        dayhalves* at = nullptr; // the last item's day: items come mostly day by day
        daykey last;
        while (s.next()) {
            const bool blob = sqlite3_column_type(st, 0) == SQLITE_BLOB;
            const char* bytes = blob ? static_cast<const char*>(sqlite3_column_blob(st, 0))
                                     : reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const qsizetype size = sqlite3_column_bytes(st, 0);
            const QByteArrayView day(bytes, size);
            if (at == nullptr || blob != last.first || day != last.second) {
                last = {blob, day.toByteArray()};
                at = &days[last];
            }
            add(at->n, 1);
            add(at->suiphi, sqlite3_column_int64(st, 1));
            add(at->suiplo, sqlite3_column_int64(st, 2));
            add(at->jichulhi, sqlite3_column_int64(st, 3));
            add(at->jichullo, sqlite3_column_int64(st, 4));
        }
    }
    db::statement put = book.query(QStringLiteral(
        "INSERT INTO nayegdaysum (iday, n, suiphi, suiplo, jichulhi, jichullo) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const auto& [key, h] : days) {
        const auto& [blob, day] = key;
        if (blob)
            sqlite3_bind_blob(put.raw(), 1, day.constData(), static_cast<int>(day.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text(put.raw(), 1, day.constData(), static_cast<int>(day.size()), SQLITE_TRANSIENT);
        put.bind(2, h.n).bind(3, h.suiphi).bind(4, h.suiplo).bind(5, h.jichulhi).bind(6, h.jichullo);
        put.run();
        put.reset();
    }
    book.exec(QStringLiteral("DELETE FROM nayegbooksum"));
    book.exec(
        QStringLiteral("INSERT INTO nayegbooksum (n, suiphi, suiplo, jichulhi, jichullo) "
                       "SELECT coalesce(sum(n), 0), coalesce(sum(suiphi), 0), coalesce(sum(suiplo), 0), "
                       "coalesce(sum(jichulhi), 0), coalesce(sum(jichullo), 0) FROM nayegdaysum"));
}

} // namespace gildfern::booktotals
