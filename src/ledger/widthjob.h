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
#include <atomic>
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
// The room a day's marks (and keys) are given for `n` entries: a few more, so that the next writes
// of the day (a bulk add puts one or two into most days) fit in its block. A block made anew
// instead is made where its thread makes blocks, and the block it replaces, freed, may lie where
// no other thread takes it again.
constexpr std::size_t dayroom(std::size_t n) {
    return n + n / 16 + 2;
}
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
    // Every key lies from 0 to keylimit (the list's least and greatest key when filled): the pass
    // orders a day's entries by their keys and hands them back with the marks, by which a list
    // follows a change of a few keys in days of many entries.
    bool keyed = false;
    static constexpr std::int64_t keylimit = INT64_C(0xffffffff);

    // Grid row (from 1) of a position (newest first, from 0), and back; the day of a position.
    int gridrow(std::int64_t pos) const { return int(newestfirst ? pos + 1 : count - pos); }
    std::int64_t position(int grow) const { return newestfirst ? grow - 1 : count - grow; }
    std::size_t dayat(std::int64_t pos) const;
};

// What the pass over one span of keys finds: the fits of the columns that need no other span
// (item, amounts, sub list name), on rows counted as if the span's entries were all of their days;
// and the span's entries of each day, for the date and balance columns, which follow the entries of
// every span before it. Its marks go straight into the pass's (passmarks).
struct widthpart {
    columnfits fits;
    std::vector<std::int64_t> perday; // the span's entries of each day
    // A change beyond 64 bits (its mark's step then 0), by the entry's order in the pass.
    std::vector<std::pair<std::uint32_t, moneysum>> wide;
    bool overlong = false; // a length beyond what a mark keeps: the pass hands back no marks
};

// What the job hands back: the fits of every column, for the fill it was made from.
struct widthresult {
    columnfits fits;
    std::uint64_t fill = 0;
    std::vector<std::vector<rowmark>> marks; // by listed day, each newest first; none when an entry has none
    std::vector<std::vector<std::uint32_t>> keys; // the marks' keys, when the job is keyed
};

// The marks of a pass, made before its spans are read and filled by all of them at once: each day's
// entries in the order the spans reach them, with each entry's order in the pass (its key in a keyed
// job, else its span, then its place in the span), by which the merge puts a day's marks newest
// first. A pass over a million
// entries so holds its marks once, not once in its spans and again in its result.
class passmarks {
  public:
    // Made day by day; a stop set meanwhile cuts it short (cut()), within a fraction of a
    // millisecond at any size.
    passmarks(const widthjob& job, int spans, const std::atomic<bool>* stop = nullptr);
    bool cut() const { return cut_; }
    // The order of the span's `seq`th entry (from 0), whose key is `key`; false when the span holds
    // more than an order tells apart, or (keyed) the key lies beyond the job's.
    bool orderof(int span, std::int64_t seq, std::int64_t key, std::uint32_t& out) const;
    // Puts an entry of listed day `day`; false when the day holds its listed entries already (the
    // book is not as listed). Spans may put theirs at once.
    bool put(std::size_t day, std::uint32_t order, const rowmark& m);

  private:
    friend bool mergeparts(const widthjob&, std::vector<widthpart>&, passmarks&&, widthresult&,
                           const std::atomic<bool>*, int);
    std::vector<std::vector<rowmark>> marks; // by listed day, as put
    std::vector<std::uint32_t> order;        // of each put mark, at the day's first position on
    std::vector<std::atomic<std::int64_t>> filled;
    std::vector<std::int64_t> firsts; // each day's first position
    int spanbits = 0;
    bool keyed = false;
    bool cut_ = false;
};

using keyspan = std::pair<std::int64_t, std::int64_t>; // first and last key
constexpr keyspan allkeys{INT64_MIN, INT64_MAX};

// The spans of keys of `parts` parts (in key order), empty when the keys cannot be read. Every key
// falls in one span.
std::vector<keyspan> splitkeys(db::connection& c, int parts);

// Passes over the listed entries whose keys lie in `keys` (the pass's `span`th span), their marks
// put into `marks`; false: they could not be read (the read failed or was stopped), or they are not
// those listed.
bool scanspan(db::connection& c, const widthjob& job, keyspan keys, int span, passmarks& marks,
              widthpart& out);

// Puts the parts (in key order) and the marks together into the fits and marks a single pass finds;
// false when they do not hold every listed entry exactly once, or when `stop` was set meanwhile
// (looked at day by day, so that a stop is heard within a fraction of a millisecond at any size).
// Reads nothing; the parts and marks are used up. The days are put together in runs of about as
// many entries each over `threads` threads (this one among them; at most one a day).
bool mergeparts(const widthjob& job, std::vector<widthpart>& parts, passmarks&& marks, widthresult& out,
                const std::atomic<bool>* stop = nullptr, int threads = 1);

// The fits of the number column of `count` rows: how many of each length and the first of each.
void numberfit(fitcolumn& f, std::int64_t count);

} // namespace gildfern::ledger
