#include "app/keptsums.h"

namespace gildfern::booktotals {

namespace {

// An amount column as msum() counts it (Null as nothing, anything else as its 64-bit integer
// value), split into its two halves.
QString hi(const QString& col) {
    return QStringLiteral("CAST(coalesce(%1, 0) AS INTEGER) / 4294967296").arg(col);
}
QString lo(const QString& col) {
    return QStringLiteral("CAST(coalesce(%1, 0) AS INTEGER) % 4294967296").arg(col);
}

// "n = n + 1, suiphi = suiphi + ..." for the row r (NEW or OLD), sign "+" or "-".
QString adjust(const QString& r, const QString& sign) {
    QString s = QStringLiteral("n = n %1 1").arg(sign);
    for (const QString& c : {QStringLiteral("suip"), QStringLiteral("jichul")}) {
        const QString v = r + u'.' + c;
        s += QStringLiteral(", %1hi = %1hi %2 %3, %1lo = %1lo %2 %4").arg(c, sign, hi(v), lo(v));
    }
    return s;
}

// The day key of a row: items without a day count under "", which no date range reaches.
QString daykey(const QString& r) {
    return QStringLiteral("coalesce(%1.iday, '')").arg(r);
}

QString add(const QString& r) {
    // No conflict clause: an outer statement's clause would override it.
    return QStringLiteral("INSERT INTO nayegdaysum (iday) SELECT %1 WHERE NOT EXISTS "
                          "(SELECT 1 FROM nayegdaysum WHERE iday = %1);\n"
                          "UPDATE nayegdaysum SET %2 WHERE iday = %1;\n"
                          "UPDATE nayegbooksum SET %2;\n")
        .arg(daykey(r), adjust(r, QStringLiteral("+")));
}

QString remove(const QString& r) {
    return QStringLiteral("UPDATE nayegdaysum SET %2 WHERE iday = %1;\n"
                          "UPDATE nayegbooksum SET %2;\n")
        .arg(daykey(r), adjust(r, QStringLiteral("-")));
}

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
    QString s =
        QStringLiteral("CREATE TABLE nayegdaysum (\n"
                       "  iday TEXT PRIMARY KEY, n INTEGER NOT NULL DEFAULT 0,\n"
                       "  suiphi INTEGER NOT NULL DEFAULT 0, suiplo INTEGER NOT NULL DEFAULT 0,\n"
                       "  jichulhi INTEGER NOT NULL DEFAULT 0, jichullo INTEGER NOT NULL DEFAULT 0);\n"
                       "CREATE TABLE nayegbooksum (\n"
                       "  n INTEGER NOT NULL DEFAULT 0,\n"
                       "  suiphi INTEGER NOT NULL DEFAULT 0, suiplo INTEGER NOT NULL DEFAULT 0,\n"
                       "  jichulhi INTEGER NOT NULL DEFAULT 0, jichullo INTEGER NOT NULL DEFAULT 0);\n");
    const QString NEW = QStringLiteral("NEW"), OLD = QStringLiteral("OLD");
    s += QStringLiteral("CREATE TRIGGER nayegtable_sumadd AFTER INSERT ON nayegtable BEGIN\n%1END;\n")
             .arg(add(NEW));
    s += QStringLiteral("CREATE TRIGGER nayegtable_sumdel AFTER DELETE ON nayegtable BEGIN\n%1END;\n")
             .arg(remove(OLD));
    s += QStringLiteral("CREATE TRIGGER nayegtable_sumupd AFTER UPDATE OF iday, suip, jichul ON nayegtable "
                        "BEGIN\n%1%2END;\n")
             .arg(remove(OLD), add(NEW));
    return s;
}

bool haskeptsums(db::connection& book) {
    const std::int64_t parts = book.scalar(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name IN ('nayegdaysum', "
                       "'nayegbooksum')) "
                       "OR (type = 'trigger' AND name IN ('%1', '%2', '%3'))")
            .arg(QLatin1String(triggers[0]), QLatin1String(triggers[1]), QLatin1String(triggers[2])));
    return parts == 5 && book.scalar(QStringLiteral("SELECT count(*) FROM nayegbooksum")) == 1;
}

bool ensurekeptsums(db::connection& book) {
    try {
        if (haskeptsums(book)) return true;
        db::transaction t(book);
        // Whatever part a file holds is made again, so the parts always belong together.
        QString s;
        for (const char* name : triggers)
            s += QStringLiteral("DROP TRIGGER IF EXISTS %1;\n").arg(QLatin1String(name));
        s += QStringLiteral("DROP TABLE IF EXISTS nayegdaysum;\nDROP TABLE IF EXISTS nayegbooksum;\n");
        s += keptsumsschema();
        const QString dk = daykey(QStringLiteral("nayegtable"));
        s += QStringLiteral("INSERT INTO nayegdaysum (iday, n, %1) SELECT %2, count(*), sum(%3), sum(%4), "
                            "sum(%5), sum(%6) FROM nayegtable GROUP BY %2;\n")
                 .arg(halves, dk, hi(QStringLiteral("suip")), lo(QStringLiteral("suip")),
                      hi(QStringLiteral("jichul")), lo(QStringLiteral("jichul")));
        s += QStringLiteral(
                 "INSERT INTO nayegbooksum (n, %1) SELECT coalesce(sum(n), 0), coalesce(sum(suiphi), 0), "
                 "coalesce(sum(suiplo), 0), coalesce(sum(jichulhi), 0), coalesce(sum(jichullo), 0) "
                 "FROM nayegdaysum;\n")
                 .arg(halves);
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
