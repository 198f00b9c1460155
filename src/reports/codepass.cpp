#include "reports/codepass.h"

#include "platform/dates.h"
#include "platform/dayspan.h"
#include "platform/moneysum.h"

#include <QByteArray>
#include <algorithm>
#include <sqlite3.h>
#include <string>
#include <unordered_map>

namespace gildfern::reports {

namespace {

// The condition of a range on iday, as the grouped statement writes it ("+iday" keeps the
// date index out); empty for a range open at both ends.
QString condition(const dayrange& r, const QString& iday) {
    const bool f = r.first.isValid(), u = r.second.isValid();
    if (f && u) return QStringLiteral("%1 >= ? AND %1 < ?").arg(iday);
    if (f) return QStringLiteral("%1 >= ?").arg(iday);
    if (u) return QStringLiteral("%1 < ?").arg(iday);
    return {};
}

int bindrange(db::statement& s, int i, const dayrange& r) {
    if (r.first.isValid()) s.bind(++i, r.first);
    if (r.second.isValid()) s.bind(++i, r.second);
    return i;
}

// One range grouped by SQL: through the date index for a narrow range, else with the dates
// only filtering the rows as they come in code order.
summap grouped(db::connection& book, const dayrange& r, bool wide) {
    const QString where = condition(r, wide ? QStringLiteral("+iday") : QStringLiteral("iday"));
    db::statement s = book.prepare(QStringLiteral("SELECT code, msum(suip), msum(jichul) FROM nayegtable") +
                                   (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
                                   QStringLiteral(" GROUP BY code"));
    bindrange(s, 0, r);
    summap m;
    while (s.next()) {
        codesums& c = m[s.text(0).toLower()];
        // GROUP BY compares codes without case, so one spelling stands for all.
        c.suip = s.opttotal(1);
        c.jichul = s.opttotal(2);
    }
    return m;
}

// What msum() keeps for one side of one group: the exact total and whether any value counted.
// A value counts as sqlite3_value_int64 reads it, as msum() does.
struct total {
    moneysum::wide sum = 0;
    bool any = false;
    void add(sqlite3_stmt* st, int col) {
        if (sqlite3_column_type(st, col) == SQLITE_NULL) return;
        sum += sqlite3_column_int64(st, col);
        any = true;
    }
    std::optional<moneysum> value() const {
        return any ? std::optional(moneysum::fromwide(sum)) : std::nullopt;
    }
};

struct part {
    bool rows = false; // the group has an item in the range
    total suip, jichul;
};

// A prepared statement of the C interface, finalized on every way out.
struct rawstatement {
    sqlite3_stmt* st = nullptr;
    rawstatement(const db::connection& c, const QByteArray& sql) {
        sqlite3* h = c.handle();
        const int rc = sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr);
        if (rc != SQLITE_OK)
            throw c.failure(sqlite3_extended_errcode(h), sqlite3_errmsg(h), sql.toStdString());
    }
    ~rawstatement() { sqlite3_finalize(st); }
    rawstatement(const rawstatement&) = delete;
    rawstatement& operator=(const rawstatement&) = delete;
};

} // namespace

std::optional<std::vector<summap>> sumsinonepass(db::connection& book, const std::vector<dayrange>& ranges) {
    // A single range filters the rows; several come as one flag column each.
    QString sql = QStringLiteral("SELECT code, suip, jichul");
    std::vector<int> flag(ranges.size(), -1);
    QString where;
    int col = 3;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        const QString c = condition(ranges[k], QStringLiteral("iday"));
        if (c.isEmpty()) continue;
        if (ranges.size() == 1) {
            where = QStringLiteral(" WHERE ") + c;
        } else {
            sql += QStringLiteral(", (") + c + u')';
            flag[k] = col++;
        }
    }
    // The items are read through the C interface: the codes stay bytes, which are grouped as
    // they come without a text made for each item.
    sqlite3* h = book.handle();
    const QByteArray text = (sql + QStringLiteral(" FROM nayegtable NOT INDEXED") + where).toUtf8();
    rawstatement s(book, text);
    int bound = 0;
    for (const dayrange& r : ranges)
        for (const QDate& day : {r.first, r.second})
            if (day.isValid()) {
                const QByteArray t = dates::ymd(day).toUtf8();
                sqlite3_bind_text(s.st, ++bound, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }

    // By code with the letters A-Z in lower case (the NOCASE collation folds no other byte);
    // the items without a code apart.
    std::unordered_map<std::string, std::vector<part>> bycode;
    std::vector<part> nocode;
    std::string code;
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        std::vector<part>* parts = &nocode;
        const int type = sqlite3_column_type(s.st, 0);
        if (type != SQLITE_NULL) {
            // A blob groups apart from texts of the same bytes, and SQL compares a text only up
            // to a NUL: such codes are left to SQL.
            if (type != SQLITE_TEXT) return std::nullopt;
            const auto* b = reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0));
            code.assign(b, std::size_t(sqlite3_column_bytes(s.st, 0)));
            for (char& c : code) {
                if (c >= 'A' && c <= 'Z')
                    c = char(c + 32);
                else if (c == 0)
                    return std::nullopt;
            }
            parts = &bycode[code];
        }
        if (parts->empty()) parts->resize(ranges.size());
        for (std::size_t k = 0; k < ranges.size(); ++k) {
            if (flag[k] >= 0 && sqlite3_column_int64(s.st, flag[k]) == 0) continue;
            part& p = (*parts)[k];
            p.rows = true;
            p.suip.add(s.st, 1);
            p.jichul.add(s.st, 2);
        }
    }
    if (rc != SQLITE_DONE)
        throw book.failure(sqlite3_extended_errcode(h), sqlite3_errmsg(h), text.toStdString());

    // The groups in the order GROUP BY hands them over (no code first, then the folded bytes),
    // so that codes of the same lower case (letters beyond A-Z) end as there too: the later
    // group's sums stand. Each key is the code as a text in lower case, as SQL's text of it.
    struct entry {
        const std::string* bytes;
        QString key;
        const std::vector<part>* parts;
    };
    std::vector<entry> order;
    order.reserve(bycode.size() + 1);
    for (const auto& [bytes, parts] : bycode)
        order.push_back({&bytes, QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toLower(), &parts});
    std::sort(order.begin(), order.end(), [](const entry& x, const entry& y) { return *x.bytes < *y.bytes; });
    if (!nocode.empty()) order.insert(order.begin(), entry{nullptr, QString(), &nocode});

    std::vector<summap> out(ranges.size());
    for (const entry& e : order)
        for (std::size_t k = 0; k < ranges.size(); ++k) {
            const part& p = (*e.parts)[k];
            if (!p.rows) continue;
            codesums& c = out[k][e.key];
            c.suip = p.suip.value();
            c.jichul = p.jichul.value();
        }
    return out;
}

std::vector<summap> sumsbycode(db::connection& book, const std::vector<dayrange>& ranges) {
    std::vector<summap> out(ranges.size());
    std::vector<dayrange> wide;
    std::vector<std::size_t> at;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        const dayrange& r = ranges[k];
        const bool open = !r.first.isValid() && !r.second.isValid();
        if (open || db::spansmost(book, QStringLiteral("nayegtable"), r.first, r.second)) {
            wide.push_back(r);
            at.push_back(k);
        } else {
            out[k] = grouped(book, r, false);
        }
    }
    if (wide.empty()) return out;
    if (std::optional<std::vector<summap>> p = sumsinonepass(book, wide)) {
        for (std::size_t i = 0; i < wide.size(); ++i)
            out[at[i]] = std::move((*p)[i]);
    } else {
        for (std::size_t i = 0; i < wide.size(); ++i)
            out[at[i]] = grouped(book, wide[i], true);
    }
    return out;
}

} // namespace gildfern::reports
