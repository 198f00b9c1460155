#include "app/keptsums.h"

#include "daywritessql.h" // made by the build from schema/daywrites.sql
#include "keptsumssql.h"  // made by the build from schema/keptsums.sql
#include "rewritessql.h"  // made by the build from schema/rewrites.sql

namespace gildfern::booktotals {

namespace {

const char* const triggers[] = {"nayegtable_sumadd", "nayegtable_sumdel", "nayegtable_sumupd"};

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

} // namespace

QString keptsumsschema() {
    return QString::fromUtf8(keptsumssql);
}

bool haskeptsums(db::connection& book) {
    const std::int64_t parts = book.scalar(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name IN ('nayegdaysum', "
                       "'nayegbooksum')) "
                       "OR (type = 'trigger' AND name IN ('%1', '%2', '%3'))")
            .arg(QLatin1String(triggers[0]), QLatin1String(triggers[1]), QLatin1String(triggers[2])));
    return parts == 5 && book.scalar(QStringLiteral("SELECT count(*) FROM nayegbooksum")) == 1;
}

namespace {

bool hasrewrites(db::connection& book) {
    return book.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = "
                                      "'nayegrewrites') OR (type = 'trigger' AND name IN "
                                      "('nayegtable_rewriteupd', 'nayegtable_rewritedel'))")) == 3 &&
           book.scalar(QStringLiteral("SELECT count(*) FROM nayegrewrites")) == 1;
}

bool hasdaywrites(db::connection& book) {
    return book.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = "
                                      "'nayegdaywrites') OR (type = 'trigger' AND name IN "
                                      "('nayegtable_dayadd', 'nayegtable_daydel', 'nayegtable_dayupd')) OR "
                                      "(type = 'index' AND name = 'nayegdaywrites_at')")) == 5;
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

std::optional<std::int64_t> rewrites(db::connection& book) {
    if (!hasrewrites(book)) return std::nullopt;
    return book.scalar(QStringLiteral("SELECT n FROM nayegrewrites"));
}

bool ensurekeptsums(db::connection& book) {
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
        if (haskeptsums(book)) return true;
        db::transaction t(book);
        // Whatever part a file holds is made again, so the parts always belong together.
        QString s;
        for (const char* name : triggers)
            s += QStringLiteral("DROP TRIGGER IF EXISTS %1;\n").arg(QLatin1String(name));
        s += QStringLiteral("DROP TABLE IF EXISTS nayegdaysum;\nDROP TABLE IF EXISTS nayegbooksum;\n");
        s += keptsumsschema();
        book.script(s);
        t.commit();
        return true;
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

std::optional<keptpair> keptday(db::connection& book, const QDate& day) {
    if (!haskeptsums(book)) return std::nullopt;
    db::statement s =
        book.query(QStringLiteral("SELECT %1 FROM nayegdaysum WHERE iday = ?").arg(halves), day);
    return pairat(s);
}

} // namespace gildfern::booktotals
