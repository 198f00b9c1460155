/*
 * Checks that a listindex changed in place equals one built afresh from the book it then lists. An
 * in-memory book holds entries by key and derives the rows, balances, days and marks from them.
 * Each edit alters a copy of that book and returns the keys it wrote; changeof turns the two books
 * and the keys into a listindex::change, which apply takes, and expectfresh compares the outcome
 * with a fresh index. Other tests give changes that apply has to refuse, leaving the index stale,
 * and broken contents that check has to report.
 */
#include "ledger/listindex.h"
#include "ledger/mainoptions.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace gildfern;
using ledger::listindex;

namespace {

using writes = std::vector<std::int64_t>; // the keys a change wrote

// The entries of a book, held by key, and what an index of them is when built afresh.
struct book {
    // Each map key equals its row's idx. The balance of these stored rows is not filled in;
    // ordered() works it out on copies.
    std::map<std::int64_t, ledger::row> rows;
    // Sets the grid order only: ordered(), ofday() and days() give the newest first either way.
    bool newest = true;
    QString format = ledger::pointpattern;

    // Newest first: by day, then by key.
    std::vector<ledger::row> ordered() const {
        std::vector<ledger::row> v;
        for (const auto& [k, r] : rows)
            v.push_back(r);
        // The days are ISO texts, so comparing them as text gives date order. The key settles ties
        // within a day, which leaves one possible order.
        std::sort(v.begin(), v.end(), [](const ledger::row& a, const ledger::row& b) {
            return a.day != b.day ? a.day > b.day : a.idx > b.idx;
        });
        // The top row shows the balance of the whole book, and taking off each row's step gives
        // the balance of the next older row. With steps -2 (newest) and +5, the total is 3, so the
        // rows show 3 and then 3 - (-2) = 5.
        moneysum b = balance();
        for (ledger::row& r : v) {
            r.balance = b;
            b -= stepof(r);
        }
        return v;
    }
    // What the entry adds to the balance: income less expense, an unset amount counting as zero.
    static moneysum stepof(const ledger::row& r) {
        return moneysum(r.suip.value_or(money())) - r.jichul.value_or(money());
    }
    moneysum balance() const {
        moneysum b;
        for (const auto& [k, r] : rows)
            b += stepof(r);
        return b;
    }
    // The lengths are measured with grid row 0, so a mark does not depend on where its entry is
    // listed and stays valid when rows above it come or go. They are stored in 16 bits, which test
    // texts must not exceed.
    ledger::rowmark markof(const ledger::row& r) const {
        ledger::rowmark m;
        m.step = std::int64_t(stepof(r).raw());
        for (std::size_t k = 0; k < ledger::owntexts.size(); ++k)
            m.len[k] = std::uint16_t(ledger::celllength(r, 0, ledger::owntexts[k], format));
        return m;
    }
    // Filters the whole ordered list, so the rows keep the balances they have in the book. A day
    // without entries gives an empty list, which changeof relies on for new and emptied days.
    std::vector<ledger::row> ofday(const QString& day) const {
        std::vector<ledger::row> v;
        for (const ledger::row& r : ordered())
            if (r.day == day) v.push_back(r);
        return v;
    }
    // Relies on ordered() putting a day's rows next to each other: a new day starts whenever the
    // text differs from the last one. Its first is the number of rows above it, so days of 2 and 3
    // entries get 0 and 2, and its balance is that of its newest row.
    std::vector<ledger::listday> days() const {
        std::vector<ledger::listday> out;
        std::int64_t first = 0;
        for (const ledger::row& r : ordered()) {
            if (out.empty() || out.back().text != r.day) out.push_back({r.day, 0, first, r.balance, {}});
            ++out.back().n;
            out.back().step += stepof(r);
            ++first;
        }
        return out;
    }
    // The row at a grid row (from 1).
    ledger::row at(int g) const {
        const std::vector<ledger::row> v = ordered();
        return v[newest ? std::size_t(g - 1) : v.size() - std::size_t(g)];
    }
    // The rows are copied when this is called, so later edits of the book do not show in them. The
    // order and format are read through the book itself, which therefore has to outlive the
    // returned function.
    listindex::textat texts() const {
        return [v = ordered(), this](int g, ledger::gridcol col) -> std::optional<QString> {
            if (g < 1 || g > int(v.size())) return std::nullopt;
            // Oldest first, the grid runs against the stored order: of 5 rows, grid row 1 is v[4]
            // and grid row 5 is v[0].
            return ledger::celltext(v[newest ? std::size_t(g - 1) : v.size() - std::size_t(g)], g, col,
                                    format);
        };
    }
    // The index as a fill and its pass make it: every column fitted over the rows in grid order.
    // keysas: changes the keys before the index takes them.
    listindex fresh(bool keyed,
                    const std::function<void(std::vector<std::vector<std::uint32_t>>&)>& keysas = {}) const {
        const std::vector<ledger::row> v = ordered();
        listindex ix(days(), newest, format);
        ledger::columnfits fits;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const int g = int(i) + 1;
            const ledger::row& r = v[newest ? i : v.size() - 1 - i];
            // The row number column is left out here, as numberfit below makes it from the count
            // of rows alone.
            for (int col = ledger::coldate; col < ledger::gridcols; ++col)
                fits[std::size_t(col)].offer(ledger::celllength(r, g, col, format), g,
                                             [&] { return ledger::celltext(r, g, col, format); });
        }
        for (ledger::fitcolumn& f : fits)
            f.sort();
        ledger::numberfit(fits[ledger::colnumber], std::int64_t(v.size()));
        std::vector<std::vector<ledger::rowmark>> marks;
        std::vector<std::vector<std::uint32_t>> keys;
        // The marks and keys are lists parallel to ix.days(), newest entry first within each day;
        // take pairs them with the days by position.
        for (const ledger::listday& d : ix.days()) {
            marks.emplace_back();
            keys.emplace_back();
            for (const ledger::row& r : ofday(d.text)) {
                marks.back().push_back(markof(r));
                keys.back().push_back(std::uint32_t(r.idx));
            }
        }
        if (keysas) keysas(keys);
        // An empty key list makes the index an unkeyed one.
        ix.take(std::move(fits), std::move(marks), keyed ? std::move(keys) : decltype(keys){});
        return ix;
    }
};

// Zero stands for no amount, so a 0 given to entry() leaves that side unset instead of storing a
// zero.
std::optional<money> amount(std::int64_t v) {
    return v ? std::optional<money>(money::fromraw(v)) : std::nullopt;
}

ledger::row entry(std::int64_t key, const QString& day, const QString& item, std::int64_t in,
                  std::int64_t out, const QString& sub = {}) {
    ledger::row r;
    r.idx = key;
    r.day = day;
    r.item = item;
    r.suip = amount(in);
    r.jichul = amount(out);
    r.codename = sub;
    return r;
}

// The day is padded to two digits, as in dayof(6) = "2020-03-06"; without that, text order would
// not be date order.
QString dayof(int d) {
    return QStringLiteral("2020-03-%1").arg(d, 2, 10, QLatin1Char('0'));
}

// 14 days (03-02 .. 03-28, every other day) of 1 to 70 entries: item lengths of a few kinds, so
// that some lengths hold more entries than a column keeps first texts of and some only a few.
book sample(bool newest) {
    book b;
    b.newest = newest;
    // Keys count up along with the days, so the highest key is the newest entry of the newest day.
    // The edits name keys up to 100, so the sample has to hold at least that many entries.
    std::int64_t key = 0;
    unsigned seed = 7;
    // Steps the seed, then returns a number from 0 to 999. The fixed seed and the unsigned
    // wrap-around give the same entries on each call, so samples differ in grid order only.
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 1000; };
    for (int d = 1; d <= 14; ++d) {
        // Day 6 (d = 3) gets exactly one entry and day 18 (d = 9) gets 70; edits below depend on
        // both. The other days get 2 to 41.
        const int n = d == 3 ? 1 : d == 9 ? 70 : int(next() % 40) + 2;
        for (int j = 0; j < n; ++j) {
            const unsigned r = next();
            // Seven in ten values of r give length 4, two give 6 and one gives 9 to 11. No sample
            // item has length 7, which an edit uses as a new length.
            const int len = r % 10 < 7 ? 4 : r % 10 < 9 ? 6 : 9 + int(r % 3);
            const std::int64_t v = std::int64_t(next() % 900 + 1) * 10000;
            const QString subs[] = {QString(), QStringLiteral("Food"), QStringLiteral("Household")};
            ++key;
            b.rows[key] = entry(key, dayof(2 * d), QString(len, QLatin1Char('a' + char(r % 26))),
                                r % 2 ? v : 0, r % 2 ? 0 : v, subs[r % 3]);
        }
    }
    return b;
}

// How a change is told to the index, as the list reads it from the book.
enum class told {
    days,      // every written day read whole, with its rows
    daysmarks, // every written day read whole, its marks only: texts asked for
    added,     // the entries added above each day's listed ones (a write that only added)
    bykeys,    // the entries of the keys written, the day's others staying (keyed)
};

// The change from `was` to `now` that wrote `keys`, told as `how`.
listindex::change changeof(const book& was, const book& now, const writes& keys, told how) {
    // A key's day is looked up in both books: a moved entry touches the day it left and the day it
    // entered, a deleted one only its old day and an added one only its new day. The set holds
    // each day once, as a change may not tell a day twice.
    std::set<QString> touched;
    for (const std::int64_t k : keys)
        for (const book* b : {&was, &now})
            if (const auto r = b->rows.find(k); r != b->rows.end()) touched.insert(r->second.day);
    listindex::change c;
    c.balance = now.balance();
    for (const QString& t : touched) {
        listindex::writtenday w;
        w.text = t;
        // A day that the new book no longer lists finds no match and keeps its default step, with
        // no marks or rows.
        for (const ledger::listday& d : now.days())
            if (d.text == t) w.step = d.step;
        const std::vector<ledger::row> had = was.ofday(t);
        for (const ledger::row& r : now.ofday(t)) {
            const bool wrote = std::find(keys.begin(), keys.end(), r.idx) != keys.end();
            if ((how == told::added || how == told::bykeys) && !wrote) continue;
            w.marks.push_back(now.markof(r));
            w.keys.push_back(r.idx);
            if (how != told::daysmarks) w.rows.push_back(r);
        }
        // Tells how many entries the day listed before, so the index can compare that with its own
        // count. A new day leaves the default.
        if (how == told::added && !had.empty()) w.below = std::int64_t(had.size());
        // Counts the old entries of the day that were not written. If one of 5 entries is deleted,
        // stays is 4 and no marks are given; if one is edited, stays is 4 with one mark.
        if (how == told::bykeys)
            for (const ledger::row& r : had)
                w.stays += std::find(keys.begin(), keys.end(), r.idx) == keys.end() ? 1 : 0;
        c.days.push_back(std::move(w));
    }
    if (how == told::bykeys) c.written = listindex::keyset(keys);
    return c;
}

// The changed index is sound and is the index built afresh from the book it now lists.
void expectfresh(const listindex& ix, const book& now, bool keyed) {
    EXPECT_EQ(ix.check(now.texts()), QString());
    const listindex want = now.fresh(keyed);
    // The reference has to be sound itself, or agreeing with it would prove nothing.
    ASSERT_EQ(want.check(now.texts()), QString());
    EXPECT_EQ(ix.state(), listindex::marking::marked);
    EXPECT_EQ(ix.keyed(), keyed);
    // The sizes are asserted before the loops, which index both sides by the reference's counts.
    ASSERT_EQ(ix.days().size(), want.days().size());
    EXPECT_EQ(ix.count(), want.count());
    for (std::size_t d = 0; d < want.days().size(); ++d) {
        const ledger::listday &a = ix.days()[d], &b = want.days()[d];
        EXPECT_TRUE(a.text == b.text && a.n == b.n && a.first == b.first && a.top == b.top &&
                    a.step == b.step)
            << "day " << d;
        ASSERT_EQ(ix.marksof(d).size(), want.marksof(d).size()) << "day " << d;
        for (std::size_t j = 0; j < want.marksof(d).size(); ++j)
            EXPECT_TRUE(ix.marksof(d)[j].step == want.marksof(d)[j].step &&
                        ix.marksof(d)[j].len == want.marksof(d)[j].len)
                << "day " << d << " entry " << j;
        if (keyed) {
            EXPECT_EQ(ix.keysof(d), want.keysof(d)) << "day " << d;
        }
    }
    // Compares the texts each column is fitted to, with their grid rows. A text kept for the wrong
    // row fails even if the column would come out equally wide.
    for (int col = 0; col < ledger::gridcols; ++col) {
        std::vector<cellsource::sampled> a, b;
        ix.longest(col, a);
        want.longest(col, b);
        ASSERT_EQ(a.size(), b.size()) << "column " << col;
        for (std::size_t i = 0; i < b.size(); ++i)
            EXPECT_TRUE(a[i].row == b[i].row && a[i].text == b[i].text) << "column " << col << " text " << i;
    }
}

// A change of the book: what it does, and the keys it wrote.
struct edit {
    const char* name;
    // Changes the book given and returns the keys written, those of deleted entries included.
    std::function<writes(book&)> make;
    std::vector<told> ways; // how it may be told
};

// The map is sorted by key, so its last element has the highest one. The book must not be empty.
std::int64_t topkey(const book& b) {
    return b.rows.rbegin()->first;
}

const std::vector<edit>& edits() {
    // Two entries are picked by position elsewhere: the first as a follow-up change told as added,
    // and number 4 (the first entries of a length) for the changes that fail. Put new edits at the
    // end, or adjust those uses.
    static const std::vector<edit> all = {
        {"an entry added on the newest day",
         [](book& b) {
             const std::int64_t k = topkey(b) + 1;
             // At 22 characters this is longer than any sample item (11 at most), so the item
             // column has to take a new longest text.
             b.rows[k] = entry(k, dayof(28), QStringLiteral("a longer item than any"), 12340000, 0);
             return writes{k};
         },
         {told::days, told::daysmarks, told::added, told::bykeys}},
        {"an entry added on a new newest day",
         [](book& b) {
             const std::int64_t k = topkey(b) + 1;
             // Day 30 lies after the sample's last day, 28, so a day is put on top and the first
             // of each other day grows by one.
             b.rows[k] = entry(k, dayof(30), QStringLiteral("bbbb"), 0, 50000);
             return writes{k};
         },
         {told::days, told::added, told::bykeys}},
        {"entries added in the middle and on a new oldest day",
         [](book& b) {
             // The new keys are above all those in the book, so each entry goes on top of what its
             // day already lists. That is what lets this edit be told as added; an edit of
             // existing keys cannot be.
             const std::int64_t k = topkey(b);
             b.rows[k + 1] = entry(k + 1, dayof(18), QStringLiteral("cccc"), 10000, 0);
             b.rows[k + 2] =
                 entry(k + 2, dayof(18), QStringLiteral("cccccc"), 0, 990000, QStringLiteral("Food"));
             b.rows[k + 3] = entry(k + 3, dayof(1), QStringLiteral("dd"), 70000, 0);
             b.rows[k + 4] = entry(k + 4, dayof(11), QStringLiteral("a new day between"), 70000, 0);
             return writes{k + 1, k + 2, k + 3, k + 4};
         },
         {told::days, told::daysmarks, told::added, told::bykeys}},
        {"an entry edited in place",
         [](book& b) {
             ledger::row& r = b.rows.at(40);
             r.item = QStringLiteral("an item made longer");
             r.codename = QStringLiteral("Household");
             return writes{40};
         },
         {told::days, told::daysmarks, told::bykeys}},
        {"the first entries of a length edited to another",
         [](book& b) {
             // Length 4 loses entries and length 7 appears. Listed oldest first, keys 1 to 60 are
             // grid rows 1 to 60, so the column loses the very texts it met first and needs later
             // ones in their place.
             writes w;
             for (std::int64_t k = 1; k <= 60; ++k)
                 if (b.rows.at(k).item.size() == 4) {
                     b.rows.at(k).item = QStringLiteral("seven!!");
                     w.push_back(k);
                 }
             return w;
         },
         {told::days, told::daysmarks, told::bykeys}},
        {"an entry moved to another listed day and one to a new day",
         [](book& b) {
             // The sample has entries on even days only, so day 6 is listed already while day 13
             // has to be inserted between 12 and 14.
             b.rows.at(50).day = dayof(6);
             b.rows.at(51).day = dayof(13);
             return writes{50, 51};
         },
         {told::days, told::bykeys}},
        {"an entry deleted",
         [](book& b) {
             b.rows.erase(60);
             return writes{60};
         },
         {told::days, told::daysmarks, told::bykeys}},
        {"a whole day deleted",
         [](book& b) {
             writes w;
             // The key is noted before the erase, which invalidates the iterator; the loop goes on
             // from the one that erase returns.
             for (auto r = b.rows.begin(); r != b.rows.end();)
                 if (r->second.day == dayof(18)) {
                     w.push_back(r->first);
                     r = b.rows.erase(r);
                 } else {
                     ++r;
                 }
             return w;
         },
         {told::days, told::bykeys}},
        {"the day of one entry deleted",
         [](book& b) {
             // The keys are collected first, since erasing inside the range loop would invalidate
             // the iterator it stands on.
             writes w;
             for (const auto& [k, r] : b.rows)
                 if (r.day == dayof(6)) w.push_back(k);
             for (const std::int64_t k : w)
                 b.rows.erase(k);
             return w;
         },
         {told::days}},
        {"a key written again with another day, text and amount (REPLACE)",
         [](book& b) {
             // The whole row is replaced under the same key, so the entry leaves its old day and
             // joins day 4 in one write.
             b.rows.at(100) =
                 entry(100, dayof(4), QStringLiteral("replaced"), 0, 3330000, QStringLiteral("Food"));
             return writes{100};
         },
         {told::days, told::bykeys}},
        {"an entry of every day edited (bulk)",
         [](book& b) {
             writes w;
             // insert reports true only for a day not seen before, so the lowest key of each day
             // is edited. Its income becomes k whole units and its expense is dropped, which
             // shifts balances throughout the list.
             std::set<QString> seen;
             for (auto& [k, r] : b.rows)
                 if (seen.insert(r.day).second) {
                     r.item += QStringLiteral("xy");
                     r.suip = amount(k * 10000);
                     r.jichul = std::nullopt;
                     w.push_back(k);
                 }
             return w;
         },
         {told::days, told::daysmarks, told::bykeys}},
    };
    return all;
}

const char* nameof(told t) {
    switch (t) {
    case told::days:
        return "days";
    case told::daysmarks:
        return "days without rows";
    case told::added:
        return "added";
    case told::bykeys:
        return "by keys";
    }
    return "";
}

} // namespace

TEST(listindex, eachchangeisthefreshindexofthebookitlists) {
    for (const bool newest : {true, false})
        for (const bool keyed : {true, false})
            for (const edit& e : edits())
                for (const told how : e.ways) {
                    // A change by keys leaves out the entries that stay, so the index has to know
                    // which of its entries the written keys are.
                    if (how == told::bykeys && !keyed) continue;
                    SCOPED_TRACE(std::string(e.name) + ", " + nameof(how) +
                                 (newest ? ", newest first" : ", oldest first") + (keyed ? ", keyed" : ""));
                    // The index is built anew for each case, because apply changes it in place.
                    const book was = sample(newest);
                    listindex ix = was.fresh(keyed);
                    ASSERT_EQ(ix.check(was.texts()), QString());
                    book now = was;
                    const writes w = e.make(now);
                    // The texts come from the book after the change, as the index asks for them by
                    // the grid rows of the new list.
                    ASSERT_TRUE(ix.apply(changeof(was, now, w, how), now.texts()));
                    expectfresh(ix, now, keyed);
                    // And the next change on it: an entry added on the newest day.
                    book then = now;
                    // A second change on the same index shows that the first left it fit for
                    // further use, not merely equal to a fresh one.
                    const writes more = edits().front().make(then);
                    ASSERT_TRUE(ix.apply(changeof(now, then, more, told::added), then.texts()));
                    expectfresh(ix, then, keyed);
                }
}

TEST(listindex, achangeofadaysspreadrefitsthebalancecolumn) {
    // Two entries of a day that cancel out: the day's step and every other balance stay, but the
    // balance between them grows, and with it the balance column.
    for (const bool newest : {true, false}) {
        SCOPED_TRACE(newest ? "newest first" : "oldest first");
        const book was = sample(newest);
        listindex ix = was.fresh(true);
        book now = was;
        const std::int64_t k = topkey(now);
        // The lower key is the older entry, so the expense comes first. From a balance of 1,000,
        // its row shows 1,000 - 9,999,999 = -9,998,999, and the income after it brings the next
        // row back to 1,000.
        now.rows[k + 1] = entry(k + 1, dayof(14), QStringLiteral("out"), 0, 99999990000);
        now.rows[k + 2] = entry(k + 2, dayof(14), QStringLiteral("in"), 99999990000, 0);
        std::vector<cellsource::sampled> before, after;
        ix.longest(ledger::colbalance, before);
        ASSERT_TRUE(ix.apply(changeof(was, now, {k + 1, k + 2}, told::bykeys), now.texts()));
        ix.longest(ledger::colbalance, after);
        const auto longest = [](const std::vector<cellsource::sampled>& v) {
            qsizetype n = 0;
            for (const cellsource::sampled& x : v)
                n = std::max(n, x.text.size());
            return n;
        };
        // Makes sure the case does widen the column; otherwise expectfresh could pass without any
        // refit having been needed.
        EXPECT_GT(longest(after), longest(before));
        expectfresh(ix, now, true);
    }
}

TEST(listindex, achangethatcannotbemadeleavesittobemadeanew) {
    const book was = sample(true);
    book now = was;
    const writes w = edits()[4].make(now); // the first texts of a length: their texts are asked for
    // Answers each request as unreadable. A change told by marks alone carries lengths but no
    // texts, so apply has to ask and cannot finish.
    const listindex::textat none = [](int, ledger::gridcol) { return std::optional<QString>(); };
    struct failing {
        const char* name;
        std::function<listindex::change()> change;
        listindex::textat text;
    };
    const std::vector<failing> cases = {
        {"a text that cannot be read", [&] { return changeof(was, now, w, told::daysmarks); }, none},
        {"a day added to that is not as listed",
         [&] {
             // The change now claims one entry more on its first day than the index lists there.
             listindex::change c = changeof(was, now, w, told::added);
             c.days.front().below += 1;
             return c;
         },
         now.texts()},
        {"a day told twice",
         [&] {
             listindex::change c = changeof(was, now, w, told::days);
             c.days.push_back(c.days.front());
             return c;
         },
         now.texts()},
        {"a day whose entries that stay are not as the index keeps them",
         [&] {
             // Day 18 lists 70 entries and the new key is none of them, so stays is 70; raised to
             // 71, it no longer agrees with the index.
             book more = was;
             const std::int64_t k = topkey(more);
             more.rows[k + 1] = entry(k + 1, dayof(18), QStringLiteral("new"), 5, 0);
             listindex::change c = changeof(was, more, {k + 1}, told::bykeys);
             for (listindex::writtenday& d : c.days)
                 if (d.stays > 0) ++d.stays;
             return c;
         },
         now.texts()},
    };
    for (const failing& f : cases) {
        SCOPED_TRACE(f.name);
        // Each case needs its own index, since a refused change leaves it stale. The last change
        // below is well formed, so it is refused because of that state and not for its content.
        listindex ix = was.fresh(true);
        EXPECT_FALSE(ix.apply(f.change(), f.text));
        EXPECT_EQ(ix.state(), listindex::marking::stale);
        // Not marked, it takes no change.
        EXPECT_FALSE(ix.apply(changeof(was, now, w, told::days), now.texts()));
    }
}

TEST(listindex, checkfindsabrokenindex) {
    const book b = sample(true);
    const listindex ix = b.fresh(true);
    ASSERT_EQ(ix.check(b.texts()), QString());
    // Texts the fits hold that are not the rows'.
    book other = b;
    // This entry is grid row 1, so its text is the first of its length in the column. The new text
    // has the same length, so lengths and marks still agree and only comparing the texts
    // themselves can show the difference.
    ledger::row& newest = other.rows.at(topkey(other));
    newest.item = QString(newest.item.size(), QLatin1Char('Z'));
    EXPECT_NE(ix.check(other.texts()), QString());
    // One entry's key in two days: each day's keys still newest first, the newest key of a day in
    // place of the oldest of the day above it.
    const listindex twice = b.fresh(true, [](std::vector<std::vector<std::uint32_t>>& keys) {
        // Days run newest first, so keys[d + 1] is the next older day. Keys 9, 8, 7 above 6, 5
        // become 9, 8, 6 above 6, 5: each day still descends, but 6 is in both. The condition
        // makes sure that the key put in is lower than the one it replaces.
        for (std::size_t d = 0; d + 1 < keys.size(); ++d)
            if (keys[d].size() > 1 && keys[d].back() > keys[d + 1].front()) {
                keys[d].back() = keys[d + 1].front();
                return;
            }
        // FAIL returns from this lambda only; fresh then goes on with the keys unchanged.
        FAIL() << "no day to put a key of the next into";
    });
    // take accepts the doubled key and the index counts as keyed, so finding it is left to check.
    ASSERT_TRUE(twice.keyed());
    EXPECT_EQ(twice.check(b.texts()), QStringLiteral("a key in two days"));
}
