#include "ledger/listing.h"

#include "app/keptsums.h"
#include "ledger/rawrows.h"
#include "platform/dates.h"
#include "platform/dayspan.h"
#include "platform/digits.h"

#include <algorithm>
#include <sqlite3.h>

namespace gildfern::ledger {

readsnapshot::readsnapshot(db::connection& c) : c_(c), own_(!c.intransaction()) {
    if (own_) c_.exec(QStringLiteral("BEGIN"));
}

readsnapshot::~readsnapshot() {
    if (!own_) return;
    // A read left open would keep every other program from writing the book: ended either way.
    try {
        c_.exec(QStringLiteral("COMMIT"));
        return;
    } catch (...) {
    }
    try {
        if (c_.intransaction()) c_.exec(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // Nothing more can end it here; the connection's next statement reports what is wrong.
    }
}

namespace {

// Rows read together when a cell is drawn: a page of whole days of about this many rows.
constexpr std::int64_t pagerows = 256;

moneysum halves(db::statement& s, int col) {
    const moneysum::wide high = s.integer(col), low = s.integer(col + 1);
    return moneysum::fromwide(high * (moneysum::wide(1) << 32) + low);
}

} // namespace

void listing::clear() {
    bookmoved = false;
    stamp = {};
    seencommits = 0;
    paged = false;
    keeps = false;
    fitsknown = true;
    held.clear();
    book = nullptr;
    opened = 0;
    count = 0;
    days.clear();
    pagestarts.clear();
    names = {};
    listedfrom = QDate();
    pages.clear();
    for (fitcolumn& f : fits)
        f = {};
}

void listing::fill(db::connection& c, const QDate& from, moneysum balance, bool newest) {
    fillrows(c, from, balance, newest, INT64_MAX);
}

void listing::fillwidthslater(db::connection& c, const QDate& from, moneysum balance, bool newest,
                              std::int64_t laterfrom) {
    fillrows(c, from, balance, newest, laterfrom);
}

void listing::fillrows(db::connection& c, const QDate& from, moneysum balance, bool newest,
                       std::int64_t laterfrom) {
    clear();
    newestfirst = newest;
    // Noted before the read: a write during it shows as a moved book.
    const bookstamp before = stampof(c);
    const std::uint64_t commitsbefore = db::commits();
    const auto note = [&] {
        book = &c;
        opened = c.openid();
        listedfrom = from;
        stamp = before;
        seencommits = commitsbefore;
    };
    const bool kept = booktotals::haskeptsums(c);
    if (kept) {
        note();
        bool read = false, later = false;
        {
            readsnapshot snapshot(c);
            read = readdays(c, from, balance) && count >= pagedfrom;
            if (read) {
                names = readsubnames(c);
                later = count >= laterfrom;
                read = later || scan(c, from);
            }
        }
        if (read) {
            keeps = true;
            paged = true;
            listedfrom = from;
            if (later) {
                fitsknown = false;
                fitfirstpage();
            }
            return;
        }
        clear();
        newestfirst = newest;
    }
    keeps = kept;
    held = readrows(c, from, balance, newest);
    note();
}

bool listing::readdays(db::connection& c, const QDate& from, moneysum balance) {
    db::statement s = c.query(QStringLiteral("SELECT iday, n, suiphi, suiplo, jichulhi, jichullo FROM "
                                             "nayegdaysum WHERE iday >= ? AND n > 0 ORDER BY iday DESC"),
                              from);
    moneysum top = balance;
    std::int64_t pagefill = pagerows;
    while (s.next()) {
        day d;
        d.text = s.text(0);
        d.n = s.integer(1);
        d.first = count;
        d.top = top;
        d.step = halves(s, 2) - halves(s, 4);
        top -= d.step;
        count += d.n;
        if (pagefill >= pagerows) {
            pagestarts.push_back(days.size());
            pagefill = 0;
        }
        pagefill += d.n;
        days.push_back(std::move(d));
    }
    return count <= std::int64_t(INT32_MAX) - 1;
}

// One pass over the listed entries in the order of their keys within each day: each entry's
// row and balance follow from its day's first row and balances, and each column keeps the
// count of its lengths and its first texts of each length, as the grid would find them.
bool listing::scan(db::connection& c, const QDate& from) {
    // Most of the book is read in the order it is stored; a short span through the date index.
    const char* sql =
        db::spansmost(c, QStringLiteral("nayegtable"), from, QDate())
            ? "SELECT iday, Item, suip, jichul, code FROM nayegtable WHERE +iday >= ?1 ORDER BY idx"
            : "SELECT iday, Item, suip, jichul, code FROM nayegtable WHERE iday >= ?1 "
              "ORDER BY iday, idx";
    rawstatement raw(c.handle(), sql);
    if (!raw.st) return false;
    sqlite3_stmt* st = raw.st;
    const QByteArray first = dates::ymd(from).toUtf8();
    sqlite3_bind_text(st, 1, first.constData(), int(first.size()), SQLITE_STATIC);

    std::vector<QString> texts;
    texts.reserve(days.size());
    for (const day& d : days)
        texts.push_back(d.text);
    const dayfinder finder(texts);
    const amountpattern pattern{money::decimalsof(moneyformat), moneyformat.contains(QLatin1Char(','))};
    struct progress {
        std::int64_t k = 0;
        moneysum sum;
    };
    std::vector<progress> seen(days.size());
    entrytexts alone(names, moneyformat);

    auto offer = [&](int col, int len, int grow, auto maketext) {
        fits[std::size_t(col)].offer(len, grow, maketext);
    };

    std::int64_t scanned = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* dt = sqlite3_column_text(st, 0);
        const int dn = sqlite3_column_bytes(st, 0);
        const std::int64_t found = dt ? finder.find(dt, dn) : -1;
        if (found < 0) return false;
        const std::size_t di = std::size_t(found);
        const day& d = days[di];
        progress& p = seen[di];
        if (++p.k > d.n) return false;
        ++scanned;
        const std::optional<money> suip = rawamount(st, 2), jichul = rawamount(st, 3);
        p.sum += moneysum(suip.value_or(money())) - jichul.value_or(money());
        const moneysum balance = d.top - d.step + p.sum;
        const int grow = gridrow(d.first + (d.n - p.k));

        offer(1, int(d.text.size()), grow, [&] { return d.text; });
        alone.offer(st, suip, jichul, grow, fits);
        offer(5, amountlength(balance, pattern), grow, [&] { return balance.format(moneyformat); });
    }
    if (rc != SQLITE_DONE || scanned != count) return false;
    for (fitcolumn& f : fits)
        f.sort();
    numberfit();
    return true;
}

// Until the pass has run, the columns fit the rows the grid shows first (one page read).
void listing::fitfirstpage() {
    for (fitcolumn& f : fits)
        f = {};
    const int shown = int(std::min<std::int64_t>(count, pagerows));
    for (int g = 1; g <= shown; ++g)
        if (const row* r = rowat(position(g), waiting::yes); r && r->idx != 0) offerrow(*r, g);
    numberfit();
}

listing listing::widthpass() const {
    listing work;
    work.paged = paged;
    work.fitsknown = false;
    work.newestfirst = newestfirst;
    work.count = count;
    work.listedfrom = listedfrom;
    work.days = days;
    work.names = names;
    work.moneyformat = moneyformat;
    work.opened = opened;
    work.splitfrom = splitfrom;
    work.splitinto = splitinto;
    return work;
}

bool listing::scanwidths(db::ownconnection& own) {
    if (!paged) return false;
    for (fitcolumn& f : fits)
        f = {};
    fitsknown = scan(own.get(), listedfrom);
    return fitsknown;
}

void listing::takewidths(const listing& done) {
    if (!widthspending() || !done.fitsknown || done.opened != opened || done.count != count ||
        done.listedfrom != listedfrom || done.newestfirst != newestfirst || done.moneyformat != moneyformat ||
        !sameconnection())
        return;
    fits = done.fits;
    fitsknown = true;
}

// The numbers 1 to count: how many of each length, and the first ones of each.
void listing::numberfit() {
    fitcolumn& f = fits[0];
    f = {};
    const int longest = decimaldigits(std::uint64_t(count));
    f.count.assign(std::size_t(longest) + 1, 0);
    f.firsts.resize(std::size_t(longest) + 1);
    std::int64_t low = 1;
    for (int d = 1; d <= longest; ++d, low *= 10) {
        const std::int64_t high = std::min(low * 10 - 1, count);
        f.count[std::size_t(d)] = int(high - low + 1);
        for (std::int64_t r = low; r <= std::min(high, low + fitsample - 1); ++r)
            f.firsts[std::size_t(d)].push_back({int(r), QString::number(r)});
    }
}

// A row's texts as candidates for the fitting (columns 1 to 6), kept in row order.
void listing::offerrow(const row& r, int grow) {
    for (int col = 1; col < gridcols; ++col) {
        fitcolumn& f = fits[std::size_t(col)];
        const int len = celllength(r, grow, col, moneyformat);
        if (len >= int(f.count.size())) {
            f.count.resize(std::size_t(len) + 1, 0);
            f.firsts.resize(std::size_t(len) + 1);
        }
        ++f.count[std::size_t(len)];
        if (len == 0) continue;
        std::vector<sampled>& v = f.firsts[std::size_t(len)];
        const auto at =
            std::lower_bound(v.begin(), v.end(), grow, [](const sampled& a, int g) { return a.row < g; });
        if (at == v.end() && v.size() >= std::size_t(fitsample)) continue;
        v.insert(at, {grow, celltext(r, grow, col, moneyformat)});
        if (v.size() > std::size_t(fitsample)) v.pop_back();
    }
}

void listing::pagesfromdays() {
    pagestarts.clear();
    std::int64_t pagefill = pagerows;
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (pagefill >= pagerows) {
            pagestarts.push_back(i);
            pagefill = 0;
        }
        pagefill += days[i].n;
    }
}

void listing::shiftrows(int by) {
    if (by == 0) return;
    for (std::size_t col = 1; col < fits.size(); ++col)
        for (std::vector<sampled>& v : fits[col].firsts)
            for (sampled& x : v)
                x.row += by;
}

bool listing::addnewest(db::connection& c, const row& entry, moneysum balance) {
    if (!paged || !fitsknown || book != &c || !sameconnection() || days.empty() ||
        entry.day < days.front().text)
        return false;
    const std::vector<day> before = days;
    const std::int64_t was = count;
    days.clear();
    pagestarts.clear();
    count = 0;
    pages.clear();
    if (!readdays(c, listedfrom, balance) || count != was + 1 || days.front().text != entry.day) return false;
    // The days below the entry's are those listed before.
    const std::size_t shift = days.size() - before.size();
    if (shift > 1) return false;
    for (std::size_t i = 1; i < days.size(); ++i)
        if (days[i].text != before[i - shift].text || days[i].n != before[i - shift].n) return false;
    row r = entry;
    r.balance = days.front().top;
    if (newestfirst) shiftrows(1);
    offerrow(r, newestfirst ? 1 : int(count));
    numberfit();
    markcurrent(); // the book is as listed again, with the entry
    return true;
}

bool listing::movefrom(db::connection& c, const QDate& newfrom, moneysum balance) {
    if (!paged || !fitsknown || book != &c || !sameconnection() || !newfrom.isValid() ||
        !listedfrom.isValid())
        return false;
    if (newfrom >= listedfrom) {
        const QString first = dates::ymd(newfrom);
        std::size_t keep = 0;
        while (keep < days.size() && !(days[keep].text < first))
            ++keep;
        if (keep == 0) return false; // nothing would stay listed
        // The days that drop out are not read: the rows that stay are passed over again, which
        // costs what a fill of the new range costs (or is left for later, as a fill leaves it).
        count = keep < days.size() ? days[keep].first : count;
        days.resize(keep);
        pagesfromdays();
        pages.clear();
        listedfrom = newfrom;
        for (fitcolumn& f : fits)
            f = {};
        if (count >= widthslaterfrom) {
            fitsknown = false;
            fitfirstpage();
            return true;
        }
        readsnapshot snapshot(c);
        return scan(c, newfrom);
    } else {
        const std::vector<day> before = days;
        const std::int64_t was = count;
        days.clear();
        pagestarts.clear();
        count = 0;
        if (!readdays(c, newfrom, balance) || days.size() < before.size()) return false;
        // Many more entries are listed again faster by a fill, whose pass over them runs apart.
        if (count - was >= widthslaterfrom) return false;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (days[i].text != before[i].text || days[i].n != before[i].n) return false;
        if (days.size() > before.size()) {
            pages.clear();
            std::vector<row> added;
            if (!readdays(before.size(), days.size() - 1, added)) return false;
            if (!newestfirst) shiftrows(int(count - was));
            for (std::size_t i = 0; i < added.size(); ++i)
                offerrow(added[i], gridrow(was + std::int64_t(i)));
        }
    }
    pages.clear();
    listedfrom = newfrom;
    numberfit();
    return true;
}

bool listing::longest(int col, std::vector<sampled>& out) const {
    if (!paged || col < 0 || col >= gridcols) return false;
    const fitcolumn& f = fits[std::size_t(col)];
    int least = 0, above = 0;
    fitthreshold(f.count, least, above);
    out.clear();
    for (int len = std::max(least, 1); len < int(f.count.size()); ++len) {
        const std::vector<sampled>& v = f.firsts[std::size_t(len)];
        const std::size_t take = len == least ? std::size_t(fitsample - above) : v.size();
        out.insert(out.end(), v.begin(), v.begin() + std::ptrdiff_t(std::min(take, v.size())));
    }
    return true;
}

} // namespace gildfern::ledger
