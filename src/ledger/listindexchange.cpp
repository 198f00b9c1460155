// A change of the list's index in three steps: the plan reads the change and decides what goes
// where (it may fail; nothing is touched), the splice changes the written days in place (the days
// below only move, their marks not copied) and the refit finds each column's first texts of the
// lengths the change touched again. What each step costs follows the days written: the only
// passes over every day are the move of the days below an added or removed one and the one that
// sets each day's first entry and balance (a few words a day).
#include "ledger/listindex.h"

#include <algorithm>

namespace gildfern::ledger {

namespace {

constexpr std::size_t sample = std::size_t(cellsource::fitsample);

// Counts `by` texts of length len in a column (its firsts grown to hold the length).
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

// The elements at `removed` (ascending) taken out of v, and before the element at each of `at`
// (ascending places in v as it was; several may share one) one made by make(i), in their order.
// The elements before the first of both stay where they are; those after move, none copied.
template <typename T, typename Make>
void respliced(std::vector<T>& v, const std::vector<std::size_t>& removed, std::vector<std::size_t> at,
               Make&& make) {
    if (!removed.empty()) {
        std::size_t to = removed.front(), r = 0;
        for (std::size_t i = removed.front(); i < v.size(); ++i) {
            if (r < removed.size() && removed[r] == i) {
                ++r;
                continue;
            }
            v[to++] = std::move(v[i]);
        }
        v.erase(v.begin() + std::ptrdiff_t(to), v.end());
        r = 0;
        for (std::size_t& p : at) {
            while (r < removed.size() && removed[r] < p)
                ++r;
            p -= r;
        }
    }
    if (at.empty()) return;
    std::size_t i = v.size(), k = at.size();
    v.resize(v.size() + at.size());
    std::size_t out = v.size();
    while (k > 0) {
        if (at[k - 1] >= i) {
            v[--out] = make(k - 1);
            --k;
        } else {
            --i;
            v[--out] = std::move(v[i]);
        }
    }
}

// A day whose entries but those written stay: the listed entries it keeps (keep(i, at): the ith
// of the day before, at its place after) and the written ones (take(j, at): the change's jth mark),
// newest first by key.
template <typename Keep, typename Take>
void mergeof(const std::vector<std::uint32_t>& had, const listindex::writtenday& w,
             const listindex::keyset& written, Keep&& keep, Take&& take) {
    std::size_t j = 0;
    std::int64_t at = 0;
    for (std::size_t i = 0; i < had.size(); ++i) {
        if (written.has(had[i])) continue;
        while (j < w.keys.size() && w.keys[j] > std::int64_t(had[i]))
            take(j++, at++);
        keep(i, at++);
    }
    while (j < w.keys.size())
        take(j++, at++);
}

} // namespace

struct listindex::changeplan {
    struct step {
        writtenday* w = nullptr;
        std::optional<std::size_t> listed; // the listed day it is written over
        std::size_t before = 0;            // not listed: the listed day it goes before
        std::int64_t had = 0;              // the listed day's entries
        std::int64_t wrote = 0;            // its marks (the entries written)
        std::int64_t size = 0;             // its entries after
        std::size_t day = 0;               // its day once spliced
        // A day whose entries stay: where each of its listed entries goes (-1: written), made
        // when a first text lies in it; and where its written marks begin among the plan's.
        std::vector<std::int64_t> movedto;
        std::size_t wrotefrom = 0;
        // A day whose entries stay: the places of its listed entries the change wrote (among the
        // plan's, gonecount from gonefrom, in the day's order), and whether each entry written is
        // one of those, in its place (an entry edited in its day): its mark is then set where it
        // is, and the day's other entries are not moved.
        std::size_t gonefrom = 0, gonecount = 0;
        bool inplace = false;
        bool merges() const { return w->stays > 0; }
        bool adds() const { return w->below > 0; }
    };
    // The place in the spliced day of each written mark of the days whose entries stay, in turn.
    std::vector<std::int64_t> wroteat;
    // The places in its listed day of the entries written over, of each day whose entries stay.
    std::vector<std::uint32_t> gonepos;
    // The place in the spliced day of a step's jth written mark.
    std::int64_t placeof(const step& s, std::size_t j) const {
        return s.merges() ? wroteat[s.wrotefrom + j] : std::int64_t(j);
    }
    std::vector<step> steps;                                // newest first
    std::vector<std::size_t> bylisted;                      // the steps of listed days, by the day
    std::vector<std::size_t> removed, inserted, insertstep; // days that go; where days come, of which step
    bool keyed = false;
    std::int64_t count = 0;
    // A first text of an own-text column that stays: its column, length and place among the
    // firsts, and the listed day and place in that day of its row after the change.
    // (Small: a change holds a few thousand, and a block of them beyond what the heap keeps at
    // hand would be given back and faulted in again by every change.)
    struct held {
        std::uint32_t day = 0; // a list holds fewer entries than an int counts
        std::int32_t offset = 0;
        std::uint16_t len = 0; // as a mark keeps it
        std::uint8_t k = 0, at = 0;
    };
    std::vector<held> kept;
    // A length whose firsts were full and lost one: the first entry after them that the change
    // left (its listed day and place after); none, every entry after them was written.
    struct bound {
        std::size_t k = 0, len = 0;
        std::optional<std::pair<std::size_t, std::int64_t>> from;
    };
    std::vector<bound> bounds;
    std::array<std::vector<int>, 4> gone; // of each own-text column, the entries written over by length
    // The refit's candidates for a column's first texts: small, so that the sort of thousands of
    // them moves little; the texts held of the first ones kept lie beside them.
    struct candidate {
        int len = 0, row = 0;
        int text = -1; // in heldtexts; -1: read when it is among the firsts
    };
    std::vector<std::optional<QString>> heldtexts;
    std::vector<candidate> found; // of a column, by length and row (one block for all)

    // Made ready for the next change: emptied, its blocks kept. A block is laid out by the heap
    // where it is first touched, page by page; a plan made in new blocks paid that at every
    // change (a tenth of a bulk change's time). Past a bulk of many days they are given back.
    void clear() {
        constexpr std::size_t keptsteps = 16384;
        if (steps.capacity() > keptsteps) {
            *this = changeplan();
            return;
        }
        steps.clear();
        bylisted.clear();
        removed.clear();
        inserted.clear();
        insertstep.clear();
        wroteat.clear();
        gonepos.clear();
        kept.clear();
        bounds.clear();
        for (std::vector<int>& g : gone)
            g.clear();
        heldtexts.clear();
        found.clear();
        keyed = false;
        count = 0;
    }

    step* oflisted(std::size_t day) {
        const auto at = std::lower_bound(bylisted.begin(), bylisted.end(), day,
                                         [&](std::size_t s, std::size_t d) { return *steps[s].listed < d; });
        return at != bylisted.end() && *steps[*at].listed == day ? &steps[*at] : nullptr;
    }
    // The day after the splice of a listed day that stays.
    std::size_t dayafter(std::size_t day) const {
        const auto less = std::lower_bound(removed.begin(), removed.end(), day) - removed.begin();
        const auto above = std::upper_bound(inserted.begin(), inserted.end(), day) - inserted.begin();
        return std::size_t(std::ptrdiff_t(day) - less + above);
    }
};

bool listindex::planof(change& c, changeplan& p) const {
    p.steps.resize(c.days.size());
    for (std::size_t i = 0; i < c.days.size(); ++i)
        p.steps[i].w = &c.days[i];
    // Newest first, as the days: a read gives them so, and then they are not sorted again.
    const auto newer = [](const changeplan::step& a, const changeplan::step& b) {
        return a.w->text > b.w->text;
    };
    if (!std::is_sorted(p.steps.begin(), p.steps.end(), newer))
        std::sort(p.steps.begin(), p.steps.end(), newer);
    p.keyed = keyed_;
    std::int64_t grows = 0;
    // The written days are found in the listed ones in turn, each from where the one before it
    // lay: a bulk change of a day in every few costs a step or two a day, not a search each.
    std::size_t from = 0;
    for (std::size_t i = 0; i < p.steps.size(); ++i) {
        changeplan::step& s = p.steps[i];
        writtenday& w = *s.w;
        if (i > 0 && w.text == p.steps[i - 1].w->text) return false;
        if (w.rows.size() > w.marks.size()) return false;
        if (w.below < 0 || w.stays < 0 || (w.below > 0 && w.stays > 0)) return false;
        s.wrote = std::int64_t(w.marks.size());
        s.size = w.size();
        grows += w.size();
        // Keys are kept through the change only when every written day brings its own, newest first.
        bool ownkeys = w.keys.size() == w.marks.size();
        for (std::size_t j = 0; ownkeys && j < w.keys.size(); ++j)
            ownkeys =
                w.keys[j] >= 0 && w.keys[j] <= widthjob::keylimit && (j == 0 || w.keys[j - 1] > w.keys[j]);
        p.keyed = p.keyed && ownkeys;
        from = notabove(w.text, from);
        const std::optional<std::size_t> old = find(w.text, from);
        if (!old) {
            if (w.below > 0 || w.stays > 0) return false;
            s.before = from;
            if (w.size() > 0) {
                p.inserted.push_back(s.before);
                p.insertstep.push_back(i);
            }
            continue;
        }
        s.listed = old;
        s.had = days_[*old].n;
        grows -= s.had;
        p.bylisted.push_back(i);
        if (w.size() == 0) p.removed.push_back(*old);
        if (w.below > 0) {
            if (w.below != s.had) return false;
            // Added above the day's entries: newer keys than theirs.
            if (p.keyed && !w.keys.empty() && !(w.keys.back() > std::int64_t(keys_[*old].front())))
                p.keyed = false;
        }
        if (w.stays > 0) {
            if (!keyed_ || !ownkeys) return false;
            for (const std::int64_t k : w.keys)
                if (!c.written.has(k)) return false;
            // The one look at each of the day's keys: which of them the change wrote.
            const std::vector<std::uint32_t>& keys = keys_[*old];
            s.gonefrom = p.gonepos.size();
            for (std::size_t x = 0; x < keys.size(); ++x)
                if (c.written.has(keys[x])) p.gonepos.push_back(std::uint32_t(x));
            s.gonecount = p.gonepos.size() - s.gonefrom;
            if (s.had - std::int64_t(s.gonecount) != w.stays) return false;
            s.inplace = s.gonecount == w.keys.size();
            for (std::size_t j = 0; s.inplace && j < w.keys.size(); ++j)
                s.inplace = std::int64_t(keys[p.gonepos[s.gonefrom + j]]) == w.keys[j];
        }
    }
    for (const changeplan::step& s : p.steps)
        if (s.merges() && !p.keyed) return false;
    p.count = count_ + grows;
    if (p.count > std::int64_t(INT32_MAX) - 1 || p.count < 0) return false;

    // The entries written over, by the lengths of their own texts.
    for (const std::size_t i : p.bylisted) {
        const changeplan::step& s = p.steps[i];
        if (s.adds()) continue;
        const auto gone = [&](std::size_t j) {
            for (std::size_t k = 0; k < owntexts.size(); ++k) {
                std::vector<int>& g = p.gone[k];
                const std::size_t len = marks_[*s.listed][j].len[k];
                if (len >= g.size()) g.resize(len + 1, 0);
                ++g[len];
            }
        };
        if (s.merges())
            for (std::size_t x = 0; x < s.gonecount; ++x)
                gone(p.gonepos[s.gonefrom + x]); // the others stay
        else
            for (std::size_t j = 0; j < marks_[*s.listed].size(); ++j)
                gone(j);
    }

    // Where each first text stays, and of a length whose firsts were full and lost one, where
    // the entries after them begin.
    const int dir = newest_ ? 1 : -1;
    // The listed day and place after the change of the entry at `pos`; none: it is written over.
    const auto after = [&](std::int64_t pos) -> std::optional<std::pair<std::size_t, std::int64_t>> {
        const std::size_t d = dayat(pos);
        const std::int64_t off = pos - days_[d].first;
        changeplan::step* s = p.oflisted(d);
        if (!s) return std::pair(d, off);
        if (s->adds()) return std::pair(d, off + s->wrote);
        if (!s->merges()) return std::nullopt;
        if (s->inplace) {
            const auto g = p.gonepos.begin() + std::ptrdiff_t(s->gonefrom);
            if (std::binary_search(g, g + std::ptrdiff_t(s->gonecount), std::uint32_t(off)))
                return std::nullopt;
            return std::pair(d, off);
        }
        if (s->movedto.empty()) {
            s->movedto.assign(std::size_t(s->had), -1);
            mergeof(
                keys_[d], *s->w, c.written, [&](std::size_t x, std::int64_t at) { s->movedto[x] = at; },
                [](std::size_t, std::int64_t) {});
        }
        if (s->movedto[std::size_t(off)] >= 0) return std::pair(d, s->movedto[std::size_t(off)]);
        return std::nullopt;
    };
    for (std::size_t k = 0; k < owntexts.size(); ++k) {
        const fitcolumn& f = fits_[owntexts[k]];
        for (std::size_t len = 1; len < f.firsts.size(); ++len) {
            const std::vector<cellsource::sampled>& v = f.firsts[len];
            if (v.size() > sample || len > UINT16_MAX) return false; // not as a pass keeps them
            bool lost = false;
            for (std::size_t x = 0; x < v.size(); ++x) {
                if (v[x].row < 1 || v[x].row > count_) return false;
                if (const auto to = after(position(v[x].row)))
                    p.kept.push_back({std::uint32_t(to->first), std::int32_t(to->second), std::uint16_t(len),
                                      std::uint8_t(k), std::uint8_t(x)});
                else
                    lost = true;
            }
            if (!lost || v.size() < sample) continue;
            changeplan::bound& b = p.bounds.emplace_back();
            b.k = k;
            b.len = len;
            for (std::int64_t pos = position(v.back().row) + dir; pos >= 0 && pos < count_ && !b.from;) {
                b.from = after(pos);
                if (b.from) break;
                // Written over: the next entry of its day, or past a day written whole.
                const std::size_t d = dayat(pos);
                const changeplan::step* s = p.oflisted(d);
                pos = s && s->merges() ? pos + dir
                      : newest_        ? days_[d].first + days_[d].n
                                       : days_[d].first - 1;
            }
        }
    }
    return true;
}

void listindex::splice(change& c, changeplan& p) {
    // The days written over, in their own blocks (a merge put together in one block for all).
    std::vector<rowmark> marks;
    std::vector<std::uint32_t> keys;
    for (const std::size_t i : p.bylisted) {
        changeplan::step& s = p.steps[i];
        writtenday& w = *s.w;
        if (s.size == 0) continue;
        const std::size_t d = *s.listed;
        std::vector<rowmark>& m = marks_[d];
        if (s.inplace) {
            // Each entry written is where it was: its mark set in its place, the rest untouched.
            s.wrotefrom = p.wroteat.size();
            for (std::size_t j = 0; j < w.marks.size(); ++j) {
                const std::uint32_t at = p.gonepos[s.gonefrom + j];
                m[at] = w.marks[j];
                p.wroteat.push_back(at);
            }
        } else if (s.merges()) {
            marks.clear();
            keys.clear();
            s.wrotefrom = p.wroteat.size();
            p.wroteat.resize(p.wroteat.size() + w.marks.size());
            mergeof(
                keys_[d], w, c.written,
                [&](std::size_t x, std::int64_t) {
                    marks.push_back(m[x]);
                    keys.push_back(keys_[d][x]);
                },
                [&](std::size_t y, std::int64_t at) {
                    marks.push_back(w.marks[y]);
                    keys.push_back(std::uint32_t(w.keys[y]));
                    p.wroteat[s.wrotefrom + y] = at;
                });
            setinto(m, marks.begin(), marks.end());
            setinto(keys_[d], keys.begin(), keys.end());
        } else if (s.adds()) {
            // The entries it listed before go below those added, in the day's own block.
            growto(m, m.size() + w.marks.size());
            m.insert(m.begin(), w.marks.begin(), w.marks.end());
            if (p.keyed) {
                std::vector<std::uint32_t>& k = keys_[d];
                growto(k, k.size() + w.keys.size());
                k.insert(k.begin(), w.keys.begin(), w.keys.end());
            }
        } else {
            // A day written over takes the place of the one listed in its block: new blocks for
            // the days of a bulk change, beside the blocks of every day it did not touch, would
            // leave the freed ones scattered among those, where the program never gets them back.
            setinto(m, w.marks.begin(), w.marks.end());
            if (p.keyed) setinto(keys_[d], w.keys.begin(), w.keys.end());
        }
        std::vector<rowmark>().swap(w.marks);
        days_[d].n = s.size;
        days_[d].step = w.step;
    }
    if (!p.keyed) std::vector<std::vector<std::uint32_t>>().swap(keys_);
    keyed_ = p.keyed;

    // The days that go and those that come; the days below move.
    const auto written = [&](std::size_t x) -> writtenday& { return *p.steps[p.insertstep[x]].w; };
    respliced(days_, p.removed, p.inserted, [&](std::size_t x) {
        listday d;
        d.text = written(x).text;
        d.n = p.steps[p.insertstep[x]].size;
        d.step = written(x).step;
        return d;
    });
    respliced(marks_, p.removed, p.inserted, [&](std::size_t x) { return std::move(written(x).marks); });
    respliced(spread_, p.removed, p.inserted, [](std::size_t) { return std::pair<moneysum, moneysum>(); });
    if (keyed_)
        respliced(keys_, p.removed, p.inserted, [&](std::size_t x) {
            std::vector<std::uint32_t> k;
            k.reserve(dayroom(written(x).keys.size()));
            k.assign(written(x).keys.begin(), written(x).keys.end());
            return k;
        });
    balance_ = c.balance;
    place();
    for (changeplan::step& s : p.steps) {
        if (s.size == 0) continue;
        s.day = s.listed ? p.dayafter(*s.listed) : *find(s.w->text);
        spreadof(s.day);
    }
}

bool listindex::refit(changeplan& p, const textat& text) {
    if (count_ != p.count) return false;
    fitcolumn& dates = fits_[coldate];
    for (const changeplan::step& s : p.steps) {
        const int len = int(s.w->text.size());
        if (s.listed) counted(dates, len, -int(s.had));
        if (s.size > 0) counted(dates, len, int(s.size));
    }
    firstdates();
    numberfit(fits_[colnumber], count_);

    // The written day behind a day after the splice, if any.
    std::vector<std::pair<std::size_t, const changeplan::step*>> byday;
    for (const changeplan::step& s : p.steps)
        if (s.size > 0) byday.emplace_back(s.day, &s);
    std::sort(byday.begin(), byday.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The text of an entry the change wrote, from its row when the change brought it.
    const auto known = [&](int g, std::size_t k) -> std::optional<QString> {
        const std::int64_t pos = position(g);
        const std::size_t d = dayat(pos);
        const std::int64_t at = pos - days_[d].first;
        const auto s = std::lower_bound(byday.begin(), byday.end(), d,
                                        [](const auto& x, std::size_t day) { return x.first < day; });
        if (s != byday.end() && s->first == d) {
            const changeplan::step& st = *s->second;
            std::optional<std::size_t> y;
            if (!st.merges() && at < st.wrote) y = std::size_t(at);
            if (st.merges()) {
                const auto from = p.wroteat.begin() + std::ptrdiff_t(st.wrotefrom);
                const auto w = std::lower_bound(from, from + st.wrote, at);
                if (w != from + st.wrote && *w == at) y = std::size_t(w - from);
            }
            if (y && *y < st.w->rows.size()) return celltext(st.w->rows[*y], g, owntexts[k], format_);
        }
        return text ? text(g, owntexts[k]) : std::nullopt;
    };
    const auto rowof = [&](std::size_t day, std::int64_t offset) {
        return gridrow(days_[day].first + offset);
    };

    using candidate = changeplan::candidate;
    std::vector<std::optional<QString>>& held = p.heldtexts;
    std::vector<candidate>& found = p.found;
    std::size_t most = p.kept.size();
    for (const changeplan::step& s : p.steps)
        most += std::size_t(s.wrote);
    found.reserve(most);
    for (std::size_t k = 0; k < owntexts.size(); ++k) {
        fitcolumn& f = fits_[owntexts[k]];
        found.clear();
        held.clear();
        for (const changeplan::held& h : p.kept)
            if (h.k == k) {
                found.push_back({h.len, rowof(p.dayafter(h.day), h.offset), int(held.size())});
                held.emplace_back(std::move(f.firsts[h.len][h.at].text));
            }
        for (std::size_t len = 0; len < p.gone[k].size(); ++len)
            counted(f, int(len), -p.gone[k][len]);
        for (const changeplan::step& s : p.steps)
            for (std::int64_t j = 0; j < s.wrote; ++j) {
                const std::int64_t at = p.placeof(s, std::size_t(j));
                const int len = marks_[s.day][std::size_t(at)].len[k];
                counted(f, len, 1);
                if (len > 0) found.push_back({len, rowof(s.day, at), -1});
            }
        std::sort(found.begin(), found.end(), [](const candidate& a, const candidate& b) {
            return a.len != b.len ? a.len < b.len : a.row < b.row;
        });
        // Each length's firsts made again in the block it has (their texts taken above).
        f.firsts.resize(f.count.size());
        for (std::vector<cellsource::sampled>& v : f.firsts)
            v.clear();
        auto next = found.begin();
        for (std::size_t len = 1; len < f.count.size(); ++len) {
            const auto from = next;
            while (next != found.end() && next->len == int(len))
                ++next;
            if (f.count[len] < 0) return false;
            const std::size_t wanted = std::size_t(std::min(f.count[len], int(sample)));
            // The rows from the first one the change left unheld on are found below, in row order.
            std::optional<int> scan;
            for (const changeplan::bound& b : p.bounds)
                if (b.k == k && b.len == len)
                    scan = b.from ? rowof(p.dayafter(b.from->first), b.from->second) : INT32_MAX;
            const auto to = scan ? std::lower_bound(from, next, *scan,
                                                    [](const candidate& c, int row) { return c.row < row; })
                                 : next;
            std::vector<cellsource::sampled>& out = f.firsts[len];
            out.reserve(wanted);
            const auto take = [&](int row, std::optional<QString>& t) {
                if (!t) t = known(row, k);
                if (!t) return false;
                out.push_back({row, std::move(*t)});
                return true;
            };
            for (auto c = from; c != to && out.size() < wanted; ++c) {
                std::optional<QString> unread;
                if (!take(c->row, c->text >= 0 ? held[std::size_t(c->text)] : unread)) return false;
            }
            for (int g = scan.value_or(INT32_MAX); out.size() < wanted && g <= count_; ++g) {
                const std::int64_t pos = position(g);
                const std::size_t d = dayat(pos);
                std::optional<QString> unread;
                if (marks_[d][std::size_t(pos - days_[d].first)].len[k] == len && !take(g, unread))
                    return false;
            }
            if (out.size() != wanted) return false;
        }
        if (next != found.end()) return false; // a length beyond the counts
    }
    return true;
}

listindex::planroom::planroom() = default;
listindex::planroom::~planroom() = default;
listindex::planroom::planroom(const planroom&) {}
listindex::planroom& listindex::planroom::operator=(const planroom&) {
    return *this;
}
listindex::planroom::planroom(planroom&&) noexcept = default;
listindex::planroom& listindex::planroom::operator=(planroom&&) noexcept = default;

bool listindex::apply(change&& c, const textat& text) {
    if (state_ != marking::marked) return false;
    if (!room_.made) room_.made = std::make_unique<changeplan>();
    changeplan& p = *room_.made;
    p.clear();
    bool made = planof(c, p);
    if (made) {
        splice(c, p);
        made = refit(p, text);
    }
    p.clear(); // nothing of the change (its days, its texts) is held past it
    if (!made) state_ = marking::stale;
    return made;
}

} // namespace gildfern::ledger
