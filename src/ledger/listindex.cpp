/*
 * Holds a list's days newest first and answers from them by binary search and running sums: which
 * day a position lies in, which day has a given text, which key an entry has. A new index knows
 * its days but no entries, so fitfirst can give provisional column fits until take hands over
 * fits, marks and perhaps keys. Positions run from 0 at the newest entry, while grid rows run from
 * 1 and in the opposite direction when the oldest is shown first. After a change to the days,
 * place and spreadof restore the derived values, and firstdates then needs the corrected count and
 * date lengths. Balances are stored per day and worked out per entry when asked for.
 */
#include "ledger/listindex.h"

#include <QHash>
#include <algorithm>

namespace gildfern::ledger {

namespace {

amountpattern patternof(const QString& format) {
    return amountpattern{money::decimalsof(format), format.contains(QLatin1Char(','))};
}

// A column's counts without the lengths none has.
std::vector<int> trimmed(std::vector<int> count) {
    // Counts that differ in trailing zeros alone must compare equal: {0, 3, 0} and {0, 3} both end
    // as {0, 3}. A column that lost its longest text in a change keeps the slot, while one counted
    // anew has none.
    while (!count.empty() && count.back() == 0)
        count.pop_back();
    return count;
}

} // namespace

// Ends in one of two forms, and has tells them apart by whether bits is empty. An empty set stays
// in the searched form, where every lookup fails. A key given twice sets the same bit again, so
// duplicates do no harm.
listindex::keyset::keyset(std::vector<std::int64_t> keys) : sorted(std::move(keys)) {
    std::sort(sorted.begin(), sorted.end());
    if (sorted.empty()) return;
    // A bit a key over the keys' span, up to 8 MB of bits; a wider span is searched.
    const std::uint64_t span = std::uint64_t(sorted.back()) - std::uint64_t(sorted.front());
    if (span >= (std::uint64_t(1) << 26)) return;
    low = sorted.front();
    // Keys 100 and 170 span 70, so 70 / 64 + 1 = 2 words are laid out; key 170 is bit 6 of word 1.
    bits.assign(std::size_t(span / 64 + 1), 0);
    for (const std::int64_t k : sorted) {
        const std::uint64_t at = std::uint64_t(k) - std::uint64_t(low);
        bits[std::size_t(at / 64)] |= std::uint64_t(1) << (at % 64);
    }
    // Swapping with an empty vector gives the memory back, which clear() would not be bound to do;
    // the bits answer alone from here on.
    std::vector<std::int64_t>().swap(sorted);
}

bool listindex::keyset::has(std::int64_t key) const {
    if (bits.empty()) return std::binary_search(sorted.begin(), sorted.end(), key);
    // A key below low would wrap to a huge unsigned offset, so it is turned away before the
    // subtraction. A key past the last word is caught by the size test below, and one within the
    // last word but above the greatest key finds a zero bit.
    if (key < low) return false;
    const std::uint64_t at = std::uint64_t(key) - std::uint64_t(low);
    return at / 64 < bits.size() && (bits[std::size_t(at / 64)] >> (at % 64)) & 1;
}

// marks_ and spread_ take their size from days_, not from the moved-from parameter; this relies on
// days_ being declared before them in the class.
listindex::listindex(std::vector<listday> days, bool newestfirst, const QString& moneyformat)
    : days_(std::move(days)), marks_(days_.size()), spread_(days_.size()), newest_(newestfirst),
      format_(moneyformat) {
    if (!days_.empty()) {
        // The newest day's top is the balance of the whole list, and the oldest day's first plus
        // its entries is the count. Both are taken from the days as given, so first and top must
        // be set beforehand.
        balance_ = days_.front().top;
        count_ = days_.back().first + days_.back().n;
    }
}

// Finds the first day that begins after pos and steps back one. With days beginning at 0, 3 and 7,
// position 5 finds the third day and gives index 1. The list must not be empty and pos must not be
// negative, or the step back wraps; a pos past the end gives the last day.
std::size_t listindex::dayat(std::int64_t pos) const {
    const auto at = std::upper_bound(days_.begin(), days_.end(), pos,
                                     [](std::int64_t p, const listday& d) { return p < d.first; });
    return std::size_t(at - days_.begin()) - 1;
}

// Days before `from` are not looked at, so a caller going through several texts must go from
// newest to oldest, as planof does when it passes each result on as the next start.
std::size_t listindex::notabove(const QString& day, std::size_t from) const {
    constexpr std::size_t walk = 8;
    const std::size_t upto = std::min(days_.size(), from + walk);
    for (std::size_t i = from; i < upto; ++i)
        if (!(days_[i].text > day)) return i;
    return std::size_t(std::lower_bound(days_.begin() + std::ptrdiff_t(upto), days_.end(), day,
                                        [](const listday& d, const QString& x) { return d.text > x; }) -
                       days_.begin());
}

std::optional<std::uint32_t> listindex::keyat(std::int64_t pos) const {
    if (!keyed_ || pos < 0 || pos >= count_) return std::nullopt;
    const std::size_t d = dayat(pos);
    const std::int64_t at = pos - days_[d].first;
    if (d >= keys_.size() || at < 0 || std::size_t(at) >= keys_[d].size()) return std::nullopt;
    return keys_[d][std::size_t(at)];
}

// notabove stops at the day itself or at the first older one, so the text must still be compared.
std::optional<std::size_t> listindex::find(const QString& t, std::size_t from) const {
    const std::size_t at = notabove(t, from);
    if (at == days_.size() || days_[at].text != t) return std::nullopt;
    return at;
}

// The fits are taken even when the marks are refused, because an overlong index still answers
// longest from them, the balance column included. Old keys are dropped first, so none outlive the
// marks they belonged to.
void listindex::take(columnfits fits, std::vector<std::vector<rowmark>> marks,
                     std::vector<std::vector<std::uint32_t>> keys) {
    fits_ = std::move(fits);
    keys_ = {};
    keyed_ = false;
    bool whole = marks.size() == days_.size();
    for (std::size_t d = 0; whole && d < days_.size(); ++d)
        whole = std::int64_t(marks[d].size()) == days_[d].n;
    if (!whole) {
        // Each day keeps an empty vector, so marksof stays valid for every listed day.
        for (std::vector<rowmark>& m : marks_)
            m = {};
        state_ = marking::overlong;
        return;
    }
    marks_ = std::move(marks);
    for (std::size_t d = 0; d < days_.size(); ++d)
        spreadof(d);
    state_ = marking::marked;
    // Keys are optional: if their shape does not match the marks they are left out, and the index
    // is still marked.
    keyed_ = keys.size() == marks_.size();
    for (std::size_t d = 0; keyed_ && d < marks_.size(); ++d)
        keyed_ = keys[d].size() == marks_[d].size();
    if (keyed_) keys_ = std::move(keys);
}

// Walks down from the newest day, whose top is the whole balance. With balance 500, steps 120 and
// 80, and 3 and 2 entries, the tops are 500 and 380, the firsts 0 and 3, and the count 5. balance_
// and every day's n and step must be right before the call.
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

// The sum is compared before the entry's own step is added, since an entry's balance includes its
// own step. Steps 50, -20, 10 give the sums 0, 50, 30 and so the spread {0, 50}; the final 40
// belongs to no entry of this day. Zero always lies within the spread.
void listindex::spreadof(std::size_t day) {
    moneysum above, lo, hi;
    for (const rowmark& m : marks_[day]) {
        lo = std::min(lo, above);
        hi = std::max(hi, above);
        above += moneysum(money::fromraw(m.step));
    }
    spread_[day] = {lo, hi};
}

void listindex::firstdates() {
    fitcolumn& f = fits_[coldate];
    // Of each length, the rows still wanted (every day text is nearly always of one length: the
    // first days give them all).
    std::vector<int> wanted(f.count.size(), 0);
    int open = 0;
    f.firsts.resize(f.count.size());
    for (std::vector<cellsource::sampled>& v : f.firsts)
        v.clear();
    for (std::size_t len = 1; len < f.count.size(); ++len) {
        wanted[len] = std::min(f.count[len], int(cellsource::fitsample));
        open += wanted[len] > 0 ? 1 : 0;
    }
    for (std::size_t i = 0; i < days_.size() && open > 0; ++i) {
        // Days are taken in grid order, so the rows found for a length are its first and come out
        // ascending.
        const listday& d = days_[newest_ ? i : days_.size() - 1 - i];
        const std::size_t len = std::size_t(d.text.size());
        if (len >= wanted.size() || wanted[len] == 0) continue;
        std::vector<cellsource::sampled>& v = f.firsts[len];
        // With the oldest first, a day is read from its last position up: of 10 entries, a day
        // with first 8 and n 2 gives position 9 as row 1, then position 8 as row 2.
        for (std::int64_t j = 0; j < d.n && wanted[len] > 0; ++j, --wanted[len])
            v.push_back({newest_ ? int(d.first + j + 1) : int(count_ - (d.first + d.n - 1 - j)), d.text});
        open -= wanted[len] == 0 ? 1 : 0;
    }
}

// Starts from empty fits, so it may be called again with more rows. A row that cannot be read is
// skipped, and the number column is left to numberfit, which needs only the count.
void listindex::fitfirst(int rows, const std::function<const row*(int grow)>& rowof) {
    for (fitcolumn& f : fits_)
        f = {};
    for (int g = 1; g <= rows; ++g) {
        const row* r = rowof(g);
        if (!r) continue;
        for (int col = coldate; col < gridcols; ++col)
            fits_[std::size_t(col)].offer(celllength(*r, g, col, format_), g,
                                          [&] { return celltext(*r, g, col, format_); });
    }
    for (fitcolumn& f : fits_)
        f.sort();
    numberfit(fits_[colnumber], count_);
}

// Reports the first broken rule it meets, so later tests may lean on earlier ones. The day and
// number tests hold in every state; those on marks, keys and the other fits need a marked index.
QString listindex::check(const textat& text) const {
    const auto fault = [](const char* what, std::size_t at) {
        return QStringLiteral("%1 (day %2)").arg(QLatin1String(what)).arg(at);
    };
    std::int64_t n = 0;
    moneysum top = balance_;
    for (std::size_t d = 0; d < days_.size(); ++d) {
        const listday& day = days_[d];
        if (d > 0 && !(days_[d - 1].text > day.text)) return fault("days out of order", d);
        if (day.n <= 0) return fault("a day without entries", d);
        if (day.first != n) return fault("a day's first entry", d);
        if (day.top != top) return fault("a day's balance", d);
        n += day.n;
        top -= day.step;
    }
    if (n != count_) return QStringLiteral("the count is not the days' entries");
    fitcolumn number;
    numberfit(number, count_);
    if (trimmed(fits_[colnumber].count) != trimmed(number.count))
        return QStringLiteral("the number column's counts");
    for (std::size_t len = 0; len < number.firsts.size(); ++len)
        for (std::size_t i = 0; i < number.firsts[len].size(); ++i)
            if (len >= fits_[colnumber].firsts.size() ||
                fits_[colnumber].firsts[len].size() != number.firsts[len].size() ||
                fits_[colnumber].firsts[len][i].row != number.firsts[len][i].row)
                return QStringLiteral("the number column's first rows");
    if (state_ != marking::marked) return {};

    if (marks_.size() != days_.size() || spread_.size() != days_.size())
        return QStringLiteral("marks or spreads not one a day");
    for (std::size_t d = 0; d < days_.size(); ++d) {
        if (std::int64_t(marks_[d].size()) != days_[d].n) return fault("marks not the day's entries", d);
        moneysum steps, above, lo, hi;
        // The spread is worked out here again instead of through spreadof, so that stored values
        // are compared with a separate calculation.
        for (const rowmark& m : marks_[d]) {
            steps += moneysum(money::fromraw(m.step));
            lo = std::min(lo, above);
            hi = std::max(hi, above);
            above += moneysum(money::fromraw(m.step));
        }
        if (steps != days_[d].step) return fault("marks not summing to the day's step", d);
        if (spread_[d] != std::pair(lo, hi)) return fault("a balance spread not the marks'", d);
    }
    if (keyed_) {
        if (keys_.size() != days_.size()) return QStringLiteral("keys not one a day");
        for (std::size_t d = 0; d < days_.size(); ++d) {
            if (keys_[d].size() != marks_[d].size()) return fault("keys not the day's entries", d);
            for (std::size_t j = 1; j < keys_[d].size(); ++j)
                if (!(keys_[d][j - 1] > keys_[d][j])) return fault("keys not newest first", d);
        }
        // An entry is listed once: no key in two days.
        std::vector<std::uint32_t> all;
        all.reserve(std::size_t(count_));
        for (const std::vector<std::uint32_t>& k : keys_)
            all.insert(all.end(), k.begin(), k.end());
        std::sort(all.begin(), all.end());
        if (std::adjacent_find(all.begin(), all.end()) != all.end())
            return QStringLiteral("a key in two days");
    } else if (!keys_.empty()) {
        return QStringLiteral("keys kept in an index not keyed");
    }

    // The fits as a pass finds them: every entry in grid row order.
    columnfits anew;
    std::int64_t g = 0;
    const auto visit = [&](std::size_t d, std::size_t j) {
        ++g;
        const int len = int(days_[d].text.size());
        anew[coldate].offer(len, int(g), [&] { return days_[d].text; });
        // A mark keeps a text's length but not the text, so an empty one is offered; for these
        // columns the comparison below uses counts and rows, and reads the texts through `text`
        // when it is given.
        for (std::size_t k = 0; k < owntexts.size(); ++k)
            anew[owntexts[k]].offer(marks_[d][j].len[k], int(g), [] { return QString(); });
    };
    if (newest_) {
        for (std::size_t d = 0; d < days_.size(); ++d)
            for (std::size_t j = 0; j < marks_[d].size(); ++j)
                visit(d, j);
    } else {
        for (std::size_t d = days_.size(); d-- > 0;)
            for (std::size_t j = marks_[d].size(); j-- > 0;)
                visit(d, j);
    }
    for (const gridcol col : {coldate, colitem, colincome, colexpense, colsub}) {
        fitcolumn& want = anew[col];
        want.sort();
        const fitcolumn& have = fits_[col];
        const QString name = QString::number(int(col));
        if (trimmed(have.count) != trimmed(want.count)) return QStringLiteral("column %1: counts").arg(name);
        for (std::size_t len = 0; len < have.firsts.size(); ++len) {
            const std::vector<cellsource::sampled>& v = have.firsts[len];
            const std::size_t wanted = len < want.firsts.size() ? want.firsts[len].size() : 0;
            if (v.size() != wanted)
                return QStringLiteral("column %1: first rows of length %2").arg(name).arg(len);
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (v[i].row != want.firsts[len][i].row)
                    return QStringLiteral("column %1: first rows of length %2").arg(name).arg(len);
                if (col == coldate && v[i].text != want.firsts[len][i].text)
                    return QStringLiteral("column %1: a date's text").arg(name);
                if (col != coldate && text) {
                    const std::optional<QString> t = text(v[i].row, col);
                    if (!t || *t != v[i].text)
                        return QStringLiteral("column %1: the text of row %2").arg(name).arg(v[i].row);
                }
            }
        }
        // Lengths beyond those kept were not visited above, so first rows missing there are caught
        // here.
        for (std::size_t len = have.firsts.size(); len < want.firsts.size(); ++len)
            if (!want.firsts[len].empty())
                return QStringLiteral("column %1: first rows of length %2").arg(name).arg(len);
    }
    return {};
}

// The longest balance of a day: its balances lie between the top less the greatest sum above an
// entry and the top less the least, and a balance is no shorter than one nearer zero on its side.
int listindex::daylongest(std::size_t day, const amountpattern& pattern) const {
    const listday& d = days_[day];
    // With top 100 and spread {0, 50} the day's balances run from 50 to 100. The greatest sum
    // gives the lowest balance, hence the crossed use of second and first.
    const moneysum low = d.top - spread_[day].second, high = d.top - spread_[day].first;
    if (low.fits() && high.fits()) {
        // On one side of zero the longer is the one further from it.
        if (!(low < moneysum())) return amountlength(high, pattern);
        if (!(moneysum() < high)) return amountlength(low, pattern);
        return std::max(amountlength(low, pattern), amountlength(high, pattern));
    }
    // An end that does not fit rules out measuring by the two ends, so every balance of the day is
    // measured.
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
        // daylongest has already bounded the day, so one with nothing long enough costs no walk
        // over its marks.
        if (longestof[d] < least) continue;
        const listday& day = days_[d];
        b.assign(marks_[d].size(), moneysum());
        moneysum at = day.top;
        // Each balance follows from the one above it, so the day is worked out newest first even
        // when the rows are then given oldest first.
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
        // The pattern read once: the grid asks this at every change, of every day.
        const amountpattern pattern = patternof(format_);
        for (std::size_t d = 0; d < days_.size(); ++d)
            top = std::max(top, longestof[d] = daylongest(d, pattern));
        std::vector<balancetext> longer, atleast, exact;
        // Lowers the length until enough balances reach it. Were fitsample 5 and the lengths 9, 9,
        // 8, 8, 8, 8, length 9 would find two, kept in longer; length 8 reaches five, so exact
        // adds the first 5 - 2 = 3 of length 8. At length 1 whatever was found is given.
        for (int least = top; least >= 1; --least) {
            balancesof(least, false, sample, longestof, atleast);
            if (atleast.size() < sample && least > 1) {
                longer = std::move(atleast);
                continue;
            }
            balancesof(least, true, sample - longer.size(), longestof, exact);
            // longer is in row order with its lengths mixed; the stable sort puts shorter ones
            // first and keeps row order within a length, matching the order in which the other
            // columns are given.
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
        // At the threshold length there is room only for what the `above` longer texts leave of
        // the sample; greater lengths are given whole.
        const std::size_t take = len == least ? std::size_t(cellsource::fitsample - above) : v.size();
        out.insert(out.end(), v.begin(), v.begin() + std::ptrdiff_t(std::min(take, v.size())));
    }
}

} // namespace gildfern::ledger
