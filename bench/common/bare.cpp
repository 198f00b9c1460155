/*
 * Runs benchmark statements straight through sqlite3, from opening a keyed file to reading rows
 * into plain structs. A caller gets a handle from open, passes it to exec, stmt or the ready-made
 * grid and due-check functions, and gives it back to close. The grid fill wraps orderedrows with
 * the sums a grid needs. Failures to open, prepare or step become std::runtime_error carrying
 * SQLite's own message.
 */
#include "common/bare.h"

#include "ledger/ledgergrid.h"
#include "platform/db.h"

#include <QFileInfo>
#include <QHash>

#include <stdexcept>
#include <string>

namespace gildfern::bench::bare {

// The sums are read and kept, so no read is optimised away.
volatile std::int64_t kept = 0;

sqlite3* open(const QString& path, const QString& key) {
    sqlite3* h = nullptr;
    const QByteArray p = path.toUtf8(), k = key.toUtf8();
    // A wrong key goes unnoticed until a page is read, so the count on sqlite_master forces key
    // derivation and the check here. The minus sign makes SQLite take cache_size in KiB instead of
    // pages.
    const QByteArray first = "SELECT count(*) FROM sqlite_master; PRAGMA cache_size=-" +
                             QByteArray::number(qint64(db::cachekib(QFileInfo(path).size()))) + ";";
    // The key must be set before the first read, and || keeps that order. Without
    // SQLITE_OPEN_CREATE a missing file is an error rather than a new empty database.
    if (sqlite3_open_v2(p.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_key(h, k.constData(), k.size()) != SQLITE_OK ||
        sqlite3_exec(h, first.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close. The handle is null
        // when SQLite could not allocate it.
        const std::string m = h ? sqlite3_errmsg(h) : "out of memory";
        sqlite3_close(h);
        throw std::runtime_error(m + ": " + path.toStdString());
    }
    return h;
}

void close(sqlite3* h) {
    // The v2 form accepts a handle with statements still open and frees it once the last one is
    // finalized.
    sqlite3_close_v2(h);
}

void exec(sqlite3* h, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string m = err ? err : "error";
        sqlite3_free(err);
        throw std::runtime_error(m + " [" + sql + "]");
    }
}

stmt::stmt(sqlite3* h, const char* sql) {
    // A throw here skips the destructor, but nothing leaks: a failed prepare leaves st_ null.
    if (sqlite3_prepare_v2(h, sql, -1, &st_, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(h)) + " [" + sql + "]");
}

stmt& stmt::reset() {
    // Bound values survive a reset, so a value that changes has to be bound again.
    sqlite3_reset(st_);
    return *this;
}

stmt& stmt::bind(int i, const QByteArray& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, which lets callers pass temporaries such as
    // ymd(from). Parameters count from 1, columns from 0.
    sqlite3_bind_text(st_, i, text.constData(), text.size(), SQLITE_TRANSIENT);
    return *this;
}

stmt& stmt::bind(int i, std::int64_t v) {
    sqlite3_bind_int64(st_, i, v);
    return *this;
}

stmt& stmt::bindnull(int i) {
    sqlite3_bind_null(st_, i);
    return *this;
}

bool stmt::step() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(st_)));
}

void stmt::run() {
    while (step()) {
    }
}

QString stmt::text(int col) const {
    // A NULL column comes back as an empty string; isnull tells the two apart.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, col)),
                             sqlite3_column_bytes(st_, col));
}

QByteArray ymd(const QDate& d) {
    // ISO dates sort as text in date order, which the >= and < tests in the SQL rely on.
    return d.toString(Qt::ISODate).toUtf8();
}

std::size_t orderedrows(sqlite3* h, const QDate& from, std::vector<gridrow>& rows) {
    QHash<QString, QString> names;
    {
        stmt s(h, ledger::subnamesql().toUtf8());
        while (s.step())
            names.insert(s.text(0), s.text(1));
    }
    rows.clear();
    stmt s(h, ledger::rowsql().toUtf8());
    s.bind(1, ymd(from));
    // A code without a sub list gets an empty name from the map, and its row is kept.
    while (s.step())
        rows.push_back(
            {s.integer(0), s.integer(3), s.integer(4), s.text(1), s.text(2), names.value(s.text(5))});
    return rows.size();
}

std::size_t grid(sqlite3* h, const QDate& from, const QDate& input, std::vector<gridrow>& rows) {
    std::int64_t sink = 0;
    {
        stmt s(h, "SELECT sum(suip), sum(jichul) FROM nayegtable");
        if (s.step()) sink += s.integer(0) - s.integer(1);
    }
    {
        // The month is a half-open range: a from of 2015-03-17 gives 2015-03-01 up to but not
        // including 2015-04-01.
        const QDate m1(from.year(), from.month(), 1);
        stmt s(h, "SELECT sum(suip), sum(jichul) FROM nayegtable WHERE iday >= ? AND iday < ?");
        s.bind(1, ymd(m1)).bind(2, ymd(m1.addMonths(1)));
        if (s.step()) sink += s.integer(0) - s.integer(1);
    }
    orderedrows(h, from, rows);
    {
        stmt s(h, "SELECT sum(suip), sum(jichul) FROM nayegtable WHERE iday = ?");
        s.bind(1, ymd(input));
        if (s.step()) sink += s.integer(0) - s.integer(1);
    }
    kept = sink;
    return rows.size();
}

void duecheck(sqlite3* h, const QDate& today) {
    struct r {
        std::int64_t num;
        QByteArray start, end;
    };
    std::vector<r> rules;
    const QByteArray t = ymd(today);
    {
        stmt s(h,
               "SELECT A.num, A.autoday, A.Item, A.suip, A.jichul, A.code, A.InputType, A.stday, A.endday, "
               "A.bigo, B.CodeName FROM myautoin AS A, codesub AS B WHERE A.code = B.code "
               "ORDER BY A.autoday ASC, A.num ASC");
        while (s.step()) {
            const QByteArray start(reinterpret_cast<const char*>(sqlite3_column_text(s.handle(), 7)));
            QByteArray end(reinterpret_cast<const char*>(sqlite3_column_text(s.handle(), 8)));
            // The count runs up to today unless InputType is nonzero and the rule ended earlier.
            // With today 2025-03-10, an end of 2024-06-30 stays, while 2026-01-01 becomes
            // 2025-03-10.
            if (s.integer(6) == 0 || end.isEmpty() || end >= t) end = t;
            rules.push_back({s.integer(0), start, end});
        }
    }
    stmt c(h, "SELECT count(*) FROM myautode WHERE janum = ? AND iday >= ? AND iday <= ?");
    for (const r& x : rules) {
        // One prepared statement serves all the rules; SQLite refuses new bindings on a stepped
        // statement until it is reset.
        c.reset().bind(1, x.num).bind(2, x.start).bind(3, x.end);
        c.step();
    }
}

} // namespace gildfern::bench::bare
