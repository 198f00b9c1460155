// The pass over a list's entries in spans of keys and the merge of the spans: one route, whether a
// list is passed over in one span on the interface thread or split over several threads.
#include "ledger/widthjob.h"

#include "ledger/rawrows.h"
#include "platform/dates.h"
#include "platform/dayspan.h"
#include "platform/digits.h"

#include <algorithm>
#include <sqlite3.h>

namespace gildfern::ledger {

std::size_t widthjob::dayat(std::int64_t pos) const {
    const auto at = std::upper_bound(days.begin(), days.end(), pos,
                                     [](std::int64_t p, const listday& d) { return p < d.first; });
    return std::size_t(at - days.begin()) - 1;
}

std::vector<keyspan> splitkeys(db::connection& c, int parts) {
    if (parts <= 1) return {allkeys};
    // Each of min and max alone is one step into the table; both in one select would read it all.
    db::statement s = c.query(
        QStringLiteral("SELECT (SELECT min(idx) FROM nayegtable), (SELECT max(idx) FROM nayegtable)"));
    if (!s.next() || s.isnull(0) || s.isnull(1)) return {};
    const std::int64_t lo = s.integer(0), hi = s.integer(1);
    std::uint64_t span = std::uint64_t(hi) - std::uint64_t(lo) + 1; // the keys from lo to hi
    if (span == 0) span = UINT64_MAX;                               // every key there is
    const std::uint64_t n = std::min<std::uint64_t>(std::uint64_t(parts), span);
    std::vector<keyspan> out;
    std::int64_t first = INT64_MIN; // a key added below the first still falls in a span
    for (std::uint64_t i = 1; i <= n; ++i) {
        const std::int64_t last = i == n ? INT64_MAX : std::int64_t(std::uint64_t(lo) + span / n * i - 1);
        out.emplace_back(first, last);
        if (i < n) first = last + 1;
    }
    return out;
}

bool scanspan(db::connection& c, const widthjob& job, keyspan keys, widthpart& out) {
    // Most of the book is read in the order it is stored (each span then reads only its own
    // pages); a short span of days through the date index, whose records hold the key.
    const char* sql = db::spansmost(c, QStringLiteral("nayegtable"), job.from, QDate())
                          ? "SELECT iday, Item, suip, jichul, code FROM nayegtable "
                            "WHERE +iday >= ?1 AND idx >= ?2 AND idx <= ?3 ORDER BY idx"
                          : "SELECT iday, Item, suip, jichul, code FROM nayegtable "
                            "WHERE iday >= ?1 AND +idx >= ?2 AND +idx <= ?3 ORDER BY iday, idx";
    rawstatement raw(c.handle(), sql);
    if (!raw.st) return false;
    sqlite3_stmt* st = raw.st;
    const QByteArray first = dates::ymd(job.from).toUtf8();
    sqlite3_bind_text(st, 1, first.constData(), int(first.size()), SQLITE_STATIC);
    sqlite3_bind_int64(st, 2, keys.first);
    sqlite3_bind_int64(st, 3, keys.second);

    std::vector<QString> texts;
    texts.reserve(job.days.size());
    for (const listday& d : job.days)
        texts.push_back(d.text);
    const dayfinder finder(texts);
    entrytexts alone(job.names, job.moneyformat);
    out = {};
    out.perday.assign(job.days.size(), 0);
    // Every listed entry, or a part's share of them and an eighth more (the keys are split evenly;
    // a span that holds more grows once).
    const std::int64_t parts = std::max(job.parts, 1);
    const std::size_t expect =
        std::size_t(keys == allkeys ? job.count : job.count / parts + job.count / (8 * parts) + 1);
    out.dayof.reserve(expect);
    out.change.reserve(expect);
    out.lens.reserve(expect);

    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* dt = sqlite3_column_text(st, 0);
        const std::int64_t found = dt ? finder.find(dt, sqlite3_column_bytes(st, 0)) : -1;
        if (found < 0) return false;
        const std::size_t di = std::size_t(found);
        const listday& d = job.days[di];
        const std::int64_t k = ++out.perday[di];
        if (k > d.n) return false;
        const std::optional<money> suip = rawamount(st, 2), jichul = rawamount(st, 3);
        out.dayof.push_back(std::int32_t(di));
        out.addchange(moneysum(suip.value_or(money())) - jichul.value_or(money()));
        // Its row were the span's entries all of its day: the day's rows are a block of their
        // own, in which the span's entries keep their order whatever the other spans hold.
        const std::array<int, 4> len =
            alone.offer(st, suip, jichul, job.gridrow(d.first + (d.n - k)), out.fits);
        out.overlong = !marklengths(len, out.lens.emplace_back()) || out.overlong;
    }
    return rc == SQLITE_DONE;
}

bool mergeparts(const widthjob& job, std::vector<widthpart>& parts, widthresult& out) {
    out = {};
    out.fill = job.fill;
    columnfits& fits = out.fits;
    for (const widthpart& p : parts)
        if (p.perday.size() != job.days.size() || p.dayof.size() != p.change.size() ||
            (!p.lens.empty() && p.lens.size() != p.change.size()))
            return false;

    // The date and the balance follow each entry's rank in its day over every span, in key order.
    const amountpattern pattern{money::decimalsof(job.moneyformat),
                                job.moneyformat.contains(QLatin1Char(','))};
    struct progress {
        std::int64_t k = 0;
        moneysum sum;
    };
    std::vector<progress> seen(job.days.size());
    std::int64_t scanned = 0;
    bool marked = true;
    for (const widthpart& p : parts)
        marked = marked && !p.overlong && p.lens.size() == p.change.size();
    if (marked) {
        out.marks.resize(job.days.size());
        for (std::size_t di = 0; di < job.days.size(); ++di)
            out.marks[di].resize(std::size_t(job.days[di].n));
    }
    for (widthpart& p : parts) {
        std::size_t nextwide = 0;
        for (std::size_t i = 0; i < p.dayof.size(); ++i) {
            const bool narrow = nextwide >= p.wide.size() || p.wide[nextwide].first != i;
            const moneysum change =
                narrow ? moneysum(money::fromraw(p.change[i])) : p.wide[nextwide++].second;
            const std::size_t di = std::size_t(p.dayof[i]);
            if (di >= job.days.size()) return false;
            const listday& d = job.days[di];
            progress& at = seen[di];
            if (++at.k > d.n) return false;
            ++scanned;
            at.sum += change;
            const moneysum balance = d.top - d.step + at.sum;
            const std::int64_t pos = d.first + (d.n - at.k);
            const int grow = job.gridrow(pos);
            if (marked && narrow) {
                out.marks[di][std::size_t(d.n - at.k)] = {p.change[i], p.lens[i]};
            } else {
                marked = false;
            }
            fits[coldate].offer(int(d.text.size()), grow, [&] { return d.text; });
            fits[colbalance].offer(amountlength(balance, pattern), grow,
                                   [&] { return balance.format(job.moneyformat); });
        }
        // What the part held of each entry goes as soon as it is taken.
        p.dayof = {};
        p.change = {};
        p.wide = {};
        p.lens = {};
    }
    if (scanned != job.count) return false;
    if (!marked) out.marks = {};

    // The other columns' rows were counted within each span: an entry moves down its day's block
    // by the day's entries in the spans before (its order among its span's entries stays, so
    // each span's first texts hold every first text of the whole).
    std::vector<std::int64_t> before(job.days.size(), 0);
    for (widthpart& p : parts) {
        for (const gridcol col : {colitem, colincome, colexpense, colsub}) {
            fitcolumn& f = fits[col];
            fitcolumn& g = p.fits[col];
            if (g.count.size() > f.count.size()) {
                f.count.resize(g.count.size(), 0);
                f.firsts.resize(g.count.size());
            }
            for (std::size_t len = 0; len < g.count.size(); ++len) {
                f.count[len] += g.count[len];
                for (cellsource::sampled& x : g.firsts[len]) {
                    const std::int64_t pos = job.position(x.row);
                    x.row = job.gridrow(pos - before[job.dayat(pos)]);
                    f.firsts[len].push_back(std::move(x));
                }
            }
        }
        for (std::size_t di = 0; di < job.days.size(); ++di)
            before[di] += p.perday[di];
        p = {}; // its memory goes as soon as it is merged
    }
    for (fitcolumn& f : fits) {
        f.sort();
        for (std::vector<cellsource::sampled>& v : f.firsts)
            if (v.size() > std::size_t(cellsource::fitsample)) v.resize(std::size_t(cellsource::fitsample));
    }
    numberfit(fits[colnumber], job.count);
    return true;
}

bool marklengths(const std::array<int, 4>& len, std::array<std::uint16_t, 4>& out) {
    for (std::size_t i = 0; i < len.size(); ++i) {
        if (len[i] < 0 || len[i] > UINT16_MAX) return false;
        out[i] = std::uint16_t(len[i]);
    }
    return true;
}

// The numbers 1 to count: how many of each length, and the first ones of each.
void numberfit(fitcolumn& f, std::int64_t count) {
    f = {};
    const int longest = decimaldigits(std::uint64_t(count));
    f.count.assign(std::size_t(longest) + 1, 0);
    f.firsts.resize(std::size_t(longest) + 1);
    std::int64_t low = 1;
    for (int d = 1; d <= longest; ++d, low *= 10) {
        const std::int64_t high = std::min(low * 10 - 1, count);
        f.count[std::size_t(d)] = int(high - low + 1);
        for (std::int64_t r = low; r <= std::min(high, low + cellsource::fitsample - 1); ++r)
            f.firsts[std::size_t(d)].push_back({int(r), QString::number(r)});
    }
}

} // namespace gildfern::ledger
