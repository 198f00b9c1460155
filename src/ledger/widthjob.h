#pragma once
// The texts a long list's columns are fitted to, found in one pass over its entries: a job of plain
// values (what the list knows of its days), passed over in spans of keys (one span, or several on
// threads of their own), and the spans put together into the result. The job holds no connection
// and the result no pointer into the list: a thread is handed the one and hands back the other.
#include "ledger/fitcolumn.h"
#include "ledger/ledgergrid.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace gildfern::ledger {

// A listed day as the list keeps it (newest first).
struct listday {
    QString text;           // as stored
    std::int64_t n = 0;     // entries
    std::int64_t first = 0; // position of its newest entry, newest first from 0
    moneysum top, step;     // the balance after its newest entry; what the day changes it by
};

using columnfits = std::array<fitcolumn, gridcols>;

// What a list keeps of each listed entry to follow a write of a few days without a pass over
// every entry: what it changes the balance by, and the lengths of the texts that follow from it
// alone (the item, the amounts, the sub list name: owntexts, in that order).
constexpr std::array<gridcol, 4> owntexts{colitem, colincome, colexpense, colsub};
struct rowmark {
    std::int64_t step = 0;
    std::array<std::uint16_t, 4> len{};
};
// The lengths of an entry's own texts as a mark keeps them; false when one is beyond that.
bool marklengths(const std::array<int, 4>& len, std::array<std::uint16_t, 4>& out);

// Everything the pass needs, by value.
struct widthjob {
    std::vector<listday> days;
    subnames names;
    QString moneyformat;
    QDate from;
    bool newestfirst = true;
    std::int64_t count = 0; // the listed entries
    int parts = 1;          // spans of keys, each read on a thread and connection of its own
    std::uint64_t fill = 0; // the fill of the list it was made from (listing::takewidths)

    // Grid row (from 1) of a position (newest first, from 0), and back; the day of a position.
    int gridrow(std::int64_t pos) const { return int(newestfirst ? pos + 1 : count - pos); }
    std::int64_t position(int grow) const { return newestfirst ? grow - 1 : count - grow; }
    std::size_t dayat(std::int64_t pos) const;
};

// What the pass over one span of keys finds: the fits of the columns that need no other span
// (item, amounts, sub list name), on rows counted as if the span's entries were all of their days;
// and, in key order, each entry's day and what it changes the balance by, for the date and balance
// columns, which follow the entries of every span before it.
struct widthpart {
    columnfits fits;
    std::vector<std::int64_t> perday; // the span's entries of each day
    std::vector<std::int32_t> dayof;
    // What each entry changes the balance by: 8 bytes an entry, those beyond 64 bits apart (by
    // their place, change holding 0 there), as a pass over a million entries holds them all.
    std::vector<std::int64_t> change;
    std::vector<std::pair<std::size_t, moneysum>> wide;
    void addchange(moneysum c) {
        if (!c.fits()) wide.emplace_back(change.size(), c);
        change.push_back(c.fits() ? std::int64_t(c.raw()) : 0);
    }
    std::vector<std::array<std::uint16_t, 4>> lens; // the lengths of its own texts (owntexts; none: no marks)
    bool overlong = false;                          // a length beyond those
};

// What the job hands back: the fits of every column, for the fill it was made from.
struct widthresult {
    columnfits fits;
    std::uint64_t fill = 0;
    std::vector<std::vector<rowmark>> marks; // by listed day, each newest first; none when an entry has none
};

using keyspan = std::pair<std::int64_t, std::int64_t>; // first and last key
constexpr keyspan allkeys{INT64_MIN, INT64_MAX};

// The spans of keys of `parts` parts (in key order), empty when the keys cannot be read. Every key
// falls in one span.
std::vector<keyspan> splitkeys(db::connection& c, int parts);

// Passes over the listed entries whose keys lie in `keys`; false: they could not be read (the read
// failed or was stopped), or they are not those listed.
bool scanspan(db::connection& c, const widthjob& job, keyspan keys, widthpart& out);

// Puts the parts (in key order) together into the fits a single pass finds; false when they do not
// hold every listed entry exactly once. Reads nothing; the parts are used up.
bool mergeparts(const widthjob& job, std::vector<widthpart>& parts, widthresult& out);

// The fits of the number column of `count` rows: how many of each length and the first of each.
void numberfit(fitcolumn& f, std::int64_t count);

} // namespace gildfern::ledger
