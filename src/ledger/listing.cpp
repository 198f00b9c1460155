#include "ledger/listing.h"

#include "app/keptsums.h"
#include "ledger/ledgerlist.h"
#include "ledger/rawrows.h"
#include "platform/dates.h"
#include "platform/dayspan.h"
#include "platform/digits.h"

#include <algorithm>
#include <atomic>
#include <sqlite3.h>
#include <thread>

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

// The kept days with entries from `from` on, newest first.
template <typename Day> db::statement daysfrom(db::connection& c, const Day& from) {
    return c.query(QStringLiteral("SELECT iday, n, suiphi, suiplo, jichulhi, jichullo FROM "
                                  "nayegdaysum WHERE iday >= ? AND n > 0 ORDER BY iday DESC"),
                   from);
}

// The day a daysfrom row holds, its first entry `count` and its balance `top`; both move on
// past it.
listday nextday(db::statement& s, moneysum& top, std::int64_t& count) {
    listday d;
    d.text = s.text(0);
    d.n = s.integer(1);
    d.first = count;
    d.top = top;
    d.step = halves(s, 2) - halves(s, 4);
    top -= d.step;
    count += d.n;
    return d;
}

// Numbers every fill of the process, so that widths found for one are taken by no other.
std::atomic<std::uint64_t> fills{0};
thread_local std::uint64_t fillshere = 0;

} // namespace

void listing::clear() {
    stamp = {};
    written.reset();
    rewritten.reset();
    topkey = 0;
    lowkey = 0;
    fillid = ++fills;
    paged = false;
    keeps = false;
    fitsknown = true;
    held.clear();
    book = nullptr;
    opened = 0;
    index = {};
    pagestarts.clear();
    names = {};
    listedfrom = QDate();
    pages.clear();
}

void listing::fill(db::connection& c, const QDate& from, moneysum balance, bool newest) {
    fillrows(c, from, balance, newest, INT64_MAX);
}

void listing::fillwidthslater(db::connection& c, const QDate& from, moneysum balance, bool newest,
                              std::int64_t laterfrom) {
    fillrows(c, from, balance, newest, laterfrom);
}

std::uint64_t listing::fillsonthisthread() {
    return fillshere;
}

void listing::handto(db::connection& c, bool current) {
    book = &c;
    opened = c.openid();
    stamp = current ? stampof(c) : bookstamp{};
}

void listing::fillrows(db::connection& c, const QDate& from, moneysum balance, bool newest,
                       std::int64_t laterfrom) {
    ++fillshere;
    clear();
    newestfirst = newest;
    // Noted before the read: a write during it shows as a moved book.
    const bookstamp before = stampof(c);
    const auto note = [&] {
        book = &c;
        opened = c.openid();
        listedfrom = from;
        stamp = before;
    };
    const bool kept = booktotals::haskeptsums(c);
    if (kept) {
        note();
        bool read = false, later = false;
        {
            readsnapshot snapshot(c);
            std::vector<listday> days;
            read = readdays(c, from, balance, days) &&
                   (days.empty() ? 0 : days.back().first + days.back().n) >= pagedfrom;
            if (read) {
                index = listindex(std::move(days), newestfirst, moneyformat);
                pagesfromdays();
                paged = true;
                notewrites(c);
                names = readsubnames(c);
                later = index.count() >= laterfrom;
                read = later || passwidths(c);
            }
        }
        if (read) {
            keeps = true;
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

bool listing::keptdaysagree(db::connection& c) const {
    if (!paged) return false;
    const std::vector<listday>& have = index.days();
    db::statement s = daysfrom(c, listedfrom);
    std::size_t k = 0;
    while (s.next()) {
        if (k == have.size()) return false;
        const listday& d = have[k++];
        if (d.text != s.text(0) || d.n != s.integer(1) || d.step != halves(s, 2) - halves(s, 4)) return false;
    }
    return k == have.size();
}

bool listing::readdays(db::connection& c, const QDate& from, moneysum balance, std::vector<listday>& out) {
    out.clear();
    db::statement s = daysfrom(c, from);
    moneysum top = balance;
    std::int64_t count = 0;
    while (s.next())
        out.push_back(nextday(s, top, count));
    return count <= std::int64_t(INT32_MAX) - 1;
}

std::optional<std::int64_t> listing::countfrom(db::connection& c, const QDate& from) {
    if (!booktotals::haskeptsums(c)) return std::nullopt;
    // From a date before most of the book, the kept days are read in the order they are stored: a
    // step into the date index for each of them would cost twice that.
    return c.scalar(
        db::spansmost(c, QStringLiteral("nayegtable"), from, QDate())
            ? QStringLiteral("SELECT coalesce(sum(n), 0) FROM nayegdaysum WHERE +iday >= ? AND n > 0")
            : QStringLiteral("SELECT coalesce(sum(n), 0) FROM nayegdaysum WHERE iday >= ? AND n > 0"),
        from);
}

int listing::widthparts() const {
    if (!paged || count() < splitfrom) return 1;
    const int cores = int(std::min<unsigned>(std::thread::hardware_concurrency(), unsigned(maxparts)));
    return std::max(splitinto > 0 ? splitinto : cores, 1);
}

widthjob listing::job() const {
    widthjob j;
    j.days = days();
    j.names = names;
    j.moneyformat = moneyformat;
    j.from = listedfrom;
    j.newestfirst = newestfirst;
    j.count = count();
    j.parts = widthparts();
    j.fill = fillid;
    // Keys added after the fill stay within what a pass orders by.
    j.keyed = lowkey >= 0 && topkey <= widthjob::keylimit / 2;
    return j;
}

bool listing::takewidths(widthresult&& done) {
    if (!widthspending() || done.fill != fillid || !sameconnection()) return false;
    index.take(std::move(done.fits), std::move(done.marks), std::move(done.keys));
    fitsknown = true;
    return true;
}

// The same pass a thread runs, as one span on the list's own connection.
bool listing::passwidths(db::connection& c) {
    const widthjob j = job();
    std::vector<widthpart> parts(1);
    passmarks marks(j, 1);
    widthresult done;
    if (!scanspan(c, j, allkeys, 0, marks, parts.front()) || !mergeparts(j, parts, std::move(marks), done))
        return false;
    index.take(std::move(done.fits), std::move(done.marks), std::move(done.keys));
    fitsknown = true;
    return true;
}

// Until the pass has run, the columns fit the rows the grid shows first (one page read).
void listing::fitfirstpage() {
    const int shown = int(std::min<std::int64_t>(count(), pagerows));
    index.fitfirst(shown, [this](int g) -> const row* {
        const row* r = rowat(position(g), waiting::yes);
        return r && r->idx != 0 ? r : nullptr;
    });
}

void listing::pagesfromdays() {
    pagestarts.clear();
    std::int64_t pagefill = pagerows;
    for (std::size_t i = 0; i < days().size(); ++i) {
        if (pagefill >= pagerows) {
            pagestarts.push_back(i);
            pagefill = 0;
        }
        pagefill += days()[i].n;
    }
}

QString listing::check() const {
    if (!paged) return {};
    return index.check([this](int g, gridcol col) -> std::optional<QString> { return text(g, int(col)); });
}

bool listing::changeindex(listindex::change&& c) {
    // The pages read before are set aside: a text the change asks for is read by the days as
    // changed, into pages of their own.
    std::vector<oldpage> old = takepages();
    const QHash<QString, dayrows> brought = rowsof(c, old);
    // The keys written, for the days whose rows go among those kept (the change is taken whole).
    const bool among = std::any_of(brought.begin(), brought.end(), [](const dayrows& d) { return d.among; });
    const listindex::keyset wrote = among ? c.written : listindex::keyset();
    bool repaged = false; // the pages of the days as changed, made at the first text asked
    // A text of an entry's own (its item, amounts, sub list) is read by the entry's key, one row,
    // rather than with the page about it: a bulk change asks for a few hundred spread over the
    // whole list. Read at the list's stamp, as a page is; a read that fails (a lock) says so as a
    // page's does, by no text, and the change fails whole rather than leave the index half-changed.
    std::optional<readsnapshot> read;
    std::optional<rawstatement> bykey;
    bool atstamp = false;
    const auto ownof = [&](int g, gridcol col) -> std::optional<QString> {
        if (!bykey) {
            if (!sameconnection()) return std::nullopt;
            try {
                read.emplace(*book);
                atstamp = stampof(*book) == stamp;
            } catch (...) {
                atstamp = false;
            }
            bykey.emplace(book->handle(), "SELECT Item, suip, jichul, code FROM nayegtable WHERE idx = ?1");
        }
        const std::optional<std::uint32_t> key = index.keyat(position(g));
        if (!atstamp || !bykey->st || !key) return std::nullopt;
        sqlite3_reset(bykey->st);
        sqlite3_bind_int64(bykey->st, 1, std::int64_t(*key));
        if (sqlite3_step(bykey->st) != SQLITE_ROW) return std::nullopt;
        row r;
        r.idx = *key;
        if (const unsigned char* t = sqlite3_column_text(bykey->st, 0))
            r.item = rawtext(t, sqlite3_column_bytes(bykey->st, 0));
        r.suip = rawamount(bykey->st, 1);
        r.jichul = rawamount(bykey->st, 2);
        if (const unsigned char* t = sqlite3_column_text(bykey->st, 3))
            r.codename = names.name(rawtext(t, sqlite3_column_bytes(bykey->st, 3)));
        return celltext(r, g, col, moneyformat);
    };
    const bool ok = index.apply(std::move(c), [&](int g, gridcol col) -> std::optional<QString> {
        if (index.keyed() && std::find(owntexts.begin(), owntexts.end(), col) != owntexts.end())
            return ownof(g, col);
        if (!repaged) pagesfromdays();
        repaged = true;
        const row* r = rowat(position(g), waiting::yes);
        if (!r || r->idx == 0) return std::nullopt;
        return celltext(*r, g, col, moneyformat);
    });
    pagesfromdays();
    if (!ok) {
        pages.clear();
        return false;
    }
    movepages(std::move(old), brought, wrote);
    return true;
}

bool listing::takesnewest(const db::connection& c, const row& entry) const {
    return paged && fitsknown && index.state() == listindex::marking::marked && book == &c &&
           sameconnection() && !days().empty() && !(entry.day < days().front().text);
}

bool listing::addnewest(db::connection& c, const row& entry, moneysum balance) {
    if (!takesnewest(c, entry)) return false;
    const std::vector<listday>& before = days();
    std::vector<listday> now;
    if (!readdays(c, listedfrom, balance, now) || now.empty() || now.front().text != entry.day) return false;
    // The days below the entry's are those listed before.
    const std::size_t shift = now.size() - before.size();
    if (now.size() < before.size() || shift > 1) return false;
    for (std::size_t i = 1; i < now.size(); ++i)
        if (now[i].text != before[i - shift].text || now[i].n != before[i - shift].n) return false;
    listindex::writtenday w;
    w.text = entry.day;
    w.step = now.front().step;
    row r = entry;
    r.balance = now.front().top;
    if (!addmark(r, w.marks)) return false;
    w.rows.push_back(r);
    if (r.idx > 0) w.keys.push_back(r.idx); // else the index keeps no keys from now on
    if (shift == 0) {
        // The entry tops its day: the day's other entries stay below it with their marks (and
        // keys), and the rows the list holds of them stay held.
        if (now.front().n != before.front().n + 1) return false;
        w.below = before.front().n;
    } else if (now.front().n != 1) {
        return false;
    }
    listindex::change ch;
    ch.balance = balance;
    ch.days.push_back(std::move(w));
    markcurrent(); // the book is as listed again, with the entry: pages are read at this stamp
    if (!changeindex(std::move(ch))) {
        stamp = {};
        return false;
    }
    if (written) notewrites(c);
    return true;
}

bool listing::movefrom(db::connection& c, const QDate& newfrom, moneysum balance) {
    if (!paged || !fitsknown || book != &c || !sameconnection() || !newfrom.isValid() ||
        !listedfrom.isValid())
        return false;
    if (newfrom >= listedfrom) {
        const QString first = dates::ymd(newfrom);
        std::size_t keep = 0;
        while (keep < days().size() && !(days()[keep].text < first))
            ++keep;
        if (keep == 0) return false; // nothing would stay listed
        // The days that drop out are not read: the rows that stay are passed over again, which
        // costs what a fill of the new range costs (or is left for later, as a fill leaves it).
        std::vector<listday> stay(days().begin(), days().begin() + std::ptrdiff_t(keep));
        index = listindex(std::move(stay), newestfirst, moneyformat);
        pagesfromdays();
        pages.clear();
        listedfrom = newfrom;
        fillid = ++fills; // a pass over the rows listed before fits them no more
        if (count() >= widthslaterfrom) {
            fitsknown = false;
            fitfirstpage();
            return true;
        }
        readsnapshot snapshot(c);
        return passwidths(c);
    }
    if (index.state() != listindex::marking::marked) return false;
    std::vector<listday> now;
    const std::vector<listday>& before = days();
    if (!readdays(c, newfrom, balance, now) || now.size() < before.size()) return false;
    const std::int64_t was = count();
    const std::int64_t all = now.empty() ? 0 : now.back().first + now.back().n;
    // Many more entries are listed again faster by a fill, whose pass over them runs apart.
    if (all - was >= widthslaterfrom) return false;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (now[i].text != before[i].text || now[i].n != before[i].n) return false;
    // The older days come in as days written: their rows read, their marks made.
    listindex::change ch;
    ch.balance = now.empty() ? balance : now.front().top;
    for (std::size_t d = before.size(); d < now.size(); ++d) {
        listindex::writtenday w;
        w.text = now[d].text;
        w.step = now[d].step;
        ch.days.push_back(std::move(w));
    }
    if (!ch.days.empty()) {
        std::vector<row> added;
        if (!readdays(before.size(), now.size() - 1, added, &now)) return false;
        std::size_t at = 0;
        for (std::size_t i = 0; i < ch.days.size(); ++i) {
            listindex::writtenday& w = ch.days[i];
            for (std::int64_t j = 0; j < now[before.size() + i].n; ++j, ++at) {
                if (!addmark(added[at], w.marks)) return false;
                w.keys.push_back(added[at].idx);
                w.rows.push_back(std::move(added[at]));
            }
        }
        if (!changeindex(std::move(ch))) return false;
    }
    pages.clear();
    listedfrom = newfrom;
    return true;
}

bool listing::longest(int col, std::vector<sampled>& out) const {
    if (!paged || col < 0 || col >= gridcols) return false;
    index.longest(col, out);
    return true;
}

} // namespace gildfern::ledger
