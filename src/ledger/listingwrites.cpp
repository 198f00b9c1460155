// How a list read a page at a time follows a write of a few of its days: the days the book notes
// as written are read again, the rows of every other day are kept, and the column fits change by
// what went and came.
#include "app/keptsums.h"
#include "ledger/listing.h"
#include "platform/dates.h"

#include <QHash>
#include <algorithm>

namespace gildfern::ledger {

namespace {

moneysum halves(db::statement& s, int col) {
    const moneysum::wide high = s.integer(col), low = s.integer(col + 1);
    return moneysum::fromwide(high * (moneysum::wide(1) << 32) + low);
}

// A written day as it is now.
struct writtenday {
    QString text;
    std::int64_t n = 0;
    moneysum step;
    std::vector<row> rows; // newest first
    std::vector<rowmark> marks;
};

} // namespace

bool listing::addmark(const row& r, std::vector<rowmark>& to) const {
    const moneysum step = stepof(r);
    std::array<int, 4> len{};
    for (std::size_t k = 0; k < owntexts.size(); ++k)
        len[k] = celllength(r, 0, owntexts[k], moneyformat);
    rowmark m;
    if (!step.fits() || !marklengths(len, m.len)) return false;
    m.step = std::int64_t(step.raw());
    to.push_back(m);
    return true;
}

bool listing::follow(db::connection& c, moneysum balance) {
    if (!paged || !fitsknown || book != &c || !sameconnection() || days.empty() || !written ||
        marks.size() != std::size_t(count))
        return false;
    const bookstamp now = stampof(c);
    if (now == stamp) return true;
    const std::optional<std::int64_t> last = booktotals::lastwrite(c);
    if (!last || *last < *written || readsubnames(c).names != names.names) return false;
    const std::vector<QString> touched = booktotals::dayswritten(c, *written);
    if (touched.size() > followdays) return false;

    // Every written day that is listed, oldest first, as it is now; a day before the first listed
    // changes the balances only, which `balance` holds.
    const QString first = dates::ymd(listedfrom);
    std::vector<writtenday> changed;
    std::int64_t grows = 0;
    for (auto t = touched.rbegin(); t != touched.rend(); ++t) {
        if (*t < first) continue;
        writtenday w;
        w.text = *t;
        db::statement k = c.query(QStringLiteral("SELECT n, suiphi, suiplo, jichulhi, jichullo FROM "
                                                 "nayegdaysum WHERE iday = ?"),
                                  w.text);
        if (k.next()) {
            w.n = k.integer(0);
            w.step = halves(k, 1) - halves(k, 3);
        }
        if (w.n > 0) {
            db::statement s = c.query(QStringLiteral("SELECT idx, iday, Item, suip, jichul, code FROM "
                                                     "nayegtable WHERE iday = ? ORDER BY idx DESC"),
                                      w.text);
            rowreader(moneysum()).read(s, names, w.rows);
            if (std::int64_t(w.rows.size()) != w.n) return false;
            for (const row& r : w.rows)
                if (!addmark(r, w.marks)) return false;
        }
        grows += w.n;
        changed.push_back(std::move(w));
    }
    for (const writtenday& w : changed) {
        const auto at = std::lower_bound(days.begin(), days.end(), w.text,
                                         [](const listday& d, const QString& t) { return d.text > t; });
        if (at != days.end() && at->text == w.text) grows -= at->n;
    }
    if (count + grows > std::int64_t(INT32_MAX) - 1 || count + grows < 0) return false;

    // From here on nothing fails before the list is whole again. The own-text columns' first
    // texts are held by position while the rows move; the date, balance and number columns are
    // counted again afterwards.
    std::array<std::vector<char>, 4> lengths; // the lengths touched in each own-text column
    const auto touch = [&](std::size_t k, int len) {
        std::vector<char>& t = lengths[k];
        if (len >= int(t.size())) t.resize(std::size_t(len) + 1, 0);
        t[std::size_t(len)] = 1;
    };
    for (const gridcol col : owntexts)
        for (std::vector<sampled>& v : fits[col].firsts)
            for (sampled& x : v)
                x.row = int(position(x.row));
    for (writtenday& w : changed) {
        const auto at = std::lower_bound(days.begin(), days.end(), w.text,
                                         [](const listday& d, const QString& t) { return d.text > t; });
        const bool had = at != days.end() && at->text == w.text;
        const std::int64_t p = at != days.end() ? at->first : count;
        const std::int64_t gone = had ? at->n : 0, came = std::int64_t(w.rows.size());
        for (std::size_t k = 0; k < owntexts.size(); ++k) {
            fitcolumn& f = fits[owntexts[k]];
            for (std::int64_t pos = p; pos < p + gone; ++pos) {
                const int len = marks[std::size_t(pos)].len[k];
                if (len < int(f.count.size())) --f.count[std::size_t(len)];
                touch(k, len);
            }
            for (std::vector<sampled>& v : f.firsts) {
                std::erase_if(v, [&](const sampled& x) { return x.row >= p && x.row < p + gone; });
                for (sampled& x : v)
                    if (x.row >= p + gone) x.row += int(came - gone);
            }
            for (std::int64_t j = 0; j < came; ++j) {
                const int len = w.marks[std::size_t(j)].len[k];
                if (len >= int(f.count.size())) {
                    f.count.resize(std::size_t(len) + 1, 0);
                    f.firsts.resize(std::size_t(len) + 1);
                }
                ++f.count[std::size_t(len)];
                touch(k, len);
                if (len > 0)
                    f.firsts[std::size_t(len)].push_back(
                        {int(p + j), celltext(w.rows[std::size_t(j)], 0, owntexts[k], moneyformat)});
            }
        }
        const auto from = marks.begin() + std::ptrdiff_t(p);
        marks.erase(from, from + std::ptrdiff_t(gone));
        marks.insert(marks.begin() + std::ptrdiff_t(p), w.marks.begin(), w.marks.end());
        count += came - gone;
        std::size_t below = std::size_t(at - days.begin()); // the first day older than it
        if (had && came == 0) {
            days.erase(at);
        } else if (had) {
            at->n = came;
            at->step = w.step;
            ++below;
        } else if (came > 0) {
            listday d;
            d.text = w.text;
            d.n = came;
            d.first = p;
            d.step = w.step;
            days.insert(at, std::move(d));
            ++below;
        }
        for (std::size_t i = below; i < days.size(); ++i)
            days[i].first += came - gone;
    }
    // The days below the written ones move by what those gained or lost, and every balance
    // follows from the book's.
    std::int64_t n = 0;
    moneysum top = balance;
    for (listday& d : days) {
        d.first = n;
        d.top = top;
        n += d.n;
        top -= d.step;
    }
    for (const gridcol col : owntexts)
        for (std::vector<sampled>& v : fits[col].firsts) {
            for (sampled& x : v)
                x.row = gridrow(x.row);
            std::sort(v.begin(), v.end(), fitcolumn::later);
        }
    pages.clear();
    pagesfromdays();
    stamp = now;
    written = *last;
    if (days.empty() || !refit(lengths)) {
        stamp = {}; // its widths could not be found again: the keeper's next poll fills it anew
        return false;
    }
    return true;
}

bool listing::refit(const std::array<std::vector<char>, 4>& touched) {
    fitdates();
    fitbalances();
    numberfit(fits[colnumber], count);
    // Of each length a write touched, the first texts in row order: the marks say which rows hold
    // them; their texts are those held, or read from the rows' days.
    const auto posat = [&](std::int64_t i) { return newestfirst ? i : count - 1 - i; };
    for (std::size_t k = 0; k < owntexts.size(); ++k) {
        fitcolumn& f = fits[owntexts[k]];
        std::vector<int> wanted(f.count.size(), 0); // rows still to find of each length
        int open = 0;
        for (std::size_t len = 1; len < touched[k].size() && len < f.count.size(); ++len)
            if (touched[k][len]) {
                wanted[len] = std::min(f.count[len], fitsample);
                open += wanted[len] > 0 ? 1 : 0;
            }
        if (open == 0) continue;
        std::vector<std::vector<int>> rowsof(f.count.size());
        for (std::int64_t i = 0; i < count && open > 0; ++i) {
            const int len = marks[std::size_t(posat(i))].len[k];
            if (len >= int(wanted.size()) || wanted[std::size_t(len)] == 0) continue;
            rowsof[std::size_t(len)].push_back(int(i + 1));
            if (--wanted[std::size_t(len)] == 0) --open;
        }
        for (std::size_t len = 1; len < rowsof.size(); ++len) {
            if (len >= touched[k].size() || !touched[k][len]) continue;
            std::vector<sampled>& v = f.firsts[len];
            QHash<int, QString> known;
            for (sampled& x : v)
                known.insert(x.row, std::move(x.text));
            v.clear();
            for (const int g : rowsof[len]) {
                if (const auto h = known.constFind(g); h != known.cend()) {
                    v.push_back({g, h.value()});
                    continue;
                }
                const row* r = rowat(position(g), waiting::yes);
                if (!r || r->idx == 0) return false;
                v.push_back({g, celltext(*r, g, owntexts[k], moneyformat)});
            }
        }
    }
    return true;
}

void listing::fitdates() {
    fitcolumn& f = fits[coldate];
    f = {};
    for (std::size_t i = 0; i < days.size(); ++i) {
        const listday& d = days[newestfirst ? i : days.size() - 1 - i];
        const std::size_t len = std::size_t(d.text.size());
        if (len >= f.count.size()) {
            f.count.resize(len + 1, 0);
            f.firsts.resize(len + 1);
        }
        f.count[len] += int(d.n);
        if (len == 0) continue;
        std::vector<sampled>& v = f.firsts[len];
        for (std::int64_t j = 0; j < d.n && v.size() < std::size_t(fitsample); ++j)
            v.push_back({newestfirst ? int(d.first + j + 1) : int(count - (d.first + d.n - 1 - j)), d.text});
    }
}

void listing::fitbalances() {
    fitcolumn& f = fits[colbalance];
    f = {};
    const amountpattern pattern{money::decimalsof(moneyformat), moneyformat.contains(QLatin1Char(','))};
    if (newestfirst) {
        moneysum b = days.front().top;
        for (std::int64_t pos = 0; pos < count; ++pos) {
            f.offer(amountlength(b, pattern), int(pos + 1), [&] { return b.format(moneyformat); });
            b -= moneysum(money::fromraw(marks[std::size_t(pos)].step));
        }
    } else {
        moneysum b = days.back().top - days.back().step; // below the oldest listed
        for (std::int64_t pos = count - 1; pos >= 0; --pos) {
            b += moneysum(money::fromraw(marks[std::size_t(pos)].step));
            f.offer(amountlength(b, pattern), int(count - pos), [&] { return b.format(moneyformat); });
        }
    }
    f.sort();
}

} // namespace gildfern::ledger
