#include "search/foundread.h"

#include "platform/dates.h"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <unordered_map>

namespace gildfern::search {

namespace {

// SQL folds only the ASCII letters when it compares without regard to case.
unsigned char folded(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// SQL's BINARY collation: the bytes, then the length.
int binary(const char* a, std::size_t na, const char* b, std::size_t nb) {
    const int r = std::memcmp(a, b, std::min(na, nb));
    if (r != 0) return r;
    return na < nb ? -1 : na > nb ? 1 : 0;
}

// SQL's NOCASE collation as it is written: the bytes with ASCII letters folded over the shorter
// length, stopping at a NUL in the first text, then the length.
int nocase(const char* a, std::size_t na, const char* b, std::size_t nb) {
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    std::ptrdiff_t n = std::ptrdiff_t(std::min(na, nb));
    while (n-- > 0 && *x != 0 && folded(*x) == folded(*y)) {
        ++x;
        ++y;
    }
    const int r = n < 0 ? 0 : int(folded(*x)) - int(folded(*y));
    if (r != 0) return r;
    return na < nb ? -1 : na > nb ? 1 : 0;
}

// The column's declared collation is `want` (without regard to case, as SQL names them).
bool collation(sqlite3* h, const char* table, const char* column, const char* want) {
    const char* coll = nullptr;
    if (sqlite3_table_column_metadata(h, nullptr, table, column, nullptr, &coll, nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return false;
    return coll && sqlite3_stricmp(coll, want) == 0;
}

// The columns compare as the search statement relies on: the day by its bytes, the item text and
// the code without regard to ASCII case, every text in UTF-8.
bool comparesasread(db::connection& book) {
    sqlite3* h = book.handle();
    {
        db::statement e = book.prepare(QStringLiteral("PRAGMA encoding"));
        if (!e.next() || e.text(0) != QLatin1String("UTF-8")) return false;
    }
    return collation(h, "nayegtable", "iday", "BINARY") && collation(h, "nayegtable", "Item", "NOCASE") &&
           collation(h, "nayegtable", "code", "NOCASE");
}

// The code as the join finds it: its bytes with the ASCII letters folded.
void codekey(const unsigned char* t, int n, std::string& key) {
    key.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
        key[std::size_t(i)] = char(folded(t[i]));
}

// A text column of a row: its bytes kept for the sort, the first sixteen of them also as two
// numbers (zero-padded) that order texts of up to sixteen bytes as their bytes do.
struct place {
    std::uint64_t high = 0, low = 0;
    std::size_t at = 0, length = 0;
    bool null = false;
};

std::uint64_t bigendian(const unsigned char* t, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i)
        v = (v << 8) | (i < n ? t[i] : 0u);
    return v;
}

struct sortrow {
    place day, item;
    std::int64_t idx = 0;
    std::size_t row = 0;
};

// The day in BINARY order, Null first.
int daycompare(const place& a, const place& b, const std::string& bytes) {
    if (a.null || b.null) return int(b.null) - int(a.null);
    if (a.high != b.high) return a.high < b.high ? -1 : 1;
    if (a.low != b.low) return a.low < b.low ? -1 : 1;
    if (a.length <= 16 && b.length <= 16) return a.length < b.length ? -1 : a.length > b.length ? 1 : 0;
    return binary(bytes.data() + a.at, a.length, bytes.data() + b.at, b.length);
}

// The item text in NOCASE order, Null first.
int itemcompare(const place& a, const place& b, const std::string& bytes) {
    if (a.null || b.null) return int(b.null) - int(a.null);
    return nocase(bytes.data() + a.at, a.length, bytes.data() + b.at, b.length);
}

} // namespace

std::optional<std::vector<founditem>> readinorder(db::connection& book, const prepared& p, bool newestfirst) {
    if (!comparesasread(book)) return std::nullopt;

    // The sub-list names by code as the join finds them; a code the join cannot be matched with
    // here (a number, a blob, a NUL) or one that two rows share sends the read back to SQL.
    std::unordered_map<std::string, QString> names;
    {
        db::statement s = book.prepare(QStringLiteral("SELECT code, CodeName FROM codesub"));
        sqlite3_stmt* st = s.raw();
        std::string key;
        while (s.next()) {
            const int type = sqlite3_column_type(st, 0);
            if (type == SQLITE_NULL) continue; // equal to nothing
            if (type != SQLITE_TEXT) return std::nullopt;
            codekey(sqlite3_column_text(st, 0), sqlite3_column_bytes(st, 0), key);
            if (key.find('\0') != std::string::npos) return std::nullopt;
            if (!names.emplace(key, s.text(1)).second) return std::nullopt;
        }
    }

    db::statement s = book.prepare(p.passsql);
    for (std::size_t i = 0; i < p.values.size(); ++i)
        std::visit([&](const auto& v) { s.bind(int(i) + 1, v); }, p.values[i]);
    sqlite3_stmt* st = s.raw();
    std::vector<founditem> rows;
    std::vector<sortrow> order;
    std::string bytes; // the days and item texts of the rows, one after the other
    std::string key;
    // A text or Null column's bytes; false for any other type.
    const auto textof = [&](int col, const unsigned char*& t, int& n) {
        const int type = sqlite3_column_type(st, col);
        if (type == SQLITE_NULL) {
            t = nullptr;
            n = 0;
            return true;
        }
        if (type != SQLITE_TEXT) return false;
        t = sqlite3_column_text(st, col);
        n = sqlite3_column_bytes(st, col);
        return true;
    };
    const auto keep = [&](const unsigned char* t, int n) {
        place pl;
        pl.null = t == nullptr;
        if (pl.null) return pl;
        pl.length = std::size_t(n);
        pl.high = bigendian(t, pl.length);
        pl.low = pl.length > 8 ? bigendian(t + 8, pl.length - 8) : 0;
        pl.at = bytes.size();
        bytes.append(reinterpret_cast<const char*>(t), pl.length);
        return pl;
    };
    const auto amount = [&](int col) -> std::optional<money> {
        switch (sqlite3_column_type(st, col)) {
        case SQLITE_NULL:
            return std::nullopt;
        case SQLITE_FLOAT: // as db::statement reads it
            return money::fromraw(static_cast<std::int64_t>(sqlite3_column_double(st, col)));
        default:
            return money::fromraw(sqlite3_column_int64(st, col));
        }
    };
    while (s.next()) {
        const unsigned char *day = nullptr, *item = nullptr, *code = nullptr;
        int days = 0, items = 0, codes = 0;
        if (!textof(5, code, codes) || !textof(1, day, days) || !textof(2, item, items)) return std::nullopt;
        if (!code) continue; // no sub list: the join drops it
        codekey(code, codes, key);
        const auto named = names.find(key);
        if (named == names.end()) continue;
        founditem f;
        f.idx = sqlite3_column_int64(st, 0);
        if (day) f.iday = dates::fromymd(reinterpret_cast<const char*>(day), days);
        if (item) f.item = QString::fromUtf8(reinterpret_cast<const char*>(item), items);
        f.suip = amount(3);
        f.jichul = amount(4);
        f.codename = named->second;
        sortrow o;
        o.day = keep(day, days);
        o.item = keep(item, items);
        o.idx = f.idx;
        o.row = rows.size();
        order.push_back(o);
        rows.push_back(std::move(f));
    }

    // The statement's ORDER BY: the day (newest first or oldest first), the item text, the key.
    std::sort(order.begin(), order.end(), [&](const sortrow& a, const sortrow& b) {
        if (const int d = daycompare(a.day, b.day, bytes)) return newestfirst ? d > 0 : d < 0;
        if (const int t = itemcompare(a.item, b.item, bytes)) return t < 0;
        return a.idx < b.idx;
    });
    std::vector<founditem> out;
    out.reserve(rows.size());
    for (const sortrow& o : order)
        out.push_back(std::move(rows[o.row]));
    return out;
}

} // namespace gildfern::search
