#include "ledger/listindex.h"

#include <QHash>
#include <algorithm>

namespace gildfern::ledger {

namespace {

amountpattern patternof(const QString& format) {
    return amountpattern{money::decimalsof(format), format.contains(QLatin1Char(','))};
}

// Counts a text of length len in a column (its firsts grown to hold the length).
void counted(fitcolumn& f, int len, int by) {
    if (len >= int(f.count.size())) {
        f.count.resize(std::size_t(len) + 1, 0);
        f.firsts.resize(std::size_t(len) + 1);
    }
    f.count[std::size_t(len)] += by;
}

// A day's block holds at least n (its entries kept), given its room when it must grow.
template <typename T> void growto(std::vector<T>& v, std::size_t n) {
    if (v.capacity() >= n) return;
    std::vector<T> grown;
    grown.reserve(dayroom(n));
    grown.assign(v.begin(), v.end());
    v.swap(grown);
}

// A day's block set to the entries from..to, in the block it has when they fit.
template <typename T, typename It> void setinto(std::vector<T>& v, It from, It to) {
    const std::size_t n = std::size_t(to - from);
    if (v.capacity() < n) {
        std::vector<T>().swap(v);
        v.reserve(dayroom(n));
    }
    v.assign(from, to);
}

} // namespace

listindex::keyset::keyset(std::vector<std::int64_t> keys) : sorted(std::move(keys)) {
    std::sort(sorted.begin(), sorted.end());
    if (sorted.empty()) return;
    // A bit a key over the keys' span, up to 8 MB of bits; a wider span is searched.
    const std::uint64_t span = std::uint64_t(sorted.back()) - std::uint64_t(sorted.front());
    if (span >= (std::uint64_t(1) << 26)) return;
    low = sorted.front();
    bits.assign(std::size_t(span / 64 + 1), 0);
    for (const std::int64_t k : sorted) {
        const std::uint64_t at = std::uint64_t(k) - std::uint64_t(low);
        bits[std::size_t(at / 64)] |= std::uint64_t(1) << (at % 64);
    }
    std::vector<std::int64_t>().swap(sorted);
}

bool listindex::keyset::has(std::int64_t key) const {
    if (bits.empty()) return std::binary_search(sorted.begin(), sorted.end(), key);
    if (key < low) return false;
    const std::uint64_t at = std::uint64_t(key) - std::uint64_t(low);
    return at / 64 < bits.size() && (bits[std::size_t(at / 64)] >> (at % 64)) & 1;
}

listindex::listindex(std::vector<listday> days, bool newestfirst, const QString& moneyformat)
    : days_(std::move(days)), marks_(days_.size()), spread_(days_.size()), newest_(newestfirst),
      format_(moneyformat) {
    if (!days_.empty()) {
        balance_ = days_.front().top;
        count_ = days_.back().first + days_.back().n;
    }
}

std::size_t listindex::dayat(std::int64_t pos) const {
    const auto at = std::upper_bound(days_.begin(), days_.end(), pos,
                                     [](std::int64_t p, const listday& d) { return p < d.first; });
    return std::size_t(at - days_.begin()) - 1;
}

std::optional<std::size_t> listindex::find(const QString& t) const {
    const auto at = std::lower_bound(days_.begin(), days_.end(), t,
                                     [](const listday& d, const QString& x) { return d.text > x; });
    if (at == days_.end() || at->text != t) return std::nullopt;
    return std::size_t(at - days_.begin());
}

void listindex::take(columnfits fits, std::vector<std::vector<rowmark>> marks,
                     std::vector<std::vector<std::uint32_t>> keys) {
    fits_ = std::move(fits);
    keys_ = {};
    keyed_ = false;
    bool whole = marks.size() == days_.size();
    for (std::size_t d = 0; whole && d < days_.size(); ++d)
        whole = std::int64_t(marks[d].size()) == days_[d].n;
    if (!whole) {
        for (std::vector<rowmark>& m : marks_)
            m = {};
        state_ = marking::overlong;
        return;
    }
    marks_ = std::move(marks);
    for (std::size_t d = 0; d < days_.size(); ++d)
        spreadof(d);
    state_ = marking::marked;
    keyed_ = keys.size() == marks_.size();
    for (std::size_t d = 0; keyed_ && d < marks_.size(); ++d)
        keyed_ = keys[d].size() == marks_[d].size();
    if (keyed_) keys_ = std::move(keys);
}

void listindex::place() {
    std::int64_t n = 0;
    moneysum top = balance_;
    for (listday& d : days_) {
        d.first = n;
        d.top = top;
        n += d.n;
        top -= d.step;
    }
    count_ = n;
}

void listindex::spreadof(std::size_t day) {
    moneysum above, lo, hi;
    for (const rowmark& m : marks_[day]) {
        lo = std::min(lo, above);
        hi = std::max(hi, above);
        above += moneysum(money::fromraw(m.step));
    }
    spread_[day] = {lo, hi};
}

bool listindex::apply(change&& c, const textat& text) {
    if (state_ != marking::marked) return false;
    // The written days newest first, each with the listed day it replaces.
    std::vector<std::size_t> order(c.days.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return c.days[a].text > c.days[b].text; });
    std::vector<char> replaced(days_.size(), 0);
    std::vector<const writtenday*> wrote(days_.size(), nullptr); // what replaces each listed day
    std::int64_t grows = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const writtenday& w = c.days[order[i]];
        if (i > 0 && w.text == c.days[order[i - 1]].text) return false;
        if (w.rows.size() > w.marks.size()) return false;
        grows += w.size();
        if (w.below < 0 || w.stays < 0 || (w.below > 0 && w.stays > 0)) return false;
        if (const auto old = find(w.text)) {
            if (w.below > 0 && w.below != days_[*old].n) return false;
            if (w.stays > 0) {
                if (!keyed_) return false;
                std::int64_t stay = 0;
                for (const std::uint32_t k : keys_[*old])
                    stay += c.written.has(k) ? 0 : 1;
                if (stay != w.stays) return false;
            }
            replaced[*old] = 1;
            wrote[*old] = &w;
            grows -= days_[*old].n;
        } else if (w.below > 0 || w.stays > 0) {
            return false;
        }
    }
    // Keys are kept through the change only when every written day brings its own.
    bool keyed = keyed_;
    for (const writtenday& w : c.days) {
        keyed = keyed && w.keys.size() == w.marks.size();
        for (std::size_t j = 0; keyed && j < w.keys.size(); ++j)
            keyed = w.keys[j] >= 0 && w.keys[j] <= widthjob::keylimit;
    }
    for (const writtenday& w : c.days)
        if (w.stays > 0 && !keyed) return false;
    // A day whose entries but those written stay: the listed entries it keeps, newest first, each
    // with the place it takes among the written ones (by key); `take` is told each written entry
    // (its index among the day's marks) before the listed ones below it.
    const auto mergeof = [&](std::size_t d, const writtenday& w, const auto& keep, const auto& take) {
        const std::vector<std::uint32_t>& had = keys_[d];
        std::size_t j = 0;
        std::int64_t at = 0;
        for (std::size_t i = 0; i < had.size(); ++i) {
            if (c.written.has(had[i])) continue;
            while (j < w.keys.size() && w.keys[j] > std::int64_t(had[i]))
                take(j++, at++);
            keep(i, at++);
        }
        while (j < w.keys.size())
            take(j++, at++);
    };
    const auto merges = [&](std::size_t d) { return wrote[d] && wrote[d]->stays > 0; };
    // A day that only gained entries above those it listed: the texts of those stay held.
    const auto added = [&](std::size_t d) { return wrote[d] && wrote[d]->below > 0; };
    if (count_ + grows > std::int64_t(INT32_MAX) - 1 || count_ + grows < 0) return false;

    // The first texts of the days that stay, held by day and place in it while the days move.
    struct held {
        std::size_t k, len, day;
        std::int64_t offset;
        QString text;
    };
    std::vector<held> kept;
    // Where each listed entry of a day whose entries stay goes (-1: written), made for a day when
    // one of its texts is held.
    QHash<std::size_t, std::vector<std::int64_t>> moved;
    const auto movedto = [&](std::size_t d, std::int64_t offset) -> std::int64_t {
        auto m = moved.find(d);
        if (m == moved.end()) {
            std::vector<std::int64_t> to(std::size_t(days_[d].n), -1);
            mergeof(
                d, *wrote[d], [&](std::size_t x, std::int64_t at) { to[x] = at; },
                [](std::size_t, std::int64_t) {});
            m = moved.insert(d, std::move(to));
        }
        return offset >= 0 && std::size_t(offset) < m->size() ? (*m)[std::size_t(offset)] : -1;
    };
    std::array<std::vector<char>, 4> touched;
    const auto touch = [&](std::size_t k, int len) {
        std::vector<char>& t = touched[k];
        if (len >= int(t.size())) t.resize(std::size_t(len) + 1, 0);
        t[std::size_t(len)] = 1;
    };
    for (std::size_t k = 0; k < owntexts.size(); ++k) {
        fitcolumn& f = fits_[owntexts[k]];
        for (std::size_t len = 0; len < f.firsts.size(); ++len) {
            for (cellsource::sampled& x : f.firsts[len]) {
                const std::int64_t pos = position(x.row);
                const std::size_t d = dayat(pos);
                if (!replaced[d] || added(d)) {
                    const std::int64_t shift = added(d) ? std::int64_t(wrote[d]->marks.size()) : 0;
                    kept.push_back({k, len, d, pos - days_[d].first + shift, std::move(x.text)});
                } else if (merges(d)) {
                    if (const std::int64_t to = movedto(d, pos - days_[d].first); to >= 0)
                        kept.push_back({k, len, d, to, std::move(x.text)});
                }
            }
            f.firsts[len].clear();
        }
        for (std::size_t d = 0; d < days_.size(); ++d)
            if (replaced[d] && !added(d))
                for (std::size_t j = 0; j < marks_[d].size(); ++j) {
                    if (merges(d) && !c.written.has(keys_[d][j])) continue; // it stays
                    const rowmark& m = marks_[d][j];
                    counted(f, m.len[k], -1);
                    touch(k, m.len[k]);
                }
        for (const writtenday& w : c.days)
            for (const rowmark& m : w.marks) {
                counted(f, m.len[k], 1);
                touch(k, m.len[k]);
            }
    }

    // The days put together, newest first: the listed ones that stay (their marks moved, not
    // copied) and the written ones that hold entries.
    std::vector<listday> days;
    std::vector<std::vector<rowmark>> marks;
    std::vector<std::vector<std::uint32_t>> keys;
    std::vector<std::pair<moneysum, moneysum>> spread;
    std::vector<std::size_t> newof(days_.size(), 0);
    std::vector<const writtenday*> source; // the written day behind each new day, if any
    days.reserve(days_.size() + c.days.size());
    const auto keep = [&](std::size_t i) {
        newof[i] = days.size();
        days.push_back(std::move(days_[i]));
        marks.push_back(std::move(marks_[i]));
        if (keyed) keys.push_back(std::move(keys_[i]));
        spread.push_back(spread_[i]);
        source.push_back(nullptr);
    };
    std::vector<rowmark> mergedmarks;
    std::vector<std::uint32_t> mergedkeys;
    std::size_t i = 0;
    for (const std::size_t j : order) {
        writtenday& w = c.days[j];
        while (i < days_.size() && days_[i].text > w.text) {
            if (!replaced[i]) keep(i);
            ++i;
        }
        std::optional<std::size_t> listed;
        if (i < days_.size() && days_[i].text == w.text) {
            listed = i;
            newof[i++] = days.size();
        }
        if (w.size() == 0) continue;
        listday d;
        d.text = w.text;
        d.n = w.size();
        d.step = w.step;
        days.push_back(std::move(d));
        if (listed && w.stays > 0) {
            // Merged in the day's own blocks (through one block for every such day), the rows of
            // the written entries noted by their place.
            std::vector<rowmark>& m = marks_[*listed];
            std::vector<std::uint32_t>& k = keys_[*listed];
            mergedmarks.clear();
            mergedkeys.clear();
            mergeof(
                *listed, w,
                [&](std::size_t x, std::int64_t) {
                    mergedmarks.push_back(m[x]);
                    mergedkeys.push_back(k[x]);
                },
                [&](std::size_t y, std::int64_t at) {
                    mergedmarks.push_back(w.marks[y]);
                    mergedkeys.push_back(std::uint32_t(w.keys[y]));
                    if (y < w.rows.size()) w.rowsat.emplace_back(at, std::move(w.rows[y]));
                });
            setinto(m, mergedmarks.begin(), mergedmarks.end());
            setinto(k, mergedkeys.begin(), mergedkeys.end());
            marks.push_back(std::move(m));
            keys.push_back(std::move(k));
            std::vector<rowmark>().swap(w.marks);
            std::vector<std::int64_t>().swap(w.keys);
            std::vector<row>().swap(w.rows);
            spread.emplace_back();
            source.push_back(&w);
            continue;
        }
        if (listed && w.below == 0) {
            // A day written over takes the place of the one listed: its marks go into the listed
            // day's block, and the change's are given back whole. New blocks for the days of a
            // bulk change, beside the blocks of every day it did not touch, would leave the freed
            // ones scattered among those, where the program never gets them back.
            setinto(marks_[*listed], w.marks.begin(), w.marks.end());
            w.marks.swap(marks_[*listed]);
            std::vector<rowmark>().swap(marks_[*listed]);
            if (keyed) setinto(keys_[*listed], w.keys.begin(), w.keys.end());
        } else if (listed) {
            // The entries it listed before go below those added, in the day's own block.
            std::vector<rowmark>& m = marks_[*listed];
            growto(m, m.size() + w.marks.size());
            m.insert(m.begin(), w.marks.begin(), w.marks.end());
            w.marks.swap(m);
            std::vector<rowmark>().swap(m);
            if (keyed) {
                std::vector<std::uint32_t>& k = keys_[*listed];
                growto(k, k.size() + w.keys.size());
                k.insert(k.begin(), w.keys.begin(), w.keys.end());
            }
        }
        if (keyed) {
            std::vector<std::uint32_t>& k = keys.emplace_back();
            if (listed)
                k.swap(keys_[*listed]);
            else
                k.assign(w.keys.begin(), w.keys.end());
            std::vector<std::int64_t>().swap(w.keys);
        }
        marks.push_back(std::move(w.marks));
        spread.emplace_back();
        source.push_back(&w);
    }
    for (; i < days_.size(); ++i)
        if (!replaced[i]) keep(i);
    days_ = std::move(days);
    marks_ = std::move(marks);
    keyed_ = keyed;
    keys_ = std::move(keys);
    spread_ = std::move(spread);
    balance_ = c.balance;
    place();
    for (std::size_t d = 0; d < days_.size(); ++d)
        if (source[d]) spreadof(d);
    fitdates();
    numberfit(fits_[colnumber], count_);

    for (held& h : kept) {
        const int g = gridrow(days_[newof[h.day]].first + h.offset);
        fits_[owntexts[h.k]].firsts[h.len].push_back({g, std::move(h.text)});
    }
    // Of each length the change touched, the first rows in row order (the marks say which hold
    // it); their texts those held, those of the written rows, or read.
    const auto known = [&](int g, std::size_t k) -> std::optional<QString> {
        const std::int64_t pos = position(g);
        const std::size_t d = dayat(pos);
        if (const writtenday* w = source[d]) {
            const std::int64_t at = pos - days_[d].first;
            if (std::size_t(at) < w->rows.size())
                return celltext(w->rows[std::size_t(at)], g, owntexts[k], format_);
            const auto r = std::lower_bound(w->rowsat.begin(), w->rowsat.end(), at,
                                            [](const auto& x, std::int64_t p) { return x.first < p; });
            if (r != w->rowsat.end() && r->first == at) return celltext(r->second, g, owntexts[k], format_);
        }
        return text ? text(g, owntexts[k]) : std::nullopt;
    };
    for (std::size_t k = 0; k < owntexts.size(); ++k) {
        fitcolumn& f = fits_[owntexts[k]];
        std::vector<int> wanted(f.count.size(), 0);
        int open = 0;
        for (std::size_t len = 1; len < touched[k].size() && len < f.count.size(); ++len)
            if (touched[k][len]) {
                wanted[len] = std::min(f.count[len], int(cellsource::fitsample));
                open += wanted[len] > 0 ? 1 : 0;
            }
        std::vector<std::vector<int>> rowsof(f.count.size());
        const auto look = [&](std::size_t d, std::size_t j) {
            const int len = marks_[d][j].len[k];
            if (len >= int(wanted.size()) || wanted[std::size_t(len)] == 0) return;
            rowsof[std::size_t(len)].push_back(gridrow(days_[d].first + std::int64_t(j)));
            if (--wanted[std::size_t(len)] == 0) --open;
        };
        if (newest_) {
            for (std::size_t d = 0; d < days_.size() && open > 0; ++d)
                for (std::size_t j = 0; j < marks_[d].size() && open > 0; ++j)
                    look(d, j);
        } else {
            for (std::size_t d = days_.size(); d-- > 0 && open > 0;)
                for (std::size_t j = marks_[d].size(); j-- > 0 && open > 0;)
                    look(d, j);
        }
        for (std::size_t len = 1; len < f.firsts.size(); ++len) {
            std::vector<cellsource::sampled>& v = f.firsts[len];
            if (len >= touched[k].size() || !touched[k][len]) {
                std::sort(v.begin(), v.end(), fitcolumn::later);
                continue;
            }
            QHash<int, QString> had;
            for (cellsource::sampled& x : v)
                had.insert(x.row, std::move(x.text));
            v.clear();
            for (const int g : rowsof[len]) {
                if (const auto h = had.constFind(g); h != had.cend()) {
                    v.push_back({g, h.value()});
                    continue;
                }
                const std::optional<QString> t = known(g, k);
                if (!t) return false;
                v.push_back({g, *t});
            }
        }
    }
    return true;
}

void listindex::fitdates() {
    fitcolumn& f = fits_[coldate];
    f = {};
    for (std::size_t i = 0; i < days_.size(); ++i) {
        const listday& d = days_[newest_ ? i : days_.size() - 1 - i];
        const std::size_t len = std::size_t(d.text.size());
        counted(f, int(len), int(d.n));
        if (len == 0) continue;
        std::vector<cellsource::sampled>& v = f.firsts[len];
        for (std::int64_t j = 0; j < d.n && v.size() < std::size_t(cellsource::fitsample); ++j)
            v.push_back({newest_ ? int(d.first + j + 1) : int(count_ - (d.first + d.n - 1 - j)), d.text});
    }
}

// The longest balance of a day: its balances lie between the top less the greatest sum above an
// entry and the top less the least, and a balance is no shorter than one nearer zero on its side.
int listindex::daylongest(std::size_t day) const {
    const amountpattern pattern = patternof(format_);
    const listday& d = days_[day];
    const moneysum low = d.top - spread_[day].second, high = d.top - spread_[day].first;
    if (low.fits() && high.fits()) return std::max(amountlength(low, pattern), amountlength(high, pattern));
    int longest = 0;
    moneysum b = d.top;
    for (const rowmark& m : marks_[day]) {
        longest = std::max(longest, amountlength(b, pattern));
        b -= moneysum(money::fromraw(m.step));
    }
    return longest;
}

void listindex::balancesof(int least, bool exact, std::size_t limit, const std::vector<int>& longestof,
                           std::vector<balancetext>& out) const {
    out.clear();
    if (limit == 0) return;
    const amountpattern pattern = patternof(format_);
    std::vector<moneysum> b;
    for (std::size_t i = 0; i < days_.size(); ++i) {
        const std::size_t d = newest_ ? i : days_.size() - 1 - i;
        if (longestof[d] < least) continue;
        const listday& day = days_[d];
        b.assign(marks_[d].size(), moneysum());
        moneysum at = day.top;
        for (std::size_t j = 0; j < b.size(); ++j) {
            b[j] = at;
            at -= moneysum(money::fromraw(marks_[d][j].step));
        }
        for (std::size_t x = 0; x < b.size(); ++x) {
            const std::size_t j = newest_ ? x : b.size() - 1 - x;
            const int len = amountlength(b[j], pattern);
            if (exact ? len != least : len < least) continue;
            out.push_back({len, {gridrow(day.first + std::int64_t(j)), b[j].format(format_)}});
            if (out.size() >= limit) return;
        }
    }
}

void listindex::longest(int col, std::vector<cellsource::sampled>& out) const {
    out.clear();
    if (col < 0 || col >= gridcols) return;
    if (col == colbalance && state_ == marking::marked) {
        // As fitthreshold finds them: every balance longer than the fitsample-th longest, and of
        // those as long as it the first in row order, up to fitsample in all.
        const std::size_t sample = std::size_t(cellsource::fitsample);
        std::vector<int> longestof(days_.size());
        int top = 0;
        for (std::size_t d = 0; d < days_.size(); ++d)
            top = std::max(top, longestof[d] = daylongest(d));
        std::vector<balancetext> longer, atleast, exact;
        for (int least = top; least >= 1; --least) {
            balancesof(least, false, sample, longestof, atleast);
            if (atleast.size() < sample && least > 1) {
                longer = std::move(atleast);
                continue;
            }
            balancesof(least, true, sample - longer.size(), longestof, exact);
            std::stable_sort(longer.begin(), longer.end(),
                             [](const balancetext& a, const balancetext& b) { return a.len < b.len; });
            for (std::vector<balancetext>* part : {&exact, &longer})
                for (balancetext& b : *part)
                    out.push_back(std::move(b.cell));
            return;
        }
        return;
    }
    const fitcolumn& f = fits_[std::size_t(col)];
    int least = 0, above = 0;
    fitthreshold(f.count, least, above);
    for (int len = std::max(least, 1); len < int(f.count.size()); ++len) {
        const std::vector<cellsource::sampled>& v = f.firsts[std::size_t(len)];
        const std::size_t take = len == least ? std::size_t(cellsource::fitsample - above) : v.size();
        out.insert(out.end(), v.begin(), v.begin() + std::ptrdiff_t(std::min(take, v.size())));
    }
}

} // namespace gildfern::ledger
