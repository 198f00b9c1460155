#include "app/keptsums.h"
#include "app/keptfill.h"
#include "app/keptwriters.h"

#include "daywritessql.h" // made by the build from schema/daywrites.sql
#include "keptsumssql.h"  // made by the build from schema/keptsums.sql
#include "replacedsql.h"  // made by the build from schema/replaced.sql
#include "rewritessql.h"  // made by the build from schema/rewrites.sql

#include "platform/dbwait.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <mutex>
#include <sqlite3.h>

namespace gildfern::booktotals {

namespace {

const char* const sumtriggers[] = {"nayegtable_sumadd", "nayegtable_sumdel", "nayegtable_sumupd"};
// The note of what a REPLACE removed (schema/replaced.sql): the triggers that keep the note, which
// the totals, the count and the days written all read, and those that take the replaced item out
// of the totals.
const char* const notetriggers[] = {"nayegtable_replins", "nayegtable_replupd", "nayegtable_repldel"};
const char* const sumrepltriggers[] = {"nayegtable_sumrepl", "nayegtable_sumreplupd"};
const char* const rewritetriggers[] = {"nayegtable_rewriteupd", "nayegtable_rewritedel",
                                       "nayegtable_rewriterepl"};
const char* const daytriggers[] = {"nayegtable_dayadd", "nayegtable_daydel", "nayegtable_dayupd",
                                   "nayegtable_dayrepl", "nayegtable_dayreplupd"};

// The text of every trigger the program's schema makes, as the engine keeps it (sqlite_master.sql),
// by name: made once, by the engine itself, from the scripts compiled in, in a database in memory
// that holds the columns they read. Empty should that fail: then no book is taken to keep its sums.
using texts = std::map<QString, QString>;
const texts& madetexts() {
    static const texts made = [] {
        texts m;
        sqlite3* h = nullptr;
        if (sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK) {
            const QByteArray all =
                QByteArrayLiteral(
                    "CREATE TABLE nayegtable (idx INTEGER PRIMARY KEY AUTOINCREMENT, iday TEXT, "
                    "suip INTEGER, jichul INTEGER);\n") +
                keptsumssql + '\n' + replacedsql + '\n' + rewritessql + '\n' + daywritessql;
            sqlite3_stmt* st = nullptr;
            if (sqlite3_exec(h, all.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                sqlite3_prepare_v2(h, "SELECT name, sql FROM sqlite_master WHERE type = 'trigger'", -1, &st,
                                   nullptr) == SQLITE_OK)
                while (sqlite3_step(st) == SQLITE_ROW)
                    m[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] =
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            sqlite3_finalize(st);
        }
        sqlite3_close(h);
        return m;
    }();
    return made;
}

// What of its parts a book holds as the program makes them: their tables and indexes by name and
// kind, their triggers by text, and no other trigger writing their tables.
struct parts {
    bool sumsalone = false; // the totals' two tables and their three triggers
    bool nonote = false;    // none of the triggers of the note (a book from before it)
    bool note = false;      // the note's table and triggers
    bool sums = false;      // sumsalone, the note and the triggers that take a replaced item out
    bool rewrites = false;  // the count's table and triggers, and the note
    bool daywrites = false; // the days' and keys' tables, indexes and triggers, and the note
    // Another program's object stands in the way of the part: it is left as it is, and the part
    // is not made again while it stands.
    bool sumsblocked = false, rewritesblocked = false, daysblocked = false;
    others of; // those objects, as the user is told them (those in the way of the totals)
};

parts readparts(db::connection& book) {
    texts triggers;
    std::map<QString, QString> kinds; // every table, index and view of the parts' names (lower case)
    std::vector<schemarow> schema;
    {
        db::statement s =
            book.query(QStringLiteral("SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_master"));
        while (s.next()) {
            schema.push_back({s.text(0), s.text(1), s.text(2), s.text(3)});
            const schemarow& r = schema.back();
            if (r.type == QLatin1String("trigger"))
                triggers[r.name] = r.sql;
            else if (keptnamed(r.name))
                kinds[r.name.toLower()] = r.type;
        }
    }
    const texts& made = madetexts();
    parts p;
    const auto block = [&](const keptobject* k) {
        p.sumsblocked = p.sumsblocked || k->sums;
        p.rewritesblocked = p.rewritesblocked || k->rewrites;
        p.daysblocked = p.daysblocked || k->daywrites;
    };
    for (const auto& [name, kind] : kinds) {
        const keptobject* k = keptnamed(name);
        if (kind == QLatin1String(k->kind)) continue;
        block(k);
        if (k->sums) p.of.misfits << kind + QLatin1Char(' ') + name;
    }
    // Another program's trigger under a name of its own that writes what the program keeps: what
    // it writes is not what the items hold. A trigger of the program's name whose text differs
    // fails the part it belongs to below.
    std::vector<const schemarow*> others;
    for (const schemarow& r : schema)
        if (r.type == QLatin1String("trigger") && made.count(r.name) == 0 && !namedin(r.sql).isEmpty())
            others.push_back(&r);
    if (!others.empty())
        for (const auto& [trigger, w] : keptwriters(schema, others)) {
            bool sums = false;
            for (const QString& table : w.tables) {
                const keptobject* k = keptnamed(table);
                block(k);
                sums = sums || k->sums;
            }
            if (!sums) continue;
            QString name = trigger;
            for (const schemarow* r : others)
                if (r->name.toLower() == trigger) name = r->name;
            (w.unread ? p.of.unread : p.of.writers) << name;
        }
    const auto asmade = [&](std::initializer_list<const char*> names) {
        for (const char* n : names) {
            const QString name = QLatin1String(n);
            const auto want = made.find(name);
            const auto has = triggers.find(name);
            if (want == made.end() || has == triggers.end() || has->second != want->second) return false;
        }
        return true;
    };
    const auto there = [&](std::initializer_list<const char*> names) {
        for (const char* n : names) {
            const auto k = kinds.find(QLatin1String(n));
            if (k == kinds.end() || k->second != QLatin1String(keptnamed(k->first)->kind)) return false;
        }
        return true;
    };
    p.sumsalone = !p.sumsblocked && there({"nayegdaysum", "nayegbooksum"}) &&
                  asmade({sumtriggers[0], sumtriggers[1], sumtriggers[2]});
    p.note = there({"nayegreplaced"}) && asmade({notetriggers[0], notetriggers[1], notetriggers[2]});
    p.nonote = true;
    for (const char* n :
         {notetriggers[0], notetriggers[1], notetriggers[2], sumrepltriggers[0], sumrepltriggers[1]})
        p.nonote = p.nonote && triggers.count(QLatin1String(n)) == 0;
    p.sums = p.sumsalone && p.note && asmade({sumrepltriggers[0], sumrepltriggers[1]});
    p.rewrites = !p.rewritesblocked && p.note && there({"nayegrewrites"}) &&
                 asmade({rewritetriggers[0], rewritetriggers[1], rewritetriggers[2]});
    p.daywrites = !p.daysblocked && p.note &&
                  there({"nayegdaywrites", "nayegkeywrites", "nayegkeyfloor", "nayegdaywrites_at",
                         "nayegkeywrites_at"}) &&
                  asmade({daytriggers[0], daytriggers[1], daytriggers[2], daytriggers[3], daytriggers[4]});
    return p;
}

// The parts as last read for a connection's open, with the schema version they were read at: the
// schema changes only with that version, so a book asked after every write reads one header value.
struct readat {
    std::uint64_t openid = 0;
    std::int64_t version = -1;
    parts p;
};
std::mutex partslock;
std::vector<readat> partsread; // the few opens asked lately

std::int64_t schemaversion(db::connection& book) {
    return book.scalar(QStringLiteral("PRAGMA schema_version"));
}

parts partsof(db::connection& book) {
    const std::uint64_t id = book.openid();
    const std::int64_t version = schemaversion(book);
    {
        const std::lock_guard<std::mutex> g(partslock);
        for (const readat& r : partsread)
            if (r.openid == id && r.version == version) return r.p;
    }
    const parts p = readparts(book);
    // Kept only when the schema did not change while it was read.
    if (schemaversion(book) == version) {
        const std::lock_guard<std::mutex> g(partslock);
        std::erase_if(partsread, [&](const readat& r) { return r.openid == id; });
        if (partsread.size() >= 16) partsread.erase(partsread.begin());
        partsread.push_back({id, version, p});
    }
    return p;
}

// Forgets what was read for a connection's open: a transaction of its own that changed the schema
// was rolled back, and the version it read within it may come again with another schema.
void forgetparts(db::connection& book) {
    const std::lock_guard<std::mutex> g(partslock);
    std::erase_if(partsread, [&](const readat& r) { return r.openid == book.openid(); });
}

// The opens whose kept totals were counted and found not to agree with the items, each at the
// schema version of that count: not trusted while the version stays (the upkeep makes them again,
// which moves it). A rolled-back upkeep leaves the version, and the distrust, as they were.
struct distrusted {
    std::uint64_t openid = 0;
    std::int64_t version = -1;
    std::optional<keptpair> bookoff; // what the count found the book's row off by
};
std::vector<distrusted> distrust; // under partslock
// The opens the start read ahead (checkahead) whose first count is still to be read beside the
// window, however short the book.
std::vector<std::uint64_t> besidefirst; // under partslock

bool trusted(db::connection& book) {
    const std::uint64_t id = book.openid();
    {
        const std::lock_guard<std::mutex> g(partslock);
        if (std::none_of(distrust.begin(), distrust.end(),
                         [&](const distrusted& d) { return d.openid == id; }))
            return true;
    }
    const std::int64_t version = schemaversion(book);
    const std::lock_guard<std::mutex> g(partslock);
    return std::none_of(distrust.begin(), distrust.end(),
                        [&](const distrusted& d) { return d.openid == id && d.version == version; });
}

bool onerow(db::connection& book, const char* table) {
    return book.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))) == 1;
}

moneysum join(db::statement& s, int col) {
    const moneysum::wide high = s.integer(col), low = s.integer(col + 1);
    return moneysum::fromwide(high * (moneysum::wide(1) << 32) + low);
}

keptpair pairat(db::statement& s) {
    keptpair p;
    if (s.next()) {
        p.income = join(s, 0);
        p.expense = join(s, 2);
    }
    return p;
}

const QString halves = QStringLiteral("suiphi, suiplo, jichulhi, jichullo");

// The totals as kept before replaced.sql: their own tables, triggers and book row, without the note.
bool oldtotals(db::connection& book) {
    const parts p = partsof(book);
    return p.sumsalone && p.nonote && onerow(book, "nayegbooksum");
}

// Whether the totals of a book kept before the note are right (a count equal to the items'), as
// read on a connection at a moment: its open, its own changes and the file's version of others'.
struct verdict {
    std::uint64_t openid = 0;
    std::int64_t changes = -1, version = -1;
    bool right = false;
};
std::mutex verdictlock;
std::optional<verdict> readahead;

verdict moment(db::connection& book) {
    return {book.openid(), static_cast<std::int64_t>(sqlite3_total_changes(book.handle())),
            book.scalar(QStringLiteral("PRAGMA data_version")), false};
}

bool countright(db::connection& book) {
    return book.scalar(QStringLiteral("SELECT n FROM nayegbooksum")) ==
           book.scalar(QStringLiteral("SELECT count(*) FROM nayegtable"));
}

// The verdict read ahead when the book is as it was then; else read now.
bool keptright(db::connection& book) {
    const verdict now = moment(book);
    {
        const std::lock_guard<std::mutex> g(verdictlock);
        if (readahead && readahead->openid == now.openid && readahead->changes == now.changes &&
            readahead->version == now.version)
            return readahead->right;
    }
    return countright(book);
}

} // namespace

void checkahead(db::connection& book) {
    if (haskeptsums(book)) {
        // Not counted here: what waits for the password check would wait for the count too (on a
        // short book it still takes the interface thread and the memory the check runs on). The
        // open's upkeep reads it beside the window.
        const std::lock_guard<std::mutex> g(partslock);
        besidefirst.assign(1, book.openid()); // the start's one open
        return;
    }
    if (!oldtotals(book)) return;
    verdict v = moment(book);
    v.right = countright(book);
    const std::lock_guard<std::mutex> g(verdictlock);
    readahead = v;
}

QString keptsumsschema() {
    return QString::fromUtf8(keptsumssql) + QLatin1Char('\n') + QString::fromUtf8(replacedsql);
}

std::size_t schemabutsums(db::connection& book) {
    QSet<QString> own = {QStringLiteral("nayegdaysum"), QStringLiteral("nayegbooksum")};
    for (const char* name : sumtriggers)
        own << QLatin1String(name);
    for (const char* name : sumrepltriggers)
        own << QLatin1String(name);
    QByteArray all;
    db::statement s = book.query(QStringLiteral(
        "SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_master ORDER BY type, name"));
    while (s.next()) {
        const QString type = s.text(0), name = s.text(1), table = s.text(2);
        // The two tables, the index of the day's key, and the program's triggers of that name;
        // another program's trigger on a kept table is not the program's.
        const bool ownkind =
            type == QLatin1String("table") || type == QLatin1String("trigger") ||
            (type == QLatin1String("index") && name.startsWith(QLatin1String("sqlite_autoindex_")));
        if (ownkind && own.contains(type == QLatin1String("index") ? table : name)) continue;
        for (int c = 0; c < 4; ++c)
            all += s.text(c).toUtf8() + '\0';
    }
    return qHash(all);
}

bool haskeptsums(db::connection& book) {
    return partsof(book).sums && onerow(book, "nayegbooksum") && trusted(book);
}

namespace {

// Runs reads in one read of the book: the caller's transaction, or one of its own.
template <class F> auto inoneread(db::connection& book, F&& reads) {
    if (book.intransaction()) return reads();
    book.exec("BEGIN");
    try {
        auto r = reads();
        book.exec("COMMIT");
        return r;
    } catch (...) {
        try {
            book.exec("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

// The sum of one half (schema/keptsums.sql) of an amount column over the items, as the triggers
// add them: the high part (amount / 2^32) or the remainder.
QString summedhalf(const char* column, bool high) {
    return QStringLiteral("coalesce(sum(CAST(coalesce(%1, 0) AS INTEGER) %2 4294967296), 0)")
        .arg(QLatin1String(column), high ? QStringLiteral("/") : QStringLiteral("%"));
}

// Whether the kept totals agree with what the book holds: the book's row holds as many items and
// the same income and expense, half by half, as the items, and the sums of its day rows; with what
// the items pass the book's row by. Halves summed cannot pass 64 bits for any book the file can
// hold; kept figures so far off that their sum does (a direct write) do not agree, and no amount
// is known for them.
void agrees(db::connection& book, countverdict& v) {
    try {
        const QString items =
            QStringLiteral("SELECT count(*) AS n, %1 AS suiphi, %2 AS suiplo, %3 AS jichulhi, "
                           "%4 AS jichullo FROM nayegtable")
                .arg(summedhalf("suip", true), summedhalf("suip", false), summedhalf("jichul", true),
                     summedhalf("jichul", false));
        const QString days = QStringLiteral(
            "SELECT coalesce(sum(n), 0) AS n, coalesce(sum(suiphi), 0) AS suiphi, coalesce(sum(suiplo), 0) "
            "AS "
            "suiplo, coalesce(sum(jichulhi), 0) AS jichulhi, coalesce(sum(jichullo), 0) AS jichullo FROM "
            "nayegdaysum");
        // Compared as the engine compares them (a kept text is no number), then the book row's
        // halves and the items'.
        QStringList same;
        for (const char* c : {"n", "suiphi", "suiplo", "jichulhi", "jichullo"})
            same << QStringLiteral("b.%1 = i.%1 AND b.%1 = d.%1").arg(QLatin1String(c));
        db::statement s = book.query(
            QStringLiteral("SELECT %1, b.suiphi, b.suiplo, b.jichulhi, b.jichullo, i.suiphi, i.suiplo, "
                           "i.jichulhi, i.jichullo FROM nayegbooksum b, (%2) i, (%3) d")
                .arg(same.join(QStringLiteral(" AND ")), items, days));
        const bool row = s.next();
        v.agree = row && s.integer(0) == 1;
        // Read from the row as keptbook reads it, so that the row plus this is the items' sum.
        if (row && !v.agree) v.bookoff = keptpair{join(s, 5) - join(s, 1), join(s, 7) - join(s, 3)};
    } catch (const db::error& e) {
        if (e.code() != SQLITE_ERROR) throw; // else a sum past 64 bits
        v.agree = false;
        v.bookoff.reset();
    }
}

} // namespace

std::optional<countverdict> countkept(db::connection& book) {
    return inoneread(book, [&]() -> std::optional<countverdict> {
        if (!partsof(book).sums || !onerow(book, "nayegbooksum")) return std::nullopt;
        countverdict v;
        v.version = schemaversion(book);
        agrees(book, v);
        return v;
    });
}

void takecount(db::connection& book, const countverdict& v) {
    if (v.agree || schemaversion(book) != v.version) return; // made again since: counted anew
    const std::lock_guard<std::mutex> g(partslock);
    std::erase_if(distrust, [&](const distrusted& d) { return d.openid == book.openid(); });
    distrust.push_back({book.openid(), v.version, v.bookoff});
}

std::int64_t keyspan(db::connection& book) {
    // Read in two steps of the key's index: each end asked on its own, as the engine takes a lone
    // min() or max() from the index's end but reads every row for both in one expression (about
    // 90 ms at 1,000,000 items, at every open).
    return book.scalar(QStringLiteral(
        "SELECT coalesce((SELECT max(idx) FROM nayegtable) - (SELECT min(idx) FROM nayegtable) + 1, 0)"));
}

std::optional<countverdict> distrustof(db::connection& book) {
    if (trusted(book)) return std::nullopt;
    return countverdict{false, schemaversion(book), std::nullopt};
}

bool sumsowed(db::connection& book) {
    return !haskeptsums(book) && !partsof(book).sumsblocked;
}

bool countifcheap(db::connection& book, std::int64_t cheap) {
    {
        const std::lock_guard<std::mutex> g(partslock);
        if (std::erase(besidefirst, book.openid()) > 0) return false;
    }
    if (keyspan(book) > cheap) return false;
    if (const std::optional<countverdict> v = countkept(book)) takecount(book, *v);
    return true;
}

namespace {

bool hasrewrites(db::connection& book) {
    return partsof(book).rewrites && onerow(book, "nayegrewrites");
}

// The days and keys written: an older book whose day triggers note no keys lacks the key tables.
bool hasdaywrites(db::connection& book) {
    return partsof(book).daywrites && onerow(book, "nayegkeyfloor");
}

// Makes the kept sums again as the program makes them, in the caller's transaction.
void remakesums(db::connection& book) {
    // Totals kept before a REPLACE was followed under any settings are right only if no program
    // replaced an item with recursive triggers off meanwhile. Such a write left the replaced item
    // counted, and nothing takes a count away twice, so a count equal to the items' says that none
    // did: then only the note is added. Otherwise (a part missing, or a trigger whose text is not
    // the program's: it may have done nothing for any number of writes) the totals are filled again
    // from the items.
    if (oldtotals(book) && keptright(book)) {
        book.script(QString::fromUtf8(replacedsql));
        return;
    }
    // Whatever part a file holds is made again, so the parts always belong together.
    QString s;
    for (const char* name : sumtriggers)
        s += QStringLiteral("DROP TRIGGER IF EXISTS %1;\n").arg(QLatin1String(name));
    s += QStringLiteral("DROP TABLE IF EXISTS nayegdaysum;\nDROP TABLE IF EXISTS nayegbooksum;\n");
    s += keptsumsschema();
    book.script(s);
    filldays(book);
}

} // namespace

std::optional<std::int64_t> lastwrite(db::connection& book) {
    if (!hasdaywrites(book)) return std::nullopt;
    return book.scalar(QStringLiteral("SELECT coalesce(max(at), 0) FROM nayegdaywrites"));
}

std::vector<QString> dayswritten(db::connection& book, std::int64_t since) {
    std::vector<QString> out;
    db::statement s =
        // By the numbers (a few rows), not the days in order (every day the book has).
        book.query(QStringLiteral("SELECT iday FROM nayegdaywrites INDEXED BY nayegdaywrites_at WHERE at > ? "
                                  "ORDER BY +iday DESC"),
                   since);
    while (s.next())
        out.push_back(s.text(0));
    return out;
}

std::optional<std::int64_t> keyfloor(db::connection& book) {
    if (!hasdaywrites(book)) return std::nullopt;
    return book.scalar(QStringLiteral("SELECT at FROM nayegkeyfloor"));
}

std::vector<std::int64_t> keyswritten(db::connection& book, std::int64_t since) {
    std::vector<std::int64_t> out;
    db::statement s = book.query(
        QStringLiteral(
            "SELECT idx FROM nayegkeywrites INDEXED BY nayegkeywrites_at WHERE at > ? ORDER BY idx"),
        since);
    while (s.next())
        out.push_back(s.integer(0));
    return out;
}

std::optional<std::int64_t> rewrites(db::connection& book) {
    if (!hasrewrites(book)) return std::nullopt;
    return book.scalar(QStringLiteral("SELECT n FROM nayegrewrites"));
}

upkeep tidy(db::connection& book, bool clearkeys, int* failure, upkeepwrite* wrote) {
    if (wrote) *wrote = {};
    try {
        // Nothing the user asked for waits for this: a book another program holds is left for later.
        const db::waitguard atonce(book, db::lockwait::none());
        // The keys noted would otherwise grow with every key ever written. A list that noted a
        // number below the raised floor finds it so and reads as it would without the notes. When
        // nothing is noted (most opens) this costs one EXISTS, however large the book.
        const auto noted = [&] {
            return clearkeys && hasdaywrites(book) &&
                   book.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM nayegkeywrites)")) != 0;
        };
        // A part another program's object stands in the way of is not made again: that object is
        // left as it is, and what the part would keep is read from the items meanwhile.
        const auto owed = [&] {
            const parts p = partsof(book);
            const bool sums = !haskeptsums(book) && !p.sumsblocked;
            const bool note = p.note || sums;
            return std::array<bool, 3>{sums, !hasrewrites(book) && !p.rewritesblocked && note,
                                       !hasdaywrites(book) && !p.daysblocked && note};
        };
        if (owed() == std::array<bool, 3>{false, false, false} && !noted()) return upkeep::done;
        db::transaction t(book);
        // As the book is now that no other program can write it.
        const std::array<bool, 3> make = owed();
        // The connection's count of changes and the book's data version (as a bookstamp holds
        // them), read within the transaction: no other program commits until it ends.
        const auto stamp = [&] {
            return std::pair<std::int64_t, std::int64_t>(std::int64_t(sqlite3_total_changes(book.handle())),
                                                         book.scalar(QStringLiteral("PRAGMA data_version")));
        };
        // Totals made again are followed as a change of the schema; the notes and their clearing
        // write only tables no list shows.
        upkeepwrite w;
        const bool listsstand = !make[0];
        if (listsstand) w.before = stamp();
        // The totals first: the days written and the count of rewrites read the note they bring.
        if (make[0]) remakesums(book);
        if (make[1]) book.script(QString::fromUtf8(rewritessql));
        if (make[2]) book.script(QString::fromUtf8(daywritessql));
        bool ownonly = true;
        if (noted()) {
            // Every row the two statements change is their own: a trigger of another program that
            // wrote anything with them shows in the connection's count of changes.
            const std::int64_t from = std::int64_t(sqlite3_total_changes(book.handle()));
            const std::int64_t own =
                std::int64_t(book.exec(QStringLiteral("DELETE FROM nayegkeywrites"))) +
                book.exec(QStringLiteral("UPDATE nayegkeyfloor SET at = (SELECT coalesce(max(at), 0) FROM "
                                         "nayegdaywrites)"));
            ownonly = std::int64_t(sqlite3_total_changes(book.handle())) - from == own;
        }
        if (listsstand) {
            w.after = stamp();
            w.notesmade = make[1] || make[2];
            // The notes' scripts write their own tables only; a trigger on one of them is another
            // program's (the program's own are all on the items), and may have written anything.
            w.keepslists = ownonly && w.after.second == w.before.second &&
                           book.scalar(QStringLiteral(
                               "SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND "
                               "lower(tbl_name) IN ('nayegrewrites', 'nayegdaywrites', 'nayegkeywrites', "
                               "'nayegkeyfloor', 'nayegreplaced'))")) == 0;
        }
        t.commit();
        if (wrote && w.keepslists) *wrote = w;
        return upkeep::done;
    } catch (const db::error& e) {
        forgetparts(book);
        if (failure) *failure = e.kind() == db::faultkind::gone ? -1 : e.code();
        return e.kind() == db::faultkind::busy ? upkeep::later : upkeep::cannot;
    }
}

others othersof(db::connection& book) {
    return partsof(book).of;
}

bool ensurekeptsums(db::connection& book) {
    tidy(book, true);
    try {
        return haskeptsums(book);
    } catch (const db::error&) {
        return false;
    }
}

std::optional<keptpair> keptbook(db::connection& book) {
    if (!haskeptsums(book)) return std::nullopt;
    db::statement s = book.query(QStringLiteral("SELECT %1 FROM nayegbooksum").arg(halves));
    return pairat(s);
}

std::optional<keptpair> keptdays(db::connection& book, const QDate& from, const QDate& to) {
    if (!haskeptsums(book)) return std::nullopt;
    db::statement s =
        book.query(QStringLiteral("SELECT sum(suiphi), sum(suiplo), sum(jichulhi), sum(jichullo) "
                                  "FROM nayegdaysum WHERE iday >= ? AND iday < ?"),
                   from, to);
    return pairat(s);
}

std::optional<keptpair> countedbook(db::connection& book) {
    if (!partsof(book).sums || !onerow(book, "nayegbooksum")) return std::nullopt;
    const std::int64_t version = schemaversion(book);
    std::optional<keptpair> off;
    {
        const std::lock_guard<std::mutex> g(partslock);
        for (const distrusted& d : distrust)
            if (d.openid == book.openid() && d.version == version) off = d.bookoff;
    }
    if (!off) return std::nullopt;
    db::statement s = book.query(QStringLiteral("SELECT %1 FROM nayegbooksum").arg(halves));
    keptpair p = pairat(s);
    p.income += off->income;
    p.expense += off->expense;
    return p;
}

std::optional<keptpair> keptday(db::connection& book, const QDate& day) {
    if (!haskeptsums(book)) return std::nullopt;
    db::statement s =
        book.query(QStringLiteral("SELECT %1 FROM nayegdaysum WHERE iday = ?").arg(halves), day);
    return pairat(s);
}

} // namespace gildfern::booktotals
