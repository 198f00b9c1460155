// The rows a listing hands out: the pages of rows read when a cell is drawn or asked for, each
// read in one read of the book that finds it at the list's stamp.
#include "ledger/listing.h"

#include "platform/dbwait.h"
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

bool listing::asof(const bookstamp& now) const {
    return book && sameconnection() && now == stamp;
}

void listing::upkept(db::connection& c, bool notesmade) {
    if (!book || !sameconnection() || book != &c) return;
    markcurrent();
    if (notesmade) notewrites(c);
}

void listing::markcurrent() {
    if (!book || !sameconnection()) return;
    // The pages held are of the book as changed: a change in place moves them (changeindex) or
    // drops them (movefrom).
    stamp = stampof(*book);
}

// The rows of days first..last (newest first) with their balances; false when one cannot be read.
bool listing::readdays(std::size_t first, std::size_t last, std::vector<row>& out,
                       const std::vector<listday>* of) const {
    page p;
    p.firstday = first;
    p.lastday = last;
    p.first = (of ? *of : days())[first].first;
    if (!readpage(p, waiting::yes, nullptr, of)) return false;
    for (const row& r : p.rows)
        if (r.idx == 0) return false;
    out = std::move(p.rows);
    return true;
}

std::size_t listing::size() const {
    return std::size_t(count());
}

std::int64_t listing::position(int grow) const {
    return newestfirst ? grow - 1 : count() - grow;
}

int listing::gridrow(std::int64_t pos) const {
    return int(newestfirst ? pos + 1 : count() - pos);
}

std::size_t listing::dayat(std::int64_t pos) const {
    return index.dayat(pos);
}

bool listing::readpage(page& p, waiting w, std::optional<db::error>* failure,
                       const std::vector<listday>* of) const {
    const std::vector<listday>& days = of ? *of : this->days();
    const std::int64_t n = days[p.lastday].first + days[p.lastday].n - p.first;
    p.rows.assign(std::size_t(n), row());
    p.ok = false;
    // A cell drawn while the book is closed, written since the list's stamp or locked by another
    // process stays empty (a grid's paint can neither ask the user anything nor wait); the page is
    // read again when next asked, and the keeper fills the list again.
    bool atstamp = true;
    try {
        if (!sameconnection()) throw db::error(SQLITE_MISUSE, "No account book is open.");
        std::optional<db::nowait> atonce;
        if (w == waiting::no) atonce.emplace(*book);
        const readsnapshot read(*book); // the stamp and the rows are of one state of the book
        atstamp = stampof(*book) == stamp;
        if (!atstamp) throw db::error(SQLITE_ERROR, "The account book was written since it was listed.");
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
    if (!atstamp && moved) moved();
    return p.ok;
}

bool listing::sameconnection() const {
    return book && book->isopen() && book->openid() == opened;
}

const row* listing::rowat(std::int64_t pos, waiting w) const {
    if (pos < 0 || pos >= count() || !sameconnection()) return nullptr;
    const std::size_t di = dayat(pos);
    const std::size_t pi =
        std::size_t(std::upper_bound(pagestarts.begin(), pagestarts.end(), di) - pagestarts.begin()) - 1;
    const std::size_t firstday = pagestarts[pi];
    // A page moved by a change (movepages) may span other days than the pages made now.
    page* p = nullptr;
    for (page& q : pages)
        if (q.firstday <= di && di <= q.lastday) p = &q;
    if (p && !p->ok) readpage(*p, w);
    if (!p) {
        if (pages.size() >= keptpages)
            p = &*std::min_element(pages.begin(), pages.end(),
                                   [](const page& a, const page& b) { return a.used < b.used; });
        else
            p = &pages.emplace_back();
        p->firstday = firstday;
        p->lastday = (pi + 1 < pagestarts.size() ? pagestarts[pi + 1] : days().size()) - 1;
        p->first = days()[firstday].first;
        readpage(*p, w);
    }
    p->used = ++uses;
    if (!p->ok) return nullptr; // its cells stay empty, not a row of zeros
    return &p->rows[std::size_t(pos - p->first)];
}

row listing::operator[](std::size_t i) const {
    if (!book || !sameconnection()) return row();
    if (!paged) return i < held.size() ? held[i] : row();
    const row* r = i < size() ? rowat(position(int(i) + 1), waiting::yes) : nullptr;
    return r ? *r : row();
}

std::vector<row> listing::all(const std::function<bool(std::size_t, std::size_t)>& step) const {
    if (!book || !sameconnection()) throw db::error(SQLITE_MISUSE, "No account book is open.");
    if (!paged) {
        if (book->isopen() && stampof(*book) != stamp) throw unread(SQLITE_ERROR);
        return held;
    }
    std::vector<row> out;
    out.reserve(size());
    for (std::size_t pi = 0; pi < pagestarts.size(); ++pi) {
        page p;
        p.firstday = pagestarts[pi];
        p.lastday = (pi + 1 < pagestarts.size() ? pagestarts[pi + 1] : days().size()) - 1;
        p.first = days()[p.firstday].first;
        std::optional<db::error> failure;
        // Said once for the whole copy, in our words.
        if (!readpage(p, waiting::yes, &failure)) throw unread(failure ? failure->code() : SQLITE_ERROR);
        out.insert(out.end(), std::make_move_iterator(p.rows.begin()), std::make_move_iterator(p.rows.end()));
        if (step && !step(out.size(), size())) throw copystopped();
    }
    if (!newestfirst) std::reverse(out.begin(), out.end());
    return out;
}

QString listing::text(int r, int col) const {
    if (r < 1 || std::size_t(r) > size()) return QString();
    if (col == colnumber) return QString::number(r);
    // A cell drawn never waits: a book that cannot be asked now (locked) keeps what it showed.
    if (!sameconnection()) return QString();
    if (!paged) return celltext(held[std::size_t(r) - 1], r, col, moneyformat);
    const row* at = rowat(position(r), waiting::no);
    return at ? celltext(*at, r, col, moneyformat) : QString();
}

int listing::length(int r, int col) const {
    if (r < 1 || std::size_t(r) > size()) return 0;
    if (col == colnumber) return decimaldigits(std::uint64_t(r));
    if (!sameconnection()) return 0;
    if (!paged) return celllength(held[std::size_t(r) - 1], r, col, moneyformat);
    const row* at = rowat(position(r), waiting::no);
    return at ? celllength(*at, r, col, moneyformat) : 0;
}

quint32 listing::backcolor(int r, int col) const {
    if (r < 1 || std::size_t(r) > size() || col < coldate || col > colsub) return nocolour;
    const bool band = paged ? dayat(position(r)) % 2 == 1 : held[std::size_t(r) - 1].band;
    return band ? bandcolour : nocolour;
}

} // namespace gildfern::ledger
