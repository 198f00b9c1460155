#include "search/foundread.h"

#include "platform/dates.h"

#include <algorithm>
#include <cstdint>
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

std::uint64_t bigendian(const unsigned char* t, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i)
        v = (v << 8) | (i < n ? t[i] : 0u);
    return v;
}

// What a found row is sorted by, small so that the sort moves little: the day's first sixteen
// bytes as two numbers (zero-padded), which order days of up to sixteen bytes as their bytes do;
// the bytes of a longer day and of the item text kept apart (at, length).
struct sortrow {
    std::uint64_t dayhigh = 0, daylow = 0;
    std::int64_t idx = 0;
    std::uint32_t dayat = 0, daylength = 0, itemat = 0, itemlength = 0;
    std::uint32_t row = 0;
    bool daynull = false, itemnull = false;
};

// What a found row lists besides its key and item text, kept apart from the sort.
struct listed {
    QDate iday;
    std::optional<money> suip, jichul;
    const QString* codename = nullptr; // in the names read once
};

// The day in BINARY order, Null first.
int daycompare(const sortrow& a, const sortrow& b, const std::string& bytes) {
    if (a.daynull || b.daynull) return int(b.daynull) - int(a.daynull);
    if (a.dayhigh != b.dayhigh) return a.dayhigh < b.dayhigh ? -1 : 1;
    if (a.daylow != b.daylow) return a.daylow < b.daylow ? -1 : 1;
    // The first sixteen bytes alike: a day of at most sixteen bytes is the start of the other.
    if (a.daylength <= 16 || b.daylength <= 16)
        return a.daylength < b.daylength ? -1 : a.daylength > b.daylength ? 1 : 0;
    return binary(bytes.data() + a.dayat, a.daylength, bytes.data() + b.dayat, b.daylength);
}

// The item text in NOCASE order, Null first.
int itemcompare(const sortrow& a, const sortrow& b, const std::string& bytes) {
    if (a.itemnull || b.itemnull) return int(b.itemnull) - int(a.itemnull);
    return nocase(bytes.data() + a.itemat, a.itemlength, bytes.data() + b.itemat, b.itemlength);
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
    std::vector<listed> rest; // by sortrow::row
    std::vector<sortrow> order;
    std::string bytes; // the item texts of the rows and their days longer than sixteen bytes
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
    // Keeps bytes for the sort; false when they would be more than the sort's places count.
    const auto keep = [&](const unsigned char* t, int n, std::uint32_t& at) {
        if (bytes.size() + std::size_t(n) > UINT32_MAX) return false;
        at = std::uint32_t(bytes.size());
        bytes.append(reinterpret_cast<const char*>(t), std::size_t(n));
        return true;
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
        listed l;
        if (day) l.iday = dates::fromymd(reinterpret_cast<const char*>(day), days);
        l.suip = amount(3);
        l.jichul = amount(4);
        l.codename = &named->second;
        sortrow o;
        o.daynull = day == nullptr;
        if (day) {
            o.daylength = std::uint32_t(days);
            o.dayhigh = bigendian(day, o.daylength);
            o.daylow = o.daylength > 8 ? bigendian(day + 8, o.daylength - 8) : 0;
            if (o.daylength > 16 && !keep(day, days, o.dayat)) return std::nullopt;
        }
        o.itemnull = item == nullptr;
        if (item) {
            o.itemlength = std::uint32_t(items);
            if (!keep(item, items, o.itemat)) return std::nullopt;
        }
        o.idx = sqlite3_column_int64(st, 0);
        if (rest.size() >= UINT32_MAX) return std::nullopt;
        o.row = std::uint32_t(rest.size());
        order.push_back(o);
        rest.push_back(l);
    }

    // The statement's ORDER BY: the day (newest first or oldest first), the item text, the key.
    std::sort(order.begin(), order.end(), [&](const sortrow& a, const sortrow& b) {
        if (const int d = daycompare(a, b, bytes)) return newestfirst ? d > 0 : d < 0;
        if (const int t = itemcompare(a, b, bytes)) return t < 0;
        return a.idx < b.idx;
    });
    // The found items made in that order, their texts only now.
    std::vector<founditem> rows;
    rows.reserve(order.size());
    for (const sortrow& o : order) {
        const listed& l = rest[o.row];
        founditem f;
        f.idx = o.idx;
        f.iday = l.iday;
        if (!o.itemnull) f.item = QString::fromUtf8(bytes.data() + o.itemat, qsizetype(o.itemlength));
        f.suip = l.suip;
        f.jichul = l.jichul;
        f.codename = *l.codename;
        rows.push_back(std::move(f));
    }
    return rows;
}

} // namespace gildfern::search
