#include "ledger/mainoptions.h"
#include "ledger/rawrows.h"
#include "ledger/widthjob.h"

#include <atomic>
#include <gtest/gtest.h>

using namespace gildfern;

namespace {

// An entry as a span reads it, in key order.
struct entry {
    std::size_t day; // index into the job's days, newest first
    const char* item;
    std::int64_t income, expense; // whole units; 0: none
};

// The job of three days and six entries:
//   key 1: 2000-01-01 +100 "a"      key 4: 2000-01-02 -20 "dddd"
//   key 2: 2000-01-02  -5 "bb"      key 5: 2000-01-02  +1 "e"
//   key 3: 2000-01-03  +7 "ccc"     key 6: 2000-01-03  -3 "ff"
const std::vector<entry> book = {{2, "a", 100, 0},   {1, "bb", 0, 5}, {0, "ccc", 7, 0},
                                 {1, "dddd", 0, 20}, {1, "e", 1, 0},  {0, "ff", 0, 3}};

std::optional<money> amount(std::int64_t v) {
    return v ? std::optional<money>(money::fromwhole(v)) : std::nullopt;
}

ledger::widthjob makejob(bool newestfirst) {
    ledger::widthjob j;
    const auto day = [](const char* text, std::int64_t n, std::int64_t first, std::int64_t top,
                        std::int64_t step) {
        return ledger::listday{QString::fromLatin1(text), n, first, moneysum(money::fromwhole(top)),
                               moneysum(money::fromwhole(step))};
    };
    j.days = {day("2000-01-03", 2, 0, 80, 4), day("2000-01-02", 3, 2, 76, -24),
              day("2000-01-01", 1, 5, 100, 100)};
    j.moneyformat = ledger::pointpattern;
    j.newestfirst = newestfirst;
    j.count = 6;
    return j;
}

// What the `index`th span's read hands the merge: its entries counted as if they were all of their
// days, their marks put into the pass's.
ledger::widthpart partof(const ledger::widthjob& j, const std::vector<entry>& span, int index,
                         ledger::passmarks& marks) {
    ledger::widthpart p;
    p.perday.assign(j.days.size(), 0);
    std::int64_t seq = 0;
    const ledger::amountpattern pattern{money::decimalsof(j.moneyformat), true};
    for (const entry& e : span) {
        const ledger::listday& d = j.days[e.day];
        const std::int64_t k = ++p.perday[e.day];
        const int grow = j.gridrow(d.first + (d.n - k));
        const QString item = QString::fromLatin1(e.item);
        p.fits[ledger::colitem].offer(int(item.size()), grow, [&] { return item; });
        const std::optional<money> in = amount(e.income), out = amount(e.expense);
        p.fits[ledger::colincome].offer(in ? ledger::amountlength(*in, pattern) : 0, grow,
                                        [&] { return in->format(j.moneyformat); });
        p.fits[ledger::colexpense].offer(out ? ledger::amountlength(*out, pattern) : 0, grow,
                                         [&] { return out->format(j.moneyformat); });
        p.fits[ledger::colsub].offer(0, grow, [] { return QString(); });
        std::uint32_t order = 0;
        EXPECT_TRUE(marks.orderof(index, seq++, 0, order));
        const moneysum change = moneysum(in.value_or(money())) - out.value_or(money());
        if (!marks.put(e.day, order, {std::int64_t(change.raw()), {}}))
            p.perday.clear(); // the merge refuses it
    }
    return p;
}

// The fits the grid would find asking every row of the list as it shows it.
ledger::columnfits shownfits(bool newestfirst) {
    // Display order newest first: keys 6, 3, 5, 4, 2, 1 with their balances after each.
    const struct {
        std::size_t key;
        std::int64_t balance;
    } shown[] = {{6, 80}, {3, 83}, {5, 76}, {4, 75}, {2, 95}, {1, 100}};
    const char* days[] = {"2000-01-03", "2000-01-02", "2000-01-01"};
    ledger::columnfits fits;
    for (int i = 0; i < 6; ++i) {
        const auto& s = shown[newestfirst ? i : 5 - i];
        const entry& e = book[s.key - 1];
        ledger::row r;
        r.idx = std::int64_t(s.key);
        r.day = QString::fromLatin1(days[e.day]);
        r.item = QString::fromLatin1(e.item);
        r.suip = amount(e.income);
        r.jichul = amount(e.expense);
        r.balance = money::fromwhole(s.balance);
        for (int c = ledger::coldate; c < ledger::gridcols; ++c)
            fits[std::size_t(c)].offer(ledger::celllength(r, i + 1, c, ledger::pointpattern), i + 1,
                                       [&] { return ledger::celltext(r, i + 1, c, ledger::pointpattern); });
    }
    for (ledger::fitcolumn& f : fits)
        f.sort();
    ledger::numberfit(fits[ledger::colnumber], 6);
    return fits;
}

QStringList describe(const ledger::columnfits& fits) {
    QStringList out;
    for (std::size_t c = 0; c < fits.size(); ++c) {
        QString line = QString::number(c) + u':';
        for (std::size_t len = 0; len < fits[c].count.size(); ++len) {
            if (fits[c].count[len] == 0) continue;
            line += QStringLiteral(" %1x%2").arg(fits[c].count[len]).arg(len);
            if (len < fits[c].firsts.size())
                for (const cellsource::sampled& x : fits[c].firsts[len])
                    line += QStringLiteral(" %1=%2").arg(x.row).arg(x.text);
        }
        out << line;
    }
    return out;
}

} // namespace

// However the keys are split into spans (one span, spans of every size, an empty span), the merge
// finds the fits the grid finds asking every row: the dates and balances follow each entry's rank
// in its day over all spans, the other columns' rows move down by the day's entries in the spans
// before. Parts that do not hold every listed entry once are refused.
TEST(widthjob, mergeofhandmadeparts) {
    const std::vector<std::vector<std::size_t>> splits = {
        {6}, {3, 6}, {1, 5, 6}, {2, 2, 6}, {1, 2, 3, 4, 5, 6}, {0, 6}};
    for (const bool newestfirst : {true, false}) {
        const ledger::widthjob j = makejob(newestfirst);
        const QStringList want = describe(shownfits(newestfirst));
        for (const std::vector<std::size_t>& ends : splits)
            for (const int threads : {1, 2, 3}) {
                std::string name = newestfirst ? "newest first, spans ending" : "oldest first, spans ending";
                for (const std::size_t e : ends)
                    name += " " + std::to_string(e);
                name += ", merged on " + std::to_string(threads) + " thread(s)";
                SCOPED_TRACE(name);
                std::vector<ledger::widthpart> parts;
                ledger::passmarks marks(j, int(ends.size()));
                std::size_t begin = 0;
                for (const std::size_t end : ends) {
                    parts.push_back(partof(j,
                                           std::vector<entry>(book.begin() + std::ptrdiff_t(begin),
                                                              book.begin() + std::ptrdiff_t(end)),
                                           int(parts.size()), marks));
                    begin = end;
                }
                ledger::widthresult got;
                ASSERT_TRUE(ledger::mergeparts(j, parts, std::move(marks), got, nullptr, threads));
                EXPECT_EQ(describe(got.fits), want);
                // Each day's marks newest first (keys 6, 3 | 5, 4, 2 | 1), whatever span each was in.
                const std::vector<std::vector<std::int64_t>> steps = {{-3, 7}, {1, -20, -5}, {100}};
                ASSERT_EQ(got.marks.size(), steps.size());
                for (std::size_t d = 0; d < steps.size(); ++d) {
                    ASSERT_EQ(got.marks[d].size(), steps[d].size());
                    for (std::size_t i = 0; i < steps[d].size(); ++i)
                        EXPECT_EQ(got.marks[d][i].step, money::fromwhole(steps[d][i]).raw()) << d << " " << i;
                }
            }
    }
    const ledger::widthjob j = makejob(true);
    const struct {
        const char* name;
        std::vector<entry> entries;
    } wrong[] = {
        {"an entry missing", {book.begin(), book.end() - 1}},
        {"an entry more on a day",
         [] {
             auto v = book;
             v.push_back({2, "late", 1, 0});
             return v;
         }()},
        {"an entry moved to another day",
         [] {
             auto v = book;
             v[0].day = 1;
             return v;
         }()},
    };
    for (const auto& w : wrong)
        for (const int threads : {1, 3}) {
            SCOPED_TRACE(std::string(w.name) + ", merged on " + std::to_string(threads) + " thread(s)");
            ledger::passmarks marks(j, 1);
            std::vector<ledger::widthpart> parts{partof(j, w.entries, 0, marks)};
            ledger::widthresult got;
            EXPECT_FALSE(ledger::mergeparts(j, parts, std::move(marks), got, nullptr, threads));
        }
    ledger::passmarks marks(j, 1);
    std::vector<ledger::widthpart> parts{partof(j, book, 0, marks)};
    parts.front().perday.pop_back(); // of another list's days
    ledger::widthresult got;
    EXPECT_FALSE(ledger::mergeparts(j, parts, std::move(marks), got));

    // A stopped pass is not put together: nothing comes back; unstopped, the same parts merge.
    // Marks made under a stop are cut short and take no entry.
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopped" : "not stopped");
        const std::atomic<bool> stop{stopped};
        ledger::passmarks cut(j, 1, &stop);
        EXPECT_EQ(cut.cut(), stopped);
        EXPECT_EQ(cut.put(0, 0, {}), !stopped);
        ledger::passmarks m(j, 1);
        std::vector<ledger::widthpart> p{partof(j, book, 0, m)};
        ledger::widthresult r;
        EXPECT_EQ(ledger::mergeparts(j, p, std::move(m), r, &stop), !stopped);
        EXPECT_EQ(r.marks.empty(), stopped);
    }
}

// A stored day text is found by its date when it is written as a valid one (each date one text),
// else by the text itself; a text of no listed day is found nowhere.
TEST(widthjob, daysfoundbytheirtexts) {
    const std::vector<QString> days = {
        QStringLiteral("2024-03-01"), QStringLiteral("2024-02-29"), QStringLiteral("2000-02-29"),
        QStringLiteral("1900-02-28"), QStringLiteral("0001-01-01"), QStringLiteral("9999-12-31"),
        QStringLiteral("1999-02-29"), QStringLiteral("0000-01-01"), QStringLiteral("someday")};
    const ledger::dayfinder finder(days);
    const struct {
        const char* text;
        std::int64_t want;
    } cases[] = {{"2024-03-01", 0},
                 {"2024-02-29", 1},
                 {"2000-02-29", 2},
                 {"1900-02-28", 3},
                 {"0001-01-01", 4},
                 {"9999-12-31", 5},
                 // Not dates (no such day, no year 0): found by their text alone.
                 {"1999-02-29", 6},
                 {"0000-01-01", 7},
                 {"someday", 8},
                 // Valid dates of no listed day, and texts that are not listed.
                 {"2024-03-02", -1},
                 {"1900-02-29", -1},
                 {"2023-02-29", -1},
                 {"2024-13-01", -1},
                 {"2024-00-10", -1},
                 {"2024-04-31", -1},
                 {"2024-1-01", -1},
                 {"2024/03/01", -1},
                 {"", -1}};
    for (const auto& c : cases) {
        const QByteArray t(c.text);
        EXPECT_EQ(finder.find(reinterpret_cast<const unsigned char*>(t.constData()), int(t.size())), c.want)
            << c.text;
    }
}
