// The list's index changed in place, without a book: an index of 100,000 and 1,000,000 entries
// (about 91 a day, keyed) built in memory, and the median time of one change of each kind on the
// calling thread: an entry added on the newest day, an entry edited in a day in the middle, a day
// added in the middle, and 10,000 entries edited in as many days (made by their keys; the change's
// apply alone). The texts a
// fit asks for are made, not read, so the lines show the index's own cost.
#include "ledger/listindex.h"
#include "common/timing.h"

#include <cstdio>
#include <cstring>

using namespace gildfern;
using ledger::listindex;
using ledger::rowmark;

namespace {

constexpr std::int64_t perday = 91;

QString dayname(std::int64_t d) {
    // Day texts that sort newest first by number: 2000-01-01 and on, one a number.
    return QStringLiteral("2%1").arg(d, 9, 10, QLatin1Char('0'));
}

rowmark markof(std::int64_t key, int salt) {
    rowmark m;
    m.step = (key % 7 - 3) * 100 + salt;
    m.len = {std::uint16_t(5 + (key + salt) % 30), std::uint16_t(key % 2 ? 0 : 6),
             std::uint16_t(key % 2 ? 6 : 0), std::uint16_t(3 + key % 5)};
    return m;
}

struct built {
    listindex index;
    std::int64_t days = 0;
};

// Days numbered newest first; a day's entries keyed newest first.
built build(std::int64_t items) {
    built b;
    b.days = items / perday;
    std::vector<ledger::listday> days;
    std::vector<std::vector<rowmark>> marks;
    std::vector<std::vector<std::uint32_t>> keys;
    std::int64_t first = 0;
    moneysum top;
    for (std::int64_t d = 0; d < b.days; ++d) {
        ledger::listday day;
        day.text = dayname(b.days - d);
        day.n = perday;
        day.first = first;
        day.top = top;
        std::vector<rowmark>& m = marks.emplace_back();
        std::vector<std::uint32_t>& k = keys.emplace_back();
        for (std::int64_t j = 0; j < perday; ++j) {
            const std::int64_t key = (b.days - d) * 1000 + (perday - j);
            m.push_back(markof(key, 0));
            k.push_back(std::uint32_t(key));
            day.step += moneysum(money::fromraw(m.back().step));
        }
        top -= day.step;
        first += perday;
        days.push_back(std::move(day));
    }
    // The fits as a pass finds them (the texts made of the lengths).
    ledger::columnfits fits;
    int g = 0;
    for (std::size_t d = 0; d < days.size(); ++d)
        for (const rowmark& m : marks[d]) {
            ++g;
            fits[ledger::coldate].offer(int(days[d].text.size()), g, [&] { return days[d].text; });
            for (std::size_t k = 0; k < ledger::owntexts.size(); ++k)
                fits[ledger::owntexts[k]].offer(m.len[k], g,
                                                [&] { return QString(m.len[k], QLatin1Char('x')); });
        }
    for (ledger::fitcolumn& f : fits)
        f.sort();
    ledger::numberfit(fits[ledger::colnumber], first);
    b.index = listindex(std::move(days), true, QStringLiteral("#,##0"));
    b.index.take(std::move(fits), std::move(marks), std::move(keys));
    return b;
}

moneysum stepof(const std::vector<rowmark>& m) {
    moneysum s;
    for (const rowmark& x : m)
        s += moneysum(money::fromraw(x.step));
    return s;
}

void run(std::int64_t items) {
    built b = build(items);
    listindex& ix = b.index;
    const listindex::textat text = [](int, ledger::gridcol) {
        return std::optional<QString>(QStringLiteral("x"));
    };
    int salt = 1;
    char line[128];

    // An entry added on the newest day: the day's other entries stay below it.
    std::int64_t newest = b.days * 1000 + perday;
    const double append = bench::medianms(
        [&] {
            listindex::writtenday w;
            w.text = ix.days().front().text;
            w.marks.push_back(markof(++newest, salt));
            w.keys.push_back(newest);
            w.below = ix.days().front().n;
            w.step = ix.days().front().step + moneysum(money::fromraw(w.marks.back().step));
            listindex::change c;
            c.balance = ix.days().front().top + moneysum(money::fromraw(w.marks.back().step));
            c.days.push_back(std::move(w));
            if (!ix.apply(std::move(c), text)) std::printf("append failed\n");
        },
        51);
    std::snprintf(line, sizeof line, "%lld items: an entry added on the newest day", (long long)items);
    bench::report(line, append, 0);

    // An entry of a day in the middle edited: the day written over.
    const double edit = bench::medianms(
        [&] {
            const std::size_t d = ix.days().size() / 2;
            listindex::writtenday w;
            w.text = ix.days()[d].text;
            w.marks = ix.marksof(d);
            w.keys.assign(ix.keysof(d).begin(), ix.keysof(d).end());
            w.marks[3] = markof(w.keys[3], ++salt);
            w.step = stepof(w.marks);
            listindex::change c;
            c.balance = ix.days().front().top + (w.step - ix.days()[d].step);
            c.days.push_back(std::move(w));
            if (!ix.apply(std::move(c), text)) std::printf("edit failed\n");
        },
        51);
    std::snprintf(line, sizeof line, "%lld items: an entry edited in the middle", (long long)items);
    bench::report(line, edit, 0);

    // A day added in the middle (between two listed ones: its text sorts between theirs).
    std::int64_t added = 0;
    const double insert = bench::medianms(
        [&] {
            const std::size_t d = ix.days().size() / 2 + std::size_t(added * 2);
            listindex::writtenday w;
            w.text = ix.days()[d].text + QStringLiteral("-%1").arg(++added);
            w.marks.push_back(markof(added, salt));
            w.keys.push_back(0xF0000000 + added);
            w.step = stepof(w.marks);
            listindex::change c;
            c.balance = ix.days().front().top + w.step;
            c.days.push_back(std::move(w));
            if (!ix.apply(std::move(c), text)) std::printf("insert failed\n");
        },
        21);
    std::snprintf(line, sizeof line, "%lld items: a day added in the middle", (long long)items);
    bench::report(line, insert, 0);

    // 10,000 entries edited, one in each of as many days, made by their keys. Only the change's
    // apply is timed: making 10,000 written days here costs about as much again.
    std::vector<double> bulktimes;
    for (int round = 0; round < 7; ++round) {
        {
            ++salt;
            listindex::change c;
            std::vector<std::int64_t> written;
            moneysum balance = ix.days().front().top;
            const std::size_t step = std::max<std::size_t>(1, ix.days().size() / 10000);
            for (std::size_t d = 0; d < ix.days().size() && c.days.size() < 10000; d += step) {
                if (ix.days()[d].n < perday) continue; // a day the lines above added
                const std::int64_t key = ix.keysof(d)[std::size_t(perday / 2)];
                listindex::writtenday w;
                w.text = ix.days()[d].text;
                w.marks.push_back(markof(key, salt));
                w.keys.push_back(key);
                w.stays = ix.days()[d].n - 1;
                const moneysum was = moneysum(money::fromraw(ix.marksof(d)[std::size_t(perday / 2)].step));
                w.step = ix.days()[d].step - was + moneysum(money::fromraw(w.marks[0].step));
                balance += w.step - ix.days()[d].step;
                written.push_back(key);
                c.days.push_back(std::move(w));
            }
            c.balance = balance;
            c.written = listindex::keyset(std::move(written));
            bulktimes.push_back(bench::timedms([&] {
                if (!ix.apply(std::move(c), text)) std::printf("bulk failed\n");
            }));
        }
    }
    const double bulk = bench::median(bulktimes);
    std::snprintf(line, sizeof line, "%lld items: 10,000 entries edited in 10,000 days", (long long)items);
    bench::report(line, bulk, 0);
}

} // namespace

int main(int argc, char** argv) {
    const bool million = argc > 1 && std::strcmp(argv[1], "--million") == 0;
    run(100000);
    if (million) run(1000000);
    return 0;
}
