// How a list read a page at a time follows a write of any of its days: the days the book notes as
// written are read again for their marks, and the index takes them as one change.
#include "app/keptsums.h"
#include "ledger/listing.h"
#include "ledger/rawrows.h"
#include "platform/dates.h"
#include "platform/runner.h"

#include <algorithm>
#include <malloc.h>
#include <memory>
#include <sqlite3.h>

namespace gildfern::ledger {

namespace {

// The connection's page cache held small while it lives, and given its size back after: the rows
// of a bulk change lie spread over the whole book, and a cache the size of the book (as the
// window's connection keeps) would hold every page they lie in. What it held before is of no use
// here: another program's commit has made it stale.
class smallcache {
  public:
    explicit smallcache(sqlite3* handle) : h(handle) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "PRAGMA cache_size", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            size = sqlite3_column_int64(st, 0);
            known = true;
        }
        sqlite3_finalize(st);
        if (known) sqlite3_exec(h, "PRAGMA cache_size=-2048", nullptr, nullptr, nullptr);
    }
    smallcache(const smallcache&) = delete;
    smallcache& operator=(const smallcache&) = delete;
    ~smallcache() {
        if (!known) return;
        const QByteArray back = "PRAGMA cache_size=" + QByteArray::number(qint64(size));
        sqlite3_exec(h, back.constData(), nullptr, nullptr, nullptr);
    }

  private:
    sqlite3* h;
    std::int64_t size = 0;
    bool known = false;
};

// What a large change held once taken (thousands of written days, their rows and texts) is let go
// beside the window, and the heap trimmed after it: the trim walks the whole heap's free blocks
// (about 12 ms after a bulk write at 1,000,000 entries), and the letting go of the days took a
// tenth of the window's time of a bulk change. A trim asked for while one runs starts anew (the one
// under way ends at its stop's next look).
void letgoaside(listing::followread&& done) {
    static runner trims;
    auto held = std::make_shared<listing::followread>(std::move(done));
    trims.start([held = std::move(held)](const std::atomic<bool>& stop) mutable -> std::function<void()> {
        held.reset();
        if (!stop) malloc_trim(0);
        return {};
    });
}

} // namespace

bool listing::addmark(const row& r, std::vector<rowmark>& to) const {
    const moneysum step = stepof(r);
    std::array<int, 4> len{};
    for (std::size_t k = 0; k < owntexts.size(); ++k)
        len[k] = celllength(r, 0, owntexts[k], moneyformat);
    rowmark m;
    if (!step.fits() || !marklengths(len, m.len)) return false;
    m.step = std::int64_t(step.raw());
    to.push_back(m);
    return true;
}

// The least and greatest key of the book's entries (0 and 0: none).
static std::pair<std::int64_t, std::int64_t> keyrange(db::connection& c) {
    // Each of min and max alone is one step into the table; both in one select would read it all.
    db::statement s = c.query(
        QStringLiteral("SELECT (SELECT min(idx) FROM nayegtable), (SELECT max(idx) FROM nayegtable)"));
    if (!s.next() || s.isnull(0)) return {0, 0};
    return {s.integer(0), s.integer(1)};
}

// The file a connection reads, as it was opened (0 and 0: not known).
static std::pair<std::uint64_t, std::uint64_t> fileof(const db::connection& c) {
    const std::vector<db::connection::watched> files = c.files();
    if (files.empty()) return {0, 0};
    return {files.front().device, files.front().inode};
}

void listing::notewrites(db::connection& c) {
    written = booktotals::lastwrite(c);
    rewritten = booktotals::rewrites(c);
    std::tie(lowkey, topkey) = keyrange(c);
}

std::optional<std::int64_t> listing::followbasis::listedn(const QString& day) const {
    // Newest first: the days' texts fall.
    if (own) {
        const auto at = std::lower_bound(own->begin(), own->end(), day,
                                         [](const listday& e, const QString& d) { return e.text > d; });
        if (at == own->end() || at->text != day) return std::nullopt;
        return at->n;
    }
    const auto at = std::lower_bound(listed.begin(), listed.end(), day,
                                     [](const auto& e, const QString& d) { return e.first > d; });
    if (at == listed.end() || at->first != day) return std::nullopt;
    return at->second;
}

bool listing::followable(const db::connection& c) const {
    return paged && fitsknown && book == &c && sameconnection() && !days().empty() && written &&
           index.state() == listindex::marking::marked;
}

std::optional<listing::followbasis> listing::basis(db::connection& c, bool& current, bool aside) const {
    current = false;
    if (!followable(c)) return std::nullopt;
    if (stampof(c) == stamp) {
        current = true;
        return std::nullopt;
    }
    const std::optional<std::int64_t> last = booktotals::lastwrite(c);
    if (!last || *last < *written) return std::nullopt;
    followbasis b;
    b.written = *written;
    b.last = *last;
    b.rewritten = rewritten;
    b.topkey = topkey;
    b.first = dates::ymd(listedfrom);
    b.names = names;
    b.moneyformat = moneyformat;
    if (aside) {
        b.listed.reserve(days().size());
        for (const listday& d : days())
            b.listed.emplace_back(d.text, d.n);
    } else {
        b.own = &days();
    }
    b.keyed = index.keyed();
    b.bykeysfrom = bykeysfrom;
    b.rereadmost = rereadmost;
    std::tie(b.device, b.inode) = fileof(c);
    return b;
}

bool listing::follow(db::connection& c, moneysum balance) {
    bool current = false;
    const std::optional<followbasis> b = basis(c, current, false);
    if (current) return true;
    if (!b) return false;
    std::optional<followread> r = readfollow(c, *b);
    return r && takefollow(c, std::move(*r), balance);
}

std::optional<listing::followread> listing::readfollow(db::connection& c, const followbasis& b) {
    const readsnapshot read(c);
    followread out;
    const std::optional<std::int64_t> last = booktotals::lastwrite(c);
    if (!last || *last < b.written || !samesubnames(c, b.names)) return std::nullopt;
    const std::vector<QString> touched = booktotals::dayswritten(c, b.written);

    // Every written day that is listed, as it is now: its kept sums and the marks of its entries,
    // read without making their texts. A day before the first listed changes the balances only,
    // which the balance the change is taken with holds.
    const QString& first = b.first;
    rawstatement sums(c.handle(),
                      "SELECT n, suiphi, suiplo, jichulhi, jichullo FROM nayegdaysum WHERE iday = ?1");
    rawstatement entries(c.handle(), "SELECT iday, Item, suip, jichul, code, idx FROM nayegtable "
                                     "WHERE iday = ?1 ORDER BY idx DESC");
    if (!sums.st || !entries.st) return std::nullopt;
    entrytexts lengths(b.names, b.moneyformat);
    // The rows of a small write are kept with their marks: the fits take their texts without a
    // page read. A large one keeps marks only (16 bytes an entry), and the few texts the fits ask
    // for are read.
    constexpr std::size_t keptrows = 4096;
    std::size_t rowskept = 0;
    // The mark and key of the statement's row (iday, Item, suip, jichul, code, idx), and the row
    // itself (withrows); false: beyond a mark.
    const auto markrow = [&](sqlite3_stmt* st, listindex::writtenday& w, bool withrows) {
        const std::optional<money> suip = rawamount(st, 2), jichul = rawamount(st, 3);
        const moneysum step = moneysum(suip.value_or(money())) - jichul.value_or(money());
        rowmark m;
        // An entry beyond what a mark keeps: the list is filled anew, whose pass names it.
        if (!step.fits() || !marklengths(lengths.lengths(st, suip, jichul), m.len)) return false;
        m.step = std::int64_t(step.raw());
        w.marks.push_back(m);
        w.keys.push_back(sqlite3_column_int64(st, 5));
        if (withrows) {
            row& r = w.rows.emplace_back();
            if (const unsigned char* it = sqlite3_column_text(st, 1))
                r.item = rawtext(it, sqlite3_column_bytes(st, 1));
            r.suip = suip;
            r.jichul = jichul;
            if (sqlite3_column_type(st, 4) != SQLITE_NULL) r.codename = lengths.nameof(st);
        }
        return true;
    };
    // Every written day that is listed gets its place in the change first, in the order the
    // book gives them (newest first): the rows read by key go straight into their day's place,
    // found by the day's text as stored (its bytes), without a text made for each row.
    listindex::change& change = out.change;
    std::vector<std::pair<QByteArray, std::size_t>> placeof;
    for (const QString& t : touched) {
        if (t < first) continue;
        placeof.emplace_back(t.toUtf8(), change.days.size());
        change.days.emplace_back().text = t;
    }
    std::sort(placeof.begin(), placeof.end());
    const auto placed = [&](const unsigned char* t, int bytes) -> listindex::writtenday* {
        const QByteArray day = QByteArray::fromRawData(reinterpret_cast<const char*>(t), bytes);
        const auto at = std::lower_bound(placeof.begin(), placeof.end(), day,
                                         [](const auto& e, const QByteArray& d) { return e.first < d; });
        if (at == placeof.end() || at->first != day) return nullptr;
        return &change.days[at->second];
    };
    // The statement's row into its written day; a row without a day, or of a day not listed, is
    // not listed.
    const auto markday = [&](sqlite3_stmt* st) {
        const unsigned char* dt = sqlite3_column_text(st, 0);
        if (!dt) return true;
        listindex::writtenday* w = placed(dt, sqlite3_column_bytes(st, 0));
        if (!w) return true;
        // Their texts are kept (a row of 10,000 written costs about 100 bytes), so that the fits
        // read none.
        const bool kept = w->rows.size() == w->marks.size() && rowskept < 16 * keptrows;
        if (!markrow(st, *w, kept)) return false;
        rowskept += kept ? 1 : 0;
        return true;
    };
    // A write that changed and removed nothing (the book's count of those as it was) added rows
    // only: those under keys above the greatest listed are read (the end of the table, in key
    // order), and a day that gained exactly those keeps its marks below them. A day that holds
    // other rows (a key freed before and used again) is read whole.
    const std::optional<std::int64_t> rewrites = booktotals::rewrites(c);
    const bool addedonly = b.rewritten && rewrites && *rewrites == *b.rewritten;
    // A change of many listed entries is made from the marks of its days and the rows of the keys
    // the book notes as written, when the index keeps its keys; else its days are read again
    // within a limit, beyond which the list is filled anew.
    bool bykeys = false;
    if (!addedonly) {
        std::int64_t listed = 0;
        for (const QString& t : touched)
            if (const std::optional<std::int64_t> n = t < first ? std::nullopt : b.listedn(t)) listed += *n;
        if (listed > b.bykeysfrom && b.keyed) {
            const std::optional<std::int64_t> floor = booktotals::keyfloor(c);
            bykeys = floor && *floor <= b.written;
        }
        if (!bykeys && listed > b.rereadmost) return std::nullopt;
    }
    if (addedonly) {
        rawstatement s(c.handle(), "SELECT iday, Item, suip, jichul, code, idx FROM nayegtable NOT INDEXED "
                                   "WHERE idx > ?1 ORDER BY idx DESC");
        if (!s.st) return std::nullopt;
        sqlite3_bind_int64(s.st, 1, b.topkey);
        int rc;
        while ((rc = sqlite3_step(s.st)) == SQLITE_ROW)
            if (!markday(s.st)) return std::nullopt;
        if (rc != SQLITE_DONE) throw db::error(rc, "The account book could not be read.");
    }
    // The keys written since, newest first (an item of a day comes before the older ones), and
    // where each item is now (none: removed). A key's day before the write was written too, so it
    // is among the touched days, whose marks of those keys are left out.
    std::vector<std::int64_t> rekeyed;
    std::optional<smallcache> small;
    if (bykeys) {
        small.emplace(c.handle());
        rawstatement s(c.handle(),
                       "SELECT t.iday, t.Item, t.suip, t.jichul, t.code, k.idx FROM nayegkeywrites k "
                       "INDEXED BY nayegkeywrites_at LEFT JOIN nayegtable t ON t.idx = k.idx "
                       "WHERE k.at > ?1 ORDER BY k.idx DESC");
        if (!s.st) return std::nullopt;
        sqlite3_bind_int64(s.st, 1, b.written);
        int rc;
        while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
            rekeyed.push_back(sqlite3_column_int64(s.st, 5));
            if (!markday(s.st)) return std::nullopt;
        }
        if (rc != SQLITE_DONE) throw db::error(rc, "The account book could not be read.");
    }
    out.bykeys = bykeys;
    if (bykeys) out.counts.assign(change.days.size(), 0);

    for (std::size_t p = 0; p < change.days.size(); ++p) {
        listindex::writtenday& w = change.days[p];
        const QByteArray day = w.text.toUtf8();
        std::int64_t n = 0;
        sqlite3_reset(sums.st);
        sqlite3_bind_text(sums.st, 1, day.constData(), int(day.size()), SQLITE_STATIC);
        int rc = sqlite3_step(sums.st);
        if (rc == SQLITE_ROW) {
            n = sqlite3_column_int64(sums.st, 0);
            const auto half = [&](int col) {
                const moneysum::wide high = sqlite3_column_int64(sums.st, col),
                                     low = sqlite3_column_int64(sums.st, col + 1);
                return moneysum::fromwide(high * (moneysum::wide(1) << 32) + low);
            };
            w.step = half(1) - half(3);
        } else if (rc != SQLITE_DONE) {
            throw db::error(rc, "The account book could not be read.");
        }
        const std::optional<std::int64_t> had = b.listedn(w.text);
        if (addedonly) {
            const std::int64_t before = had.value_or(0);
            const std::int64_t more = std::int64_t(w.marks.size());
            if (n == before + more) {
                if (had) w.below = before;
                continue;
            }
        }
        if (bykeys) {
            // Which of the day's listed entries stay is known by the index's keys (takefollow).
            out.counts[p] = n;
            continue;
        }
        // Read whole: what the key reads brought to it is read again with the rest.
        rowskept -= std::min(rowskept, w.rows.size());
        w.marks.clear();
        w.rows.clear();
        w.keys.clear();
        if (n > 0) {
            w.marks.reserve(std::size_t(n));
            const bool withrows = rowskept + std::size_t(n) <= keptrows;
            if (withrows) rowskept += std::size_t(n);
            sqlite3_reset(entries.st);
            sqlite3_bind_text(entries.st, 1, day.constData(), int(day.size()), SQLITE_STATIC);
            while ((rc = sqlite3_step(entries.st)) == SQLITE_ROW)
                if (!markrow(entries.st, w, withrows)) return std::nullopt;
            if (rc != SQLITE_DONE) throw db::error(rc, "The account book could not be read.");
            if (std::int64_t(w.marks.size()) != n) return std::nullopt;
        }
    }

    change.written = listindex::keyset(std::move(rekeyed));
    // The book's notes as this read found them, for the list that takes it (notewrites).
    out.last = *last;
    out.rewrites = rewrites;
    std::tie(out.lowkey, out.topkey) = keyrange(c);
    std::tie(out.device, out.inode) = fileof(c);
    return out;
}

bool listing::samefile(const db::connection& c, const followread& r) {
    const auto [device, inode] = fileof(c);
    return inode != 0 && device == r.device && inode == r.inode;
}

bool listing::sameasread(db::connection& c, const followread& r) const {
    // Every write of an entry raises the latest noted write, and a change or removal the count of
    // them: both as read, and the sub lists' names as listed, and the book lists what the read saw.
    const std::optional<std::int64_t> last = booktotals::lastwrite(c);
    return last && *last == r.last && booktotals::rewrites(c) == r.rewrites && samesubnames(c, names);
}

bool listing::takefollow(db::connection& c, followread&& r, moneysum balance) {
    if (!followable(c)) return false;
    listindex::change& change = r.change;
    change.balance = balance;
    if (r.bykeys) {
        if (!index.keyed() || r.counts.size() != change.days.size()) return false;
        for (std::size_t p = 0; p < change.days.size(); ++p) {
            // The day's listed entries whose keys were not written stay; the items written that
            // are of the day now go among them. As many stay as the book counts beside those
            // written: the index's change finds them by their keys, and a day where it finds
            // another number (a write the notes missed) leaves the list to a fill. A day none of
            // whose listed entries stays is checked here.
            listindex::writtenday& w = change.days[p];
            w.stays = r.counts[p] - std::int64_t(w.marks.size());
            if (w.stays < 0) return false;
            if (w.stays == 0)
                if (const std::optional<std::size_t> had = index.find(w.text))
                    for (const std::uint32_t k : index.keysof(*had))
                        if (!change.written.has(k)) return false;
        }
    }

    // The texts a fit asks for are read at the book's new stamp; a change that could not be made
    // whole leaves the list to the keeper's next poll, which fills it anew.
    stamp = stampof(c);
    written = r.last;
    rewritten = r.rewrites;
    lowkey = r.lowkey;
    topkey = r.topkey;
    const std::size_t many = change.days.size();
    if (!changeindex(std::move(change)) || days().empty()) {
        stamp = {};
        return false;
    }
    // A write of many days leaves the blocks of the marks it replaced free among those kept: given
    // back, with what the change itself held, so that the program's memory after a bulk write is
    // what it was before.
    if (many > 256) letgoaside(std::move(r));
    return true;
}

} // namespace gildfern::ledger
