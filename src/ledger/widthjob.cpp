// The pass over a list's entries in spans of keys and the merge of the spans: one route, whether a
// list is passed over in one span on the interface thread or split over several threads.
#include "ledger/widthjob.h"

#include "ledger/rawrows.h"
#include "platform/dates.h"
#include "platform/dayspan.h"
#include "platform/digits.h"

#include <algorithm>
#include <functional>
#include <sqlite3.h>
#include <thread>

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

passmarks::passmarks(const widthjob& job, int spans, const std::atomic<bool>* stop)
    : marks(job.days.size()), filled(job.days.size()), keyed(job.keyed) {
    firsts.reserve(job.days.size());
    std::int64_t at = 0;
    for (std::size_t di = 0; di < job.days.size(); ++di) {
        // Each day's block is memory of its own to take: the stop is looked at before each.
        if (stop && stop->load(std::memory_order_relaxed)) {
            cut_ = true;
            for (std::vector<rowmark>& m : marks)
                m.clear(); // nothing can be put
            return;
        }
        const std::size_t n = std::size_t(std::max<std::int64_t>(job.days[di].n, 0));
        marks[di].reserve(dayroom(n));
        marks[di].resize(n);
        firsts.push_back(at);
        at += std::int64_t(marks[di].size());
    }
    order.resize(std::size_t(at));
    while (spans > (1 << spanbits))
        ++spanbits;
}

bool passmarks::orderof(int span, std::int64_t seq, std::int64_t key, std::uint32_t& out) const {
    if (keyed) {
        if (key < 0 || key > widthjob::keylimit) return false;
        out = std::uint32_t(key);
        return true;
    }
    if (span < 0 || span >= (1 << spanbits) || seq < 0 || seq >= (std::int64_t(1) << (32 - spanbits)))
        return false;
    out = std::uint32_t((std::uint64_t(span) << (32 - spanbits)) | std::uint64_t(seq));
    return true;
}

bool passmarks::put(std::size_t day, std::uint32_t o, const rowmark& m) {
    const std::int64_t at = filled[day].fetch_add(1, std::memory_order_relaxed);
    if (at >= std::int64_t(marks[day].size())) return false;
    marks[day][std::size_t(at)] = m;
    order[std::size_t(firsts[day] + at)] = o;
    return true;
}

bool scanspan(db::connection& c, const widthjob& job, keyspan keys, int span, passmarks& marks,
              widthpart& out) {
    // Most of the book is read in the order it is stored (each span then reads only its own
    // pages); a short span of days through the date index, whose records hold the key.
    const char* sql = db::spansmost(c, QStringLiteral("nayegtable"), job.from, QDate())
                          ? "SELECT iday, Item, suip, jichul, code, idx FROM nayegtable "
                            "WHERE +iday >= ?1 AND idx >= ?2 AND idx <= ?3 ORDER BY idx"
                          : "SELECT iday, Item, suip, jichul, code, idx FROM nayegtable "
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
    std::int64_t seq = 0;

    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* dt = sqlite3_column_text(st, 0);
        const std::int64_t found = dt ? finder.find(dt, sqlite3_column_bytes(st, 0)) : -1;
        if (found < 0) return false;
        const std::size_t di = std::size_t(found);
        const listday& d = job.days[di];
        const std::int64_t k = ++out.perday[di];
        std::uint32_t order = 0;
        if (k > d.n || !marks.orderof(span, seq++, sqlite3_column_int64(st, 5), order)) return false;
        const std::optional<money> suip = rawamount(st, 2), jichul = rawamount(st, 3);
        const moneysum change = moneysum(suip.value_or(money())) - jichul.value_or(money());
        // Its row were the span's entries all of its day: the day's rows are a block of their
        // own, in which the span's entries keep their order whatever the other spans hold.
        const std::array<int, 4> len =
            alone.offer(st, suip, jichul, job.gridrow(d.first + (d.n - k)), out.fits);
        rowmark m;
        if (change.fits())
            m.step = std::int64_t(change.raw());
        else
            out.wide.emplace_back(order, change);
        out.overlong = !marklengths(len, m.len) || out.overlong;
        if (!marks.put(di, order, m)) return false;
    }
    return rc == SQLITE_DONE;
}

namespace {

// The marks of a pass as the merge reads them (each day's are written by one thread).
struct putmarks {
    std::vector<std::vector<rowmark>>& marks;
    const std::vector<std::uint32_t>& order;
    const std::vector<std::atomic<std::int64_t>>& filled;
    const std::vector<std::int64_t>& firsts;
    bool keyed;
};

// What the merge finds of a run of listed days, on a thread of its own: the fits of the date and
// balance columns over those days' rows.
struct daysmerged {
    fitcolumn date, balance;
    std::int64_t scanned = 0;
    bool good = false;
};

// Day by day from `from` to `to`, the marks go newest first (by their order in the pass), and the
// date and the balance follow each entry's rank in its day over every span, in key order. Each day
// is written by the one thread whose run holds it.
void mergedays(const widthjob& job, const std::vector<widthpart>& parts, const putmarks& pm,
               const std::vector<std::pair<std::uint32_t, moneysum>>& wide,
               std::vector<std::vector<std::uint32_t>>& keys, std::size_t from, std::size_t to,
               const std::function<bool()>& stopped, daysmerged& out) {
    const amountpattern pattern{money::decimalsof(job.moneyformat),
                                job.moneyformat.contains(QLatin1Char(','))};
    std::vector<std::pair<std::uint32_t, rowmark>> day;
    for (std::size_t di = from; di < to; ++di) {
        // A day's ordering by key and its fits cost its entries: the stop is looked at before each.
        if (stopped()) return;
        const listday& d = job.days[di];
        std::vector<rowmark>& marks = pm.marks[di];
        if (pm.filled[di].load(std::memory_order_relaxed) != d.n || std::int64_t(marks.size()) != d.n) return;
        std::int64_t inparts = 0;
        for (const widthpart& p : parts)
            inparts += p.perday[di];
        if (inparts != d.n) return;
        out.scanned += d.n;
        day.clear();
        for (std::size_t i = 0; i < marks.size(); ++i)
            day.emplace_back(pm.order[std::size_t(pm.firsts[di]) + i], marks[i]);
        std::sort(day.begin(), day.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        if (pm.keyed) keys[di].resize(day.size());
        moneysum sum;
        for (std::size_t j = 0; j < day.size(); ++j) {
            const std::int64_t k = std::int64_t(j) + 1; // its rank in the day, in key order
            const auto w = std::lower_bound(wide.begin(), wide.end(), day[j].first,
                                            [](const auto& x, std::uint32_t o) { return x.first < o; });
            sum += w != wide.end() && w->first == day[j].first ? w->second
                                                               : moneysum(money::fromraw(day[j].second.step));
            const moneysum balance = d.top - d.step + sum;
            const int grow = job.gridrow(d.first + (d.n - k));
            marks[std::size_t(d.n - k)] = day[j].second;
            if (pm.keyed) keys[di][std::size_t(d.n - k)] = day[j].first;
            out.date.offer(int(d.text.size()), grow, [&] { return d.text; });
            out.balance.offer(amountlength(balance, pattern), grow,
                              [&] { return balance.format(job.moneyformat); });
        }
    }
    out.good = true;
}

// Adds the counts and the first texts of `from` to `into` (sorted and cut to the sample after).
void addfit(fitcolumn& into, fitcolumn&& from) {
    if (from.count.size() > into.count.size()) {
        into.count.resize(from.count.size(), 0);
        into.firsts.resize(from.count.size());
    }
    for (std::size_t len = 0; len < from.count.size(); ++len) {
        into.count[len] += from.count[len];
        for (cellsource::sampled& x : from.firsts[len])
            into.firsts[len].push_back(std::move(x));
    }
    from = {};
}

} // namespace

bool mergeparts(const widthjob& job, std::vector<widthpart>& parts, passmarks&& pm, widthresult& out,
                const std::atomic<bool>* stop, int threads) {
    const std::function<bool()> stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    out = {};
    if (pm.cut_) return false;
    out.fill = job.fill;
    columnfits& fits = out.fits;
    if (pm.marks.size() != job.days.size()) return false;
    bool marked = true;
    std::vector<std::pair<std::uint32_t, moneysum>> wide; // by order
    for (widthpart& p : parts) {
        if (p.perday.size() != job.days.size()) return false;
        marked = marked && !p.overlong && p.wide.empty();
        wide.insert(wide.end(), p.wide.begin(), p.wide.end());
        p.wide = {};
    }
    std::sort(wide.begin(), wide.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // The days are merged in runs of about as many entries each, a run a thread: a day's entries
    // are ordered and fitted by the one thread.
    // The keys' blocks are made here, where the marks' were, not in the arenas of the merge's threads.
    std::vector<std::vector<std::uint32_t>> keys(pm.keyed ? job.days.size() : 0);
    for (std::size_t di = 0; di < keys.size(); ++di) {
        if (stopped()) return false;
        keys[di].reserve(dayroom(std::size_t(std::max<std::int64_t>(job.days[di].n, 0))));
    }
    const std::size_t runs = std::size_t(
        std::clamp<std::int64_t>(threads, 1, std::max<std::int64_t>(std::int64_t(job.days.size()), 1)));
    std::vector<std::size_t> bounds{0};
    for (std::size_t r = 1; r < runs; ++r) {
        const std::int64_t at = job.count * std::int64_t(r) / std::int64_t(runs);
        bounds.push_back(std::max(bounds.back(), job.days.empty() ? 0 : job.dayat(at)));
    }
    bounds.push_back(job.days.size());
    std::vector<daysmerged> merged(runs);
    {
        std::vector<std::thread> helpers;
        struct joined {
            std::vector<std::thread>& t;
            ~joined() {
                for (std::thread& h : t)
                    h.join();
            }
        } joinall{helpers};
        const putmarks put{pm.marks, pm.order, pm.filled, pm.firsts, pm.keyed};
        const auto run = [&](std::size_t r) {
            try {
                mergedays(job, parts, put, wide, keys, bounds[r], bounds[r + 1], stopped, merged[r]);
            } catch (...) {
                merged[r].good = false;
            }
        };
        for (std::size_t r = 1; r < runs; ++r)
            helpers.emplace_back(run, r);
        run(0);
    }
    std::int64_t scanned = 0;
    for (daysmerged& m : merged) {
        if (!m.good) return false;
        scanned += m.scanned;
        addfit(fits[coldate], std::move(m.date));
        addfit(fits[colbalance], std::move(m.balance));
    }
    if (scanned != job.count) return false;
    pm.order = {};
    if (marked) {
        out.marks = std::move(pm.marks);
        out.keys = std::move(keys);
    }
    pm.marks = {};
    keys = {};

    // The other columns' rows were counted within each span: an entry moves down its day's block
    // by the day's entries in the spans before (its order among its span's entries stays, so
    // each span's first texts hold every first text of the whole).
    std::vector<std::int64_t> before(job.days.size(), 0);
    for (widthpart& p : parts) {
        if (stopped()) return false;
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
