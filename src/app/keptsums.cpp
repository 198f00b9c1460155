#include "app/keptsums.h"

#include "daywritessql.h" // made by the build from schema/daywrites.sql
#include "keptsumssql.h"  // made by the build from schema/keptsums.sql
#include "replacedsql.h"  // made by the build from schema/replaced.sql
#include "rewritessql.h"  // made by the build from schema/rewrites.sql

#include <QStringList>
#include <initializer_list>
#include <mutex>
#include <sqlite3.h>

namespace gildfern::booktotals {

namespace {

const char* const triggers[] = {"nayegtable_sumadd", "nayegtable_sumdel", "nayegtable_sumupd"};
// The note of what a REPLACE removed and the triggers that keep the totals with it under any
// settings (schema/replaced.sql).
const char* const replacetriggers[] = {"nayegtable_replins", "nayegtable_replupd", "nayegtable_repldel",
                                       "nayegtable_sumrepl", "nayegtable_sumreplupd"};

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

// How many of the named tables, triggers and indexes the file holds, in one read of its schema
// (the lists' refresh asks after every write).
std::int64_t partson(db::connection& book, std::initializer_list<const char*> tables,
                     std::initializer_list<const char*> triggernames,
                     std::initializer_list<const char*> indexes = {}) {
    const auto names = [](std::initializer_list<const char*> l) {
        QStringList q;
        for (const char* n : l)
            q << QStringLiteral("'%1'").arg(QLatin1String(n));
        return q.join(QStringLiteral(", "));
    };
    QString sql =
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name IN (%1)) OR "
                       "(type = 'trigger' AND name IN (%2))")
            .arg(names(tables), names(triggernames));
    if (indexes.size() > 0)
        sql += QStringLiteral(" OR (type = 'index' AND name IN (%1))").arg(names(indexes));
    return book.scalar(sql);
}

// The totals as kept before replaced.sql: their own tables, triggers and book row.
bool haskeptsumsalone(db::connection& book) {
    return partson(book, {"nayegdaysum", "nayegbooksum"}, {triggers[0], triggers[1], triggers[2]}) == 5 &&
           book.scalar(QStringLiteral("SELECT count(*) FROM nayegbooksum")) == 1;
}

bool hasreplacenote(db::connection& book) {
    return partson(book, {"nayegreplaced"},
                   {replacetriggers[0], replacetriggers[1], replacetriggers[2], replacetriggers[3],
                    replacetriggers[4]}) == 6;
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
    if (haskeptsums(book) || !haskeptsumsalone(book)) return;
    verdict v = moment(book);
    v.right = countright(book);
    const std::lock_guard<std::mutex> g(verdictlock);
    readahead = v;
}

QString keptsumsschema() {
    return QString::fromUtf8(keptsumssql) + QLatin1Char('\n') + QString::fromUtf8(replacedsql);
}

bool haskeptsums(db::connection& book) {
    return haskeptsumsalone(book) && hasreplacenote(book);
}

namespace {

bool hasrewrites(db::connection& book) {
    return partson(book, {"nayegrewrites", "nayegreplaced"},
                   {"nayegtable_rewriteupd", "nayegtable_rewritedel", "nayegtable_rewriterepl"}) == 5 &&
           book.scalar(QStringLiteral("SELECT count(*) FROM nayegrewrites")) == 1;
}

// The days and keys written: an older book whose day triggers note no keys lacks the key tables.
bool hasdaywrites(db::connection& book) {
    return partson(book, {"nayegdaywrites", "nayegreplaced", "nayegkeywrites", "nayegkeyfloor"},
                   {"nayegtable_dayadd", "nayegtable_daydel", "nayegtable_dayupd", "nayegtable_dayrepl",
                    "nayegtable_dayreplupd"},
                   {"nayegdaywrites_at", "nayegkeywrites_at"}) == 11 &&
           book.scalar(QStringLiteral("SELECT count(*) FROM nayegkeyfloor")) == 1;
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

bool ensurekeptsums(db::connection& book) {
    // The totals first: the days written and the count of rewrites read the note they bring.
    bool kept = true;
    try {
        if (!haskeptsums(book)) {
            db::transaction t(book);
            // Totals kept before a REPLACE was followed under any settings are right only if no
            // program replaced an item with recursive triggers off meanwhile. Such a write left the
            // replaced item counted, and nothing takes a count away twice, so a count equal to the
            // items' says that none did: then only the note is added, else the totals are filled
            // again from the items.
            if (haskeptsumsalone(book) && keptright(book)) {
                book.script(QString::fromUtf8(replacedsql));
            } else {
                // Whatever part a file holds is made again, so the parts always belong together.
                QString s;
                for (const char* name : triggers)
                    s += QStringLiteral("DROP TRIGGER IF EXISTS %1;\n").arg(QLatin1String(name));
                s +=
                    QStringLiteral("DROP TABLE IF EXISTS nayegdaysum;\nDROP TABLE IF EXISTS nayegbooksum;\n");
                s += keptsumsschema();
                book.script(s);
            }
            t.commit();
        }
    } catch (const db::error&) {
        kept = false; // summed from the items on each read instead
    }
    try {
        if (!hasrewrites(book)) {
            db::transaction t(book);
            book.script(QString::fromUtf8(rewritessql));
            t.commit();
        }
    } catch (const db::error&) {
        // Without the count, a list of the book is read again after any write of another program.
    }
    try {
        if (!hasdaywrites(book)) {
            db::transaction t(book);
            book.script(QString::fromUtf8(daywritessql));
            t.commit();
        }
    } catch (const db::error&) {
        // Without the days written, a list of the book is read again after such a write.
    }
    try {
        // The keys noted would otherwise grow with every key ever written. A list that noted a
        // number below the raised floor finds it so and reads as it would without the notes. When
        // nothing is noted (most opens) this costs one EXISTS, however large the book.
        if (hasdaywrites(book) &&
            book.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM nayegkeywrites)"))) {
            db::transaction t(book);
            book.script(QStringLiteral("DELETE FROM nayegkeywrites;\n"
                                       "UPDATE nayegkeyfloor SET at = (SELECT coalesce(max(at), 0) FROM "
                                       "nayegdaywrites);"));
            t.commit();
        }
    } catch (const db::error&) {
        // A book that cannot be written keeps its notes; they only grow until an open can clear them.
    }
    return kept;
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

std::optional<keptpair> keptday(db::connection& book, const QDate& day) {
    if (!haskeptsums(book)) return std::nullopt;
    db::statement s =
        book.query(QStringLiteral("SELECT %1 FROM nayegdaysum WHERE iday = ?").arg(halves), day);
    return pairat(s);
}

} // namespace gildfern::booktotals
