// The rows a listing hands out: the pages of rows read when a cell is drawn or asked for, and
// the check that the book is still as it was listed before any of them is handed out.
#include "ledger/listing.h"

#include "platform/digits.h"

#include <algorithm>
#include <sqlite3.h>

namespace gildfern::ledger {

namespace {

// The pages of rows kept (of about 256 rows each), so that scrolling back and forth reads
// nothing again.
constexpr std::size_t keptpages = 8;

const QString pagestatement = QStringLiteral("SELECT idx, iday, Item, suip, jichul, code FROM nayegtable "
                                             "WHERE iday >= ? AND iday <= ? ORDER BY iday DESC, idx DESC");

// A copy for printing or export that could not be read.
db::error unread(int code) {
    if (code == SQLITE_BUSY) return db::error(code, "The account book is locked by another program.");
    return db::error(code, "The listed entries of the account book could not be read.");
}

} // namespace

bool listing::stale() const {
    return !current(false, waiting::yes);
}

bool listing::current(bool askfile, waiting w) const {
    if (!book) return true;
    if (bookmoved) return false;
    if (sameconnection()) {
        // Nothing in this process committed and nothing was written through the book's own
        // connection: the book is as it was, unless another process wrote it (askfile).
        const std::uint64_t commits = db::commits();
        if (!askfile && commits == seencommits && sqlite3_total_changes(book->handle()) == stamp.changes)
            return true;
        try {
            std::optional<db::nowait> atonce;
            if (w == waiting::no) atonce.emplace(*book);
            if (stampof(*book) == stamp) {
                seencommits = commits;
                return true;
            }
        } catch (const db::error& e) {
            // Not known now (the file is locked): nothing is handed out, and it is asked again.
            unknown = e.code();
            return false;
        }
    }
    bookmoved = true; // its pages are handed out no more
    if (moved) moved();
    return false;
}

bool listing::asof(const bookstamp& now) const {
    return book && !bookmoved && sameconnection() && now == stamp;
}

bool listing::checkfile() const {
    if (!book) return false;
    if (!bookmoved) current(true, waiting::no);
    return bookmoved;
}

void listing::markcurrent() {
    if (!book || !sameconnection()) return;
    const bookstamp now = stampof(*book);
    if (bookmoved || now != stamp) pages.clear(); // read before the change
    stamp = now;
    seencommits = db::commits();
    bookmoved = false;
}

// The rows of days first..last (newest first) with their balances; false when one cannot be read.
bool listing::readdays(std::size_t first, std::size_t last, std::vector<row>& out) const {
    page p;
    p.firstday = first;
    p.lastday = last;
    p.first = days[first].first;
    if (!readpage(p, waiting::yes)) return false;
    for (const row& r : p.rows)
        if (r.idx == 0) return false;
    out = std::move(p.rows);
    return true;
}

std::size_t listing::size() const {
    return paged ? std::size_t(count) : held.size();
}

std::int64_t listing::position(int grow) const {
    return newestfirst ? grow - 1 : count - grow;
}

int listing::gridrow(std::int64_t pos) const {
    return int(newestfirst ? pos + 1 : count - pos);
}

std::size_t listing::dayat(std::int64_t pos) const {
    const auto at = std::upper_bound(days.begin(), days.end(), pos,
                                     [](std::int64_t p, const day& d) { return p < d.first; });
    return std::size_t(at - days.begin()) - 1;
}

bool listing::readpage(page& p, waiting w, std::optional<db::error>* failure) const {
    const std::int64_t n = days[p.lastday].first + days[p.lastday].n - p.first;
    p.rows.assign(std::size_t(n), row());
    p.ok = false;
    // A cell drawn while the book is closed, written since the fill or locked by another process
    // stays empty (a grid's paint can neither ask the user anything nor wait); the page is read
    // again when next asked, and the next fill reads the list again.
    try {
        if (!current(true, w)) {
            if (failure)
                failure->emplace(bookmoved ? SQLITE_ERROR : unknown, "The account book could not be read.");
            return false;
        }
        std::optional<db::nowait> atonce;
        if (w == waiting::no) atonce.emplace(*book);
        db::statement s = book->query(pagestatement, days[p.lastday].text, days[p.firstday].text);
        std::size_t di = p.firstday;
        std::int64_t j = 0;
        moneysum next = days[di].top;
        while (s.next()) {
            const QString dt = s.text(1);
            while (di <= p.lastday && days[di].text != dt && days[di].text > dt) {
                ++di;
                j = 0;
                if (di <= p.lastday) next = days[di].top;
            }
            if (di > p.lastday) break;
            if (days[di].text != dt || j >= days[di].n) continue;
            row& r = p.rows[std::size_t(days[di].first + j - p.first)];
            r.idx = s.integer(0);
            r.day = days[di].text;
            r.item = s.text(2);
            if (!s.isnull(3)) r.suip = s.amount(3);
            if (!s.isnull(4)) r.jichul = s.amount(4);
            if (!s.isnull(5)) r.codename = names.name(s.text(5));
            r.balance = next;
            r.band = di % 2 == 1;
            next -= stepof(r);
            ++j;
        }
        p.ok = true;
    } catch (const db::error& e) {
        if (failure) failure->emplace(e);
    } catch (...) {
        if (failure) failure->emplace(SQLITE_ERROR, "The account book could not be read.");
    }
    if (!p.ok) std::fill(p.rows.begin(), p.rows.end(), row());
    return p.ok;
}

bool listing::sameconnection() const {
    return book && book->isopen() && book->openid() == opened;
}

const row* listing::rowat(std::int64_t pos, waiting w) const {
    if (pos < 0 || pos >= count) return nullptr;
    if (!current(false, w)) return nullptr;
    const std::size_t di = dayat(pos);
    const std::size_t pi =
        std::size_t(std::upper_bound(pagestarts.begin(), pagestarts.end(), di) - pagestarts.begin()) - 1;
    const std::size_t firstday = pagestarts[pi];
    page* p = nullptr;
    for (page& q : pages)
        if (q.firstday == firstday) p = &q;
    if (p && !p->ok) readpage(*p, w);
    if (!p) {
        if (pages.size() >= keptpages)
            p = &*std::min_element(pages.begin(), pages.end(),
                                   [](const page& a, const page& b) { return a.used < b.used; });
        else
            p = &pages.emplace_back();
        p->firstday = firstday;
        p->lastday = (pi + 1 < pagestarts.size() ? pagestarts[pi + 1] : days.size()) - 1;
        p->first = days[firstday].first;
        readpage(*p, w);
    }
    p->used = ++uses;
    if (!p->ok) return nullptr; // its cells stay empty, not a row of zeros
    return &p->rows[std::size_t(pos - p->first)];
}

row listing::operator[](std::size_t i) const {
    if (stale()) return row();
    if (!paged) return i < held.size() ? held[i] : row();
    const row* r = i < size() ? rowat(position(int(i) + 1), waiting::yes) : nullptr;
    return r ? *r : row();
}

std::vector<row> listing::all() const {
    if (!current(true, waiting::yes)) {
        if (!bookmoved) throw unread(unknown);
        // Written since the fill: the book as it is now, as a fill would list it.
        if (!book || !book->isopen()) throw db::error(SQLITE_MISUSE, "No account book is open.");
        return readrows(*book, listedfrom, readtotals(*book, listedfrom).balance(), newestfirst);
    }
    if (!paged) return held;
    std::vector<row> out;
    out.reserve(size());
    for (std::size_t pi = 0; pi < pagestarts.size(); ++pi) {
        page p;
        p.firstday = pagestarts[pi];
        p.lastday = (pi + 1 < pagestarts.size() ? pagestarts[pi + 1] : days.size()) - 1;
        p.first = days[p.firstday].first;
        std::optional<db::error> failure;
        // Said once for the whole copy, in our words.
        if (!readpage(p, waiting::yes, &failure)) throw unread(failure ? failure->code() : SQLITE_ERROR);
        out.insert(out.end(), std::make_move_iterator(p.rows.begin()), std::make_move_iterator(p.rows.end()));
    }
    if (!newestfirst) std::reverse(out.begin(), out.end());
    return out;
}

QString listing::text(int r, int col) const {
    if (r < 1 || std::size_t(r) > size()) return QString();
    if (col == 0) return QString::number(r);
    // A cell drawn never waits: a book that cannot be asked now (locked) keeps what it showed.
    current(false, waiting::no);
    if (bookmoved) return QString();
    if (!paged) return celltext(held[std::size_t(r) - 1], r, col, moneyformat);
    const row* at = rowat(position(r), waiting::no);
    return at ? celltext(*at, r, col, moneyformat) : QString();
}

int listing::length(int r, int col) const {
    if (r < 1 || std::size_t(r) > size()) return 0;
    if (col == 0) return decimaldigits(std::uint64_t(r));
    current(false, waiting::no);
    if (bookmoved) return 0;
    if (!paged) return celllength(held[std::size_t(r) - 1], r, col, moneyformat);
    const row* at = rowat(position(r), waiting::no);
    return at ? celllength(*at, r, col, moneyformat) : 0;
}

quint32 listing::backcolor(int r, int col) const {
    if (r < 1 || std::size_t(r) > size() || col < 1 || col > 6) return nocolour;
    const bool band = paged ? dayat(position(r)) % 2 == 1 : held[std::size_t(r) - 1].band;
    return band ? bandcolour : nocolour;
}

} // namespace gildfern::ledger
