// The pages of rows a list holds, kept through a change of its index: scrolling, or the grid drawn
// again after another program's write, reads only the days the write touched.
#include "ledger/listing.h"

#include <algorithm>

namespace gildfern::ledger {

std::vector<listing::oldpage> listing::takepages() {
    std::vector<oldpage> out;
    for (page& p : pages) {
        if (!p.ok || p.firstday > p.lastday || p.lastday >= days().size()) continue;
        oldpage o;
        o.days.assign(days().begin() + std::ptrdiff_t(p.firstday),
                      days().begin() + std::ptrdiff_t(p.lastday) + 1);
        o.p = std::move(p);
        out.push_back(std::move(o));
    }
    pages.clear();
    return out;
}

QHash<QString, listing::dayrows> listing::rowsof(const listindex::change& c,
                                                 const std::vector<oldpage>& old) {
    QHash<QString, dayrows> out;
    if (old.empty()) return out;
    for (const listindex::writtenday& w : c.days) {
        // Days newest first: a page spans the days from its first text down to its last.
        const bool among = std::any_of(old.begin(), old.end(), [&](const oldpage& o) {
            return !(w.text > o.days.front().text) && !(w.text < o.days.back().text);
        });
        if (!among) continue;
        dayrows& d = out[w.text];
        d.below = w.below;
        // Rows of the first entries only: neither whole nor to go among the day's.
        const bool all = w.rows.size() == w.marks.size() && w.keys.size() == w.marks.size();
        d.whole = w.stays == 0 && all;
        d.among = w.stays > 0 && all;
        if (!d.whole && !d.among) continue;
        d.rows = w.rows;
        for (std::size_t i = 0; i < d.rows.size(); ++i) {
            d.rows[i].idx = w.keys[i];
            d.rows[i].day = w.text;
        }
    }
    return out;
}

void listing::movepages(std::vector<oldpage>&& old, const QHash<QString, dayrows>& brought,
                        const listindex::keyset& wrote) {
    for (oldpage& o : old) {
        const std::optional<std::size_t> a = index.find(o.days.front().text),
                                         b = index.find(o.days.back().text);
        if (!a || !b || *b < *a) continue;
        page p;
        p.firstday = *a;
        p.lastday = *b;
        p.first = days()[*a].first;
        p.used = o.p.used;
        bool whole = true;
        std::size_t od = 0; // the page's day as it was, looked at next (both newest first)
        // The rows a day of the page held before.
        const auto keep = [&](std::int64_t n) {
            const listday& was = o.days[od];
            const auto from = o.p.rows.begin() + std::ptrdiff_t(was.first - o.p.first);
            p.rows.insert(p.rows.end(), std::make_move_iterator(from),
                          std::make_move_iterator(from + std::ptrdiff_t(n)));
        };
        for (std::size_t d = *a; whole && d <= *b; ++d) {
            const listday& now = days()[d];
            while (od < o.days.size() && o.days[od].text > now.text)
                ++od; // a day the change removed
            const bool had = od < o.days.size() && o.days[od].text == now.text;
            const std::size_t from = p.rows.size();
            if (const auto w = brought.find(now.text); w != brought.end() && w->among) {
                // The rows it listed that the change did not write, and those it brought among
                // them, newest first by key (as the index's marks).
                whole = had;
                if (!whole) break;
                const listday& was = o.days[od];
                const auto listed = o.p.rows.begin() + std::ptrdiff_t(was.first - o.p.first);
                std::size_t j = 0;
                for (auto r = listed; r != listed + std::ptrdiff_t(was.n); ++r) {
                    if (wrote.has(r->idx)) continue;
                    while (j < w->rows.size() && w->rows[j].idx > r->idx)
                        p.rows.push_back(w->rows[j++]);
                    p.rows.push_back(std::move(*r));
                }
                p.rows.insert(p.rows.end(), w->rows.begin() + std::ptrdiff_t(j), w->rows.end());
            } else if (w != brought.end()) {
                whole = w->whole && (w->below == 0 || (had && o.days[od].n == w->below));
                if (!whole) break;
                p.rows.insert(p.rows.end(), w->rows.begin(), w->rows.end());
                if (w->below > 0) keep(w->below);
            } else {
                whole = had && o.days[od].n == now.n;
                if (!whole) break;
                keep(now.n);
            }
            if (std::int64_t(p.rows.size() - from) != now.n) {
                whole = false;
                break;
            }
            // As a page read anew: each row's balance from its day's top down, the band by the day.
            moneysum next = now.top;
            for (std::size_t i = from; i < p.rows.size(); ++i) {
                row& r = p.rows[i];
                r.balance = next;
                r.band = d % 2 == 1;
                next -= stepof(r);
            }
        }
        if (!whole) continue;
        p.ok = true;
        pages.push_back(std::move(p));
    }
}

} // namespace gildfern::ledger
