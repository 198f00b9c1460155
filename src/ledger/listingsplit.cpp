// The pass over every listed entry split by key into spans, each passed over on a thread and
// connection of its own (widthworker), and put together into what a single pass finds.
#include "ledger/listing.h"

#include "ledger/rawrows.h"
#include "platform/dates.h"
#include "platform/dayspan.h"

#include <algorithm>
#include <sqlite3.h>
#include <thread>

namespace gildfern::ledger {

int listing::widthparts() const {
    if (!paged || count < splitfrom) return 1;
    const int cores = int(std::min<unsigned>(std::thread::hardware_concurrency(), unsigned(maxparts)));
    return std::max(splitinto > 0 ? splitinto : cores, 1);
}

std::vector<std::pair<std::int64_t, std::int64_t>> listing::splitkeys(db::connection& c, int parts) const {
    // Each of min and max alone is one step into the table; both in one select would read it all.
    db::statement s = c.query(
        QStringLiteral("SELECT (SELECT min(idx) FROM nayegtable), (SELECT max(idx) FROM nayegtable)"));
    if (!s.next() || s.isnull(0) || s.isnull(1)) return {};
    const std::int64_t lo = s.integer(0), hi = s.integer(1);
    std::uint64_t span = std::uint64_t(hi) - std::uint64_t(lo) + 1; // the keys from lo to hi
    if (span == 0) span = UINT64_MAX;                               // every key there is
    const std::uint64_t n = std::min<std::uint64_t>(std::uint64_t(std::max(parts, 1)), span);
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    std::int64_t first = INT64_MIN; // a key added below the first still falls in a span
    for (std::uint64_t i = 1; i <= n; ++i) {
        const std::int64_t last = i == n ? INT64_MAX : std::int64_t(std::uint64_t(lo) + span / n * i - 1);
        out.emplace_back(first, last);
        if (i < n) first = last + 1;
    }
    return out;
}

bool listing::scanpart(db::connection& c, std::int64_t lo, std::int64_t hi, widthpart& out) const {
    // As scan reads, within the span: most of the book in the order it is stored (each span then
    // reads only its own pages), a short span of days through the date index, whose records hold
    // the key.
    const char* sql = db::spansmost(c, QStringLiteral("nayegtable"), listedfrom, QDate())
                          ? "SELECT iday, Item, suip, jichul, code FROM nayegtable "
                            "WHERE +iday >= ?1 AND idx >= ?2 AND idx <= ?3 ORDER BY idx"
                          : "SELECT iday, Item, suip, jichul, code FROM nayegtable "
                            "WHERE iday >= ?1 AND +idx >= ?2 AND +idx <= ?3 ORDER BY iday, idx";
    rawstatement raw(c.handle(), sql);
    if (!raw.st) return false;
    sqlite3_stmt* st = raw.st;
    const QByteArray first = dates::ymd(listedfrom).toUtf8();
    sqlite3_bind_text(st, 1, first.constData(), int(first.size()), SQLITE_STATIC);
    sqlite3_bind_int64(st, 2, lo);
    sqlite3_bind_int64(st, 3, hi);

    std::vector<QString> texts;
    texts.reserve(days.size());
    for (const day& d : days)
        texts.push_back(d.text);
    const dayfinder finder(texts);
    entrytexts alone(names, moneyformat);
    out = {};
    out.perday.assign(days.size(), 0);

    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* dt = sqlite3_column_text(st, 0);
        const std::int64_t found = dt ? finder.find(dt, sqlite3_column_bytes(st, 0)) : -1;
        if (found < 0) return false;
        const std::size_t di = std::size_t(found);
        const day& d = days[di];
        const std::int64_t k = ++out.perday[di];
        if (k > d.n) return false;
        const std::optional<money> suip = rawamount(st, 2), jichul = rawamount(st, 3);
        out.dayof.push_back(std::int32_t(di));
        out.change.push_back(moneysum(suip.value_or(money())) - jichul.value_or(money()));
        // Its row were the span's entries all of its day: the day's rows are a block of their
        // own, in which the span's entries keep their order whatever the other spans hold.
        const int grow = gridrow(d.first + (d.n - k));

        alone.offer(st, suip, jichul, grow, out.fits);
    }
    return rc == SQLITE_DONE;
}

bool listing::mergeparts(std::vector<widthpart>& parts) {
    fitsknown = false;
    for (fitcolumn& f : fits)
        f = {};
    for (const widthpart& p : parts)
        if (p.perday.size() != days.size()) return false;

    // The date and the balance follow each entry's rank in its day over every span, in key order.
    const amountpattern pattern{money::decimalsof(moneyformat), moneyformat.contains(QLatin1Char(','))};
    struct progress {
        std::int64_t k = 0;
        moneysum sum;
    };
    std::vector<progress> seen(days.size());
    std::int64_t scanned = 0;
    for (const widthpart& p : parts)
        for (std::size_t i = 0; i < p.dayof.size(); ++i) {
            const std::size_t di = std::size_t(p.dayof[i]);
            const day& d = days[di];
            progress& at = seen[di];
            if (++at.k > d.n) return false;
            ++scanned;
            at.sum += p.change[i];
            const moneysum balance = d.top - d.step + at.sum;
            const int grow = gridrow(d.first + (d.n - at.k));
            fits[1].offer(int(d.text.size()), grow, [&] { return d.text; });
            fits[5].offer(amountlength(balance, pattern), grow, [&] { return balance.format(moneyformat); });
        }
    if (scanned != count) return false;

    // The other columns' rows were counted within each span: an entry moves down its day's block
    // by the day's entries in the spans before (its order among its span's entries stays, so
    // each span's first texts hold every first text of the whole).
    std::vector<std::int64_t> before(days.size(), 0);
    for (widthpart& p : parts) {
        for (const int col : {2, 3, 4, 6}) {
            fitcolumn& f = fits[std::size_t(col)];
            fitcolumn& g = p.fits[std::size_t(col)];
            if (g.count.size() > f.count.size()) {
                f.count.resize(g.count.size(), 0);
                f.firsts.resize(g.count.size());
            }
            for (std::size_t len = 0; len < g.count.size(); ++len) {
                f.count[len] += g.count[len];
                for (sampled& x : g.firsts[len]) {
                    const std::int64_t pos = position(x.row);
                    x.row = gridrow(pos - before[dayat(pos)]);
                    f.firsts[len].push_back(std::move(x));
                }
            }
        }
        for (std::size_t di = 0; di < days.size(); ++di)
            before[di] += p.perday[di];
    }
    for (fitcolumn& f : fits) {
        f.sort();
        for (std::vector<sampled>& v : f.firsts)
            if (v.size() > std::size_t(fitsample)) v.resize(std::size_t(fitsample));
    }
    numberfit();
    fitsknown = true;
    return true;
}

} // namespace gildfern::ledger
