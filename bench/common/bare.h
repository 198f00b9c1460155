#pragma once
// The bare side of every comparison: the same statements over the same rows through direct
// sqlite3 calls, without the data layer, the application state or any text formatting.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <sqlite3.h>
#include <vector>

namespace gildfern::bench::bare {

// Opens a data file keyed like the program does (the key, the first schema read that derives
// it, the same page cache). Throws std::runtime_error on failure.
sqlite3* open(const QString& path, const QString& key);
void close(sqlite3* h);
void exec(sqlite3* h, const char* sql);

// A prepared statement, finalized on scope exit.
class stmt {
  public:
    stmt(sqlite3* h, const char* sql);
    stmt(sqlite3* h, const QByteArray& sql) : stmt(h, sql.constData()) {}
    ~stmt() { sqlite3_finalize(st_); }
    stmt(const stmt&) = delete;
    stmt& operator=(const stmt&) = delete;

    stmt& reset();
    stmt& bind(int i, const QByteArray& text);
    stmt& bind(int i, std::int64_t v);
    stmt& bindnull(int i);
    bool step();
    void run();
    std::int64_t integer(int col) const { return sqlite3_column_int64(st_, col); }
    QString text(int col) const;
    bool isnull(int col) const { return sqlite3_column_type(st_, col) == SQLITE_NULL; }
    sqlite3_stmt* handle() const { return st_; }

  private:
    sqlite3_stmt* st_ = nullptr;
};

QByteArray ymd(const QDate& d); // "YYYY-MM-DD"

// One grid row as the bare side reads it.
struct gridrow {
    std::int64_t idx, suip, jichul;
    QString iday, item, codename;
};

// The floor of a grid fill: the rows from `from` on in display order with their code, and the
// sub list names read once into a map that names each row. Returns the number of rows read.
std::size_t orderedrows(sqlite3* h, const QDate& from, std::vector<gridrow>& rows);

// The statements of a grid fill: the book's sums, the start month's sums, the rows from
// `from` on, and the day sums of `input`. Returns the number of rows read.
std::size_t grid(sqlite3* h, const QDate& from, const QDate& input, std::vector<gridrow>& rows);

// The statements of the due check: the rules, then one count per rule.
void duecheck(sqlite3* h, const QDate& today);

} // namespace gildfern::bench::bare
