/*
 * Creates a temporary folder with a full set of data files and fills its book with repeatable
 * random data. The constructor makes the files, registers the book in the master file's jangtable,
 * then writes groups, sub lists, ledger items, rules and, if asked, budgets in one transaction.
 * Sub list codes tie these tables together, and their first character decides whether an amount is
 * income or expense. Further copies of the finished book can be registered beside it with addcopy.
 */
#include "common/genbook.h"

#include "app/config.h"
#include "app/datafiles.h"
#include "platform/db.h"

#include <QDate>
#include <QFile>
#include <cstdio>
#include <random>
#include <stdexcept>

namespace gildfern::bench {

namespace {
const QString alphabet = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
}

// Eight sub lists per group: group "0" (income) first, then the expense groups.
QString subcode(int i) {
    // Sub list 0 is "01", 7 is "08", 8 is "11" and 10 is "13". The 36 characters of the alphabet
    // allow 36 groups, so i must stay below 288.
    return QString(alphabet[i / 8]) + alphabet[1 + i % 8];
}

generatedbook::generatedbook(const bookshape& shape) : shape_(shape) {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    // Must be set before key() is called, because key() reads the configuration from this folder.
    folder_ = dir_.path();
    datafiles::make(QStringLiteral(GILDFERN_SCHEMA_DIR), folder_, key());

    db::connection m;
    m.open(datafiles::masterfile(folder_), key());
    m.exec(QStringLiteral("INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Sample', 'master', 1)"));

    db::connection c;
    c.open(bookfile(), key());
    // The fixed seed lets repeated benchmark runs work on the same book. All tables draw from this
    // one generator, so the order of the blocks below is part of the result.
    std::mt19937_64 rnd(20261212);
    db::transaction t(c);

    // Rounds up so that a partly filled group gets its row too: 20 sub lists make (20 + 7) / 8 = 3
    // groups, matching the i / 8 in subcode.
    const int groups = (shape.subs + 7) / 8;
    {
        // Desc is quoted because it is an SQL keyword.
        db::statement g =
            c.prepare(QStringLiteral("INSERT INTO codekindtable (codekind, \"Desc\") VALUES (?, ?)"));
        for (int k = 0; k < groups; ++k) {
            g.reset();
            g.bindall(QString(alphabet[k]),
                      k == 0 ? QStringLiteral("Income") : QStringLiteral("Group %1").arg(k));
            g.run();
        }
        db::statement s = c.prepare(QStringLiteral("INSERT INTO codesub (code, CodeName) VALUES (?, ?)"));
        for (int i = 0; i < shape.subs; ++i) {
            s.reset();
            s.bindall(subcode(i), QStringLiteral("Sub list %1").arg(i));
            s.run();
        }
    }

    const QDate first(shape.firstyear, 1, 1);
    // Counts up to 1 January after the last year, so rnd() % days can reach 31 December of that
    // year but not go past it. Both years and subs must be above zero for the modulos below.
    const qint64 days = first.daysTo(QDate(shape.firstyear + shape.years, 1, 1));
    auto amount = [&] { return money::fromwhole(static_cast<std::int64_t>(1000 + rnd() % 500000)); };
    {
        db::statement s = c.prepare(
            QStringLiteral("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)"));
        for (int i = 0; i < shape.items; ++i) {
            const QString code = subcode(static_cast<int>(rnd() % shape.subs));
            // Group "0" is income and fills suip; the other groups fill jichul. The unused column
            // is NULL rather than zero.
            const bool income = code[0] == QLatin1Char('0');
            s.reset();
            s.bindall(first.addDays(static_cast<qint64>(rnd() % days)), QStringLiteral("Item %1").arg(i),
                      income ? std::optional<money>(amount()) : std::nullopt,
                      income ? std::nullopt : std::optional<money>(amount()), code);
            s.run();
        }
    }
    {
        db::statement s = c.prepare(QStringLiteral("INSERT INTO myautoin (autoday, Item, suip, jichul, code, "
                                                   "InputType, stday, endday, bigo, regday) "
                                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < shape.rules; ++i) {
            const QString code = subcode(static_cast<int>(rnd() % shape.subs));
            const bool income = code[0] == QLatin1Char('0');
            const QDate start = first.addDays(static_cast<qint64>(rnd() % days));
            // About half the rules end. An end date five years after the start is stored for the
            // others too, but with InputType 0, which the bare due check reads as no end.
            const bool ends = rnd() % 2;
            s.reset();
            // The day runs from 1 to 31, so some rules name a day that short months lack.
            s.bindall(static_cast<int>(1 + rnd() % 31), QStringLiteral("Rule %1").arg(i),
                      income ? std::optional<money>(amount()) : std::nullopt,
                      income ? std::nullopt : std::optional<money>(amount()), code, ends ? 1 : 0, start,
                      start.addYears(5), QString(), start);
            s.run();
        }
    }
    if (shape.budgets) {
        db::statement s = c.prepare(
            QStringLiteral("INSERT INTO regtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)"));
        // One budget per sub list and month, dated the first: 30 years give each sub list 360
        // rows.
        for (int y = 0; y < shape.years; ++y)
            for (int mon = 1; mon <= 12; ++mon)
                for (int i = 0; i < shape.subs; ++i) {
                    const QString code = subcode(i);
                    const bool income = code[0] == QLatin1Char('0');
                    s.reset();
                    s.bindall(QDate(shape.firstyear + y, mon, 1), code,
                              income ? std::optional<money>(amount()) : std::nullopt,
                              income ? std::nullopt : std::optional<money>(amount()), code);
                    s.run();
                }
    }
    t.commit();
}

QString generatedbook::bookfile() const {
    return datafiles::bookfile(folder_, QStringLiteral("master"));
}
QString generatedbook::key() const {
    return config::readatstart(folder_).values.value().databasepassword;
}

// Adds another copy of the book and lists it in the master file. A plain file copy keeps the
// original's encryption salt, while ownsalt exports into a new database that gets its own, so its
// key has to be derived separately. The jangtable row is written last, so a copy that fails is not
// listed.
bool generatedbook::addcopy(bool ownsalt) const {
    db::connection m;
    m.open(datafiles::masterfile(folder_), key());
    // The constructor already listed one book, so the first copy becomes master2 and the next
    // master3.
    const std::int64_t at = m.scalar(QStringLiteral("SELECT count(*) FROM jangtable")) + 1;
    const QString name = QStringLiteral("master%1").arg(at);
    const QString to = datafiles::bookfile(folder_, name);
    if (!ownsalt) {
        if (!QFile::copy(bookfile(), to)) return false;
    } else {
        QFile empty(to); // ATTACH opens without creating: an empty file takes the export
        if (!empty.open(QIODevice::WriteOnly)) return false;
        empty.close();
        try {
            db::connection c;
            c.open(bookfile(), key());
            c.exec(QStringLiteral("ATTACH DATABASE ? AS copy KEY ?"), to, key());
            {
                // The export runs as a side effect of stepping this SELECT. The block ends the
                // statement before DETACH, which SQLite refuses while the attached database is in
                // use.
                db::statement e = c.query(QStringLiteral("SELECT sqlcipher_export('copy')"));
                e.next();
            }
            c.exec(QStringLiteral("PRAGMA copy.user_version = %1")
                       .arg(c.scalar(QStringLiteral("PRAGMA main.user_version"))));
            c.exec(QStringLiteral("DETACH DATABASE copy"));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "copy: %s\n", e.what());
            return false;
        }
    }
    m.exec(QStringLiteral("INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Copy', ?, ?)"), name,
           at);
    return true;
}

} // namespace gildfern::bench
