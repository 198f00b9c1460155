#include "app/datafiles.h"
#include "app/keptcount.h"
#include "app/keptsums.h"
#include "app/keptwriters.h"
#include "ledger/ledgergrid.h"
#include "ledger/ledgerlist.h"
#include "ledger/listing.h"
#include "ledger/mainoptions.h"
#include "support/datafolder.h"
#include "support/keptcheck.h"
#include "support/otherprocess.h"
#include "support/scripted.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sqlite3.h>
#include <string>
#include <thread>

using namespace gildfern;

namespace {

struct keptfixture : ::testing::Test {
    testkit::datafolder data;
    db::connection& book() { return md().jangbuconn; }
    void SetUp() override { data.openall(); }

    // The totals as they were read before they were kept: summed from the items.
    ledger::totals summed(const QDate& from) {
        ledger::totals t;
        db::statement a = book().query(QStringLiteral("SELECT msum(suip), msum(jichul) FROM nayegtable"));
        a.next();
        t.allincome = a.total(0);
        t.allexpense = a.total(1);
        const QDate m1(from.year(), from.month(), 1);
        db::statement m = book().query(
            QStringLiteral("SELECT msum(suip), msum(jichul) FROM nayegtable WHERE iday >= ? AND iday < ?"),
            m1, m1.addMonths(1));
        m.next();
        t.monthincome = m.total(0);
        t.monthexpense = m.total(1);
        return t;
    }
    void expectsame(const ledger::totals& a, const ledger::totals& b) {
        EXPECT_EQ(a.allincome, b.allincome);
        EXPECT_EQ(a.allexpense, b.allexpense);
        EXPECT_EQ(a.monthincome, b.monthincome);
        EXPECT_EQ(a.monthexpense, b.monthexpense);
    }
    // Every month that the writes touch, and the days the status bar shows.
    void expectright(const std::string& after, bool kept = true) {
        SCOPED_TRACE(after);
        if (kept) {
            EXPECT_EQ(testkit::keptsumsmismatch(book()), "");
        }
        for (const QDate& d :
             {QDate(2000, 1, 15), QDate(2000, 2, 1), QDate(2000, 3, 31), QDate(1999, 12, 1)}) {
            expectsame(ledger::readtotals(book(), d), summed(d));
            db::statement s = book().query(
                QStringLiteral("SELECT msum(suip), msum(jichul) FROM nayegtable WHERE iday = ?"), d);
            s.next();
            const ledger::daysums day = ledger::readdaysums(book(), d);
            EXPECT_EQ(day.income, s.total(0));
            EXPECT_EQ(day.expense, s.total(1));
        }
    }
    void strip() {
        book().script(QStringLiteral("DROP TRIGGER nayegtable_sumadd; DROP TRIGGER nayegtable_sumdel; "
                                     "DROP TRIGGER nayegtable_sumupd; DROP TRIGGER nayegtable_sumrepl; "
                                     "DROP TRIGGER nayegtable_sumreplupd; DROP TRIGGER nayegtable_replins; "
                                     "DROP TRIGGER nayegtable_replupd; DROP TRIGGER nayegtable_repldel; "
                                     "DROP TABLE nayegdaysum; DROP TABLE nayegbooksum;"));
    }
    QStringList parts() {
        QStringList l;
        db::statement s = book().query(
            QStringLiteral("SELECT type || ' ' || name || ' ' || tbl_name || ': ' || coalesce(sql, '') FROM "
                           "sqlite_master WHERE tbl_name IN ('nayegdaysum', 'nayegbooksum') OR name LIKE "
                           "'nayegtable\\_sum%' ESCAPE '\\' ORDER BY 1"));
        while (s.next())
            l << s.text(0);
        return l;
    }
    static QString items() {
        return QStringLiteral(
            "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES "
            "('2000-01-15', 'a', 1000000, NULL, '0a'), ('2000-01-15', 'b', NULL, 250000, '1a'), "
            "('2000-02-01', 'c', NULL, 9223372036854775807, '1a'), ('2000-02-29', 'd', -70000, NULL, '0a'), "
            "(NULL, 'e', 5, 7, '1a'), ('2000-03-31', 'f', 9223372036854775807, NULL, '0a');");
    }
    void additems() { book().script(items()); }
    // Takes away what a book whose totals were kept before a REPLACE was followed under any
    // settings does not hold.
    void makeolder() {
        book().script(QStringLiteral("DROP TRIGGER nayegtable_replins; DROP TRIGGER nayegtable_replupd; DROP "
                                     "TRIGGER nayegtable_repldel; "
                                     "DROP TRIGGER nayegtable_sumrepl; DROP TRIGGER nayegtable_sumreplupd; "
                                     "DROP TRIGGER nayegtable_dayrepl; "
                                     "DROP TRIGGER nayegtable_dayreplupd; DROP TRIGGER "
                                     "nayegtable_rewriterepl; DROP TABLE nayegreplaced;"));
        ASSERT_FALSE(booktotals::haskeptsums(book()));
    }

    // Puts in place of the open book a file made as books were before their totals were kept
    // (book.sql alone) that holds the items, and opens it as the program does.
    void openolderbook() {
        const QString path = book().path();
        book().close();
        ASSERT_TRUE(QFile::remove(path));
        {
            QFile f(QStringLiteral(GILDFERN_SCHEMA_DIR "/book.sql"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            db::connection older;
            older.open(path, data.key(), true);
            older.script(QString::fromUtf8(f.readAll()));
            older.script(items());
            ASSERT_FALSE(booktotals::haskeptsums(older));
        }
        ASSERT_TRUE(md().reopenjangbu());
    }
};

// The same writes on a book made new and on an older book that gained its totals when opened,
// each made by a connection with recursive triggers on (as the program's) and off (the engine's
// default, as another program's).
struct writeway {
    const char* book;
    bool recursive;
};

struct keptbothways : keptfixture, ::testing::WithParamInterface<writeway> {
    void SetUp() override {
        keptfixture::SetUp();
        if (std::string(GetParam().book) == "upgraded") {
            const QStringList made = parts();
            openolderbook();
            // The same tables and triggers, statement for statement, as a book made new.
            EXPECT_EQ(parts(), made);
        } else {
            additems();
        }
        booktotals::ensurekeptsums(book()); // the days written and the count of rewrites too
        setrecursive(GetParam().recursive);
    }
    void TearDown() override { setrecursive(true); }
    void setrecursive(bool on) {
        book().exec(QStringLiteral("PRAGMA recursive_triggers = %1").arg(on ? 1 : 0));
    }

    // Every item as it stands: its key, day and amounts.
    std::map<std::int64_t, std::string> snapshot() {
        std::map<std::int64_t, std::string> out;
        db::statement s = book().query(QStringLiteral(
            "SELECT idx, coalesce(iday, ''), quote(suip), quote(jichul), quote(Item), quote(code) FROM "
            "nayegtable"));
        while (s.next())
            out[s.integer(0)] = (s.text(1) + QLatin1Char('|') + s.text(2) + QLatin1Char('|') + s.text(3) +
                                 QLatin1Char('|') + s.text(4) + QLatin1Char('|') + s.text(5))
                                    .toStdString();
        return out;
    }
    static QString dayof(const std::string& item) {
        return QString::fromStdString(item.substr(0, item.find('|')));
    }
    // A write that changed or removed an item counts as a rewrite, every day it touched (the day
    // an item had before and the day it has now) is among the days written since, and so is the
    // key of every item it added, changed or removed.
    void expectnoted(const std::map<std::int64_t, std::string>& before, std::int64_t lastbefore,
                     std::int64_t rewritesbefore) {
        const std::map<std::int64_t, std::string> after = snapshot();
        QSet<QString> touched;
        std::vector<std::int64_t> keys;
        bool rewritten = false;
        for (const auto& [key, item] : before) {
            const auto now = after.find(key);
            if (now == after.end() || now->second != item) {
                touched << dayof(item);
                keys.push_back(key);
                rewritten = true;
                if (now != after.end()) touched << dayof(now->second);
            }
        }
        for (const auto& [key, item] : after)
            if (before.count(key) == 0) {
                touched << dayof(item);
                keys.push_back(key);
            }
        const std::vector<QString> written = booktotals::dayswritten(book(), lastbefore);
        const QSet<QString> noted(written.begin(), written.end());
        for (const QString& d : touched)
            EXPECT_TRUE(noted.contains(d)) << "day '" << d.toStdString() << "' not noted";
        ASSERT_LE(*booktotals::keyfloor(book()), lastbefore); // else the keys cannot be read
        const std::vector<std::int64_t> keysnoted = booktotals::keyswritten(book(), lastbefore);
        const std::set<std::int64_t> keyset(keysnoted.begin(), keysnoted.end());
        for (const std::int64_t k : keys)
            EXPECT_TRUE(keyset.count(k)) << "key " << k << " not noted";
        if (rewritten) {
            EXPECT_GT(*booktotals::rewrites(book()), rewritesbefore);
        }
    }
};

} // namespace

// Each write is checked against the items summed afresh: amounts at both ends of their range,
// negative, Null, text and real values (counted as msum() counts them), items without a day,
// days moved, codes changed, amounts changed, income turned expense and back, rows deleted one
// by one and in bulk, bulk copies and moves, and rows replaced (by key or by a key moved onto
// another item's).
TEST_P(keptbothways, keptthroughinsertseditsanddeletes) {
    const char* writes[] = {
        "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES ('2000-01-15', 'a', 10000, NULL, "
        "'0a')",
        "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES ('2000-01-15', 'b', NULL, 3000, "
        "'1a')",
        "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES "
        "('2000-02-01', 'max', 9223372036854775807, NULL, '0a'), ('2000-02-01', 'max', 9223372036854775807, "
        "NULL, "
        "'0a'), ('2000-02-02', 'min', NULL, -9223372036854775808, '1a')",
        "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES ('2000-03-31', 'neg', -4294967297, "
        "-1, '0a'), ('2000-03-31', 'both', 4294967296, 4294967295, '1a'), ('2000-03-31', 'none', NULL, NULL, "
        "'1a')",
        "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (NULL, 'noday', 5, NULL, '0a'), ('', "
        "'empty', NULL, 6, '1a'), ('2000-3-1', 'odd day', 11, NULL, '0a')",
        "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES ('2000-01-16', 'text', '12abc', 'x', "
        "'0a'), ('2000-01-16', 'real', 1.5, -2.5, '1a'), ('2000-01-16', 'huge', 1e30, -1e30, '1a')",
        "UPDATE nayegtable SET suip = suip * 3 WHERE Item = 'a'",
        "UPDATE nayegtable SET jichul = jichul + 4294967296 WHERE Item = 'both'",
        "UPDATE nayegtable SET iday = '2000-03-31' WHERE Item = 'max'",
        "UPDATE nayegtable SET iday = NULL, jichul = 1 WHERE Item = 'b'",
        "UPDATE nayegtable SET Item = 'renamed', code = '1b' WHERE Item = 'neg'",
        "UPDATE nayegtable SET code = '0b' WHERE code = '1a' AND Item = 'c'",
        "UPDATE nayegtable SET suip = jichul, jichul = NULL, code = '0a' WHERE Item = 'c'",
        "UPDATE nayegtable SET jichul = suip, suip = NULL, code = '1a' WHERE Item IN ('a', 'd')",
        "UPDATE nayegtable SET iday = '2000-02-15', suip = 1, jichul = NULL WHERE Item = 'e'",
        // A REPLACE removes the row it replaces without a delete of its own.
        "INSERT OR REPLACE INTO nayegtable (idx, iday, Item, suip, jichul, code) SELECT idx, '2000-02-01', "
        "'over', NULL, 500, '1a' FROM nayegtable WHERE Item = 'huge'",
        "REPLACE INTO nayegtable (idx, iday, Item, suip, jichul, code) SELECT idx, '2000-03-31', 'into', "
        "700, "
        "NULL, '0a' FROM nayegtable WHERE Item = 'noday'",
        "UPDATE nayegtable SET idx = (SELECT max(idx) FROM nayegtable) + 100 WHERE Item = 'text'",
        "UPDATE OR REPLACE nayegtable SET idx = (SELECT idx FROM nayegtable WHERE Item = 'real') WHERE Item "
        "= "
        "'empty'",
        "UPDATE OR REPLACE nayegtable SET idx = (SELECT idx FROM nayegtable WHERE Item = 'odd day'), jichul "
        "= "
        "40 WHERE Item = 'into'",
        "INSERT INTO nayegtable (iday, Item, suip, jichul, code) SELECT iday, Item || ' copy', suip, jichul, "
        "code FROM nayegtable WHERE iday < '2000-03-01'",
        "UPDATE nayegtable SET iday = '2000-02-' || substr(iday, 9) WHERE iday LIKE '2000-01-%'",
        "DELETE FROM nayegtable WHERE Item = 'min'",
        "DELETE FROM nayegtable WHERE code = '1a'",
        "DELETE FROM nayegtable WHERE iday >= '2000-03-01'",
        "DELETE FROM nayegtable",
        "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES ('2000-01-15', 'again', 7, NULL, "
        "'0a')",
    };
    expectright(std::string("the ") + GetParam().book + " book");
    for (const char* w : writes) {
        const auto before = snapshot();
        const std::int64_t last = *booktotals::lastwrite(book()), rewrites = *booktotals::rewrites(book());
        book().exec(QString::fromLatin1(w));
        expectright(w);
        expectnoted(before, last, rewrites);
    }
    setrecursive(true);
    ASSERT_TRUE(md().reopenjangbu());
    expectright("reopened");
}

// Thousands of rows at spread days in one transaction, replaced in bulk, and removed by one
// statement, as a sync tool or a script writes.
TEST_P(keptbothways, keptthroughbulkwrites) {
    const char* writes[] = {
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4999) "
        "INSERT INTO nayegtable (iday, Item, suip, jichul, code) SELECT date('1999-12-01', '+' || (i % 120) "
        "|| ' days'), 'bulk' || i, CASE WHEN i % 3 = 0 THEN i * 10000 END, CASE WHEN i % 3 <> 0 THEN i END, "
        "'1a' FROM n",
        "INSERT OR REPLACE INTO nayegtable (idx, iday, Item, suip, jichul, code) SELECT idx, date(iday, '+7 "
        "days'), Item, NULL, 11, '1a' FROM nayegtable WHERE Item LIKE 'bulk%' AND idx % 2 = 0",
        "UPDATE OR REPLACE nayegtable SET idx = idx + 1, jichul = 3 WHERE Item LIKE 'bulk%' AND idx % 4 = 1",
        "DELETE FROM nayegtable WHERE Item LIKE 'bulk%' AND iday < '2000-02-01'",
    };
    for (const char* w : writes) {
        const auto before = snapshot();
        const std::int64_t last = *booktotals::lastwrite(book()), rewrites = *booktotals::rewrites(book());
        {
            db::transaction t(book());
            book().exec(QString::fromLatin1(w));
            t.commit();
        }
        expectright(w);
        expectnoted(before, last, rewrites);
    }
    setrecursive(true);
    ASSERT_TRUE(md().reopenjangbu());
    expectright("reopened");
}

// Writes through a second connection that attaches the book (as settlements write) keep them,
// a REPLACE too.
TEST_P(keptbothways, keptthroughanattachedbook) {
    {
        db::attachment a(md().setupconn, book().path(), QStringLiteral("jb"), data.key());
        db::transaction t(md().setupconn);
        md().setupconn.exec(
            "INSERT INTO jb.nayegtable (iday, Item, jichul, code) VALUES ('2000-01-15', 's', 9, "
            "'1a')");
        md().setupconn.exec("DELETE FROM jb.nayegtable WHERE Item = 'a'");
        md().setupconn.exec("UPDATE jb.nayegtable SET iday = '2000-02-01', jichul = 3 WHERE Item = 'b'");
        md().setupconn.exec("REPLACE INTO jb.nayegtable (idx, iday, Item, suip, code) SELECT idx, "
                            "'2000-03-31', 'r', 8, '0a' FROM jb.nayegtable WHERE Item = 'c'");
        t.commit();
    }
    expectright("the attached writes");
}

INSTANTIATE_TEST_SUITE_P(books, keptbothways,
                         ::testing::Values(writeway{"made", true}, writeway{"made", false},
                                           writeway{"upgraded", true}, writeway{"upgraded", false}),
                         [](const ::testing::TestParamInfo<writeway>& i) {
                             return std::string(i.param.book) +
                                    (i.param.recursive ? "_recursive" : "_defaults");
                         });

// A book whose totals were kept before a REPLACE was followed under any settings, and which a
// program replacing items with the engine's defaults left wrong, is put right when it is opened;
// one that no such write touched keeps its totals and gains the triggers.
TEST_F(keptfixture, abookleftwrongbyareplaceisputrightonopen) {
    const QStringList fresh = parts();
    additems();
    makeolder();
    book().exec("PRAGMA recursive_triggers = 0");
    book().exec("REPLACE INTO nayegtable (idx, iday, Item, jichul, code) SELECT idx, '2000-01-15', 'r', 450, "
                "'1a' FROM nayegtable WHERE Item = 'b'");
    book().exec("PRAGMA recursive_triggers = 1");
    EXPECT_NE(testkit::keptsumsmismatch(book()), "");
    md().reopenjangbu();
    EXPECT_EQ(parts(), fresh);
    expectright("reopened after the replace");

    makeolder();
    book().exec("UPDATE nayegtable SET jichul = 9 WHERE Item = 'r'");
    md().reopenjangbu();
    EXPECT_EQ(parts(), fresh);
    expectright("reopened with no replace");
}

// The count that tells right totals from wrong ones is read beside the password check, where
// nothing is written; the open after it takes that verdict while the book is as it was, and counts
// again after any write, another program's too.
TEST_F(keptfixture, thecountreadaheadholdsonlyforthebookasitwas) {
    book().exec(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4999) "
        "INSERT INTO nayegtable (iday, Item, jichul, code) SELECT '2000-01-15', 'n' || i, 1, '1a' FROM n");
    const auto steps = [&] {
        std::int64_t n = 0;
        sqlite3_progress_handler(
            book().handle(), 1,
            [](void* c) {
                ++*static_cast<std::int64_t*>(c);
                return 0;
            },
            &n);
        EXPECT_TRUE(booktotals::ensurekeptsums(book()));
        sqlite3_progress_handler(book().handle(), 0, nullptr, nullptr);
        return n;
    };
    makeolder();
    booktotals::checkahead(book());
    EXPECT_LT(steps(), 2000); // the items not counted again
    expectright("the verdict taken");

    makeolder();
    booktotals::checkahead(book());
    {
        db::connection other; // another program, with the engine's defaults
        other.open(book().path(), data.key());
        other.exec("PRAGMA recursive_triggers = 0");
        other.exec(
            "REPLACE INTO nayegtable (idx, iday, Item, jichul, code) SELECT idx, '2000-02-01', 'r', 7, "
            "'1a' FROM nayegtable WHERE Item = 'n7'");
    }
    EXPECT_GT(steps(), 5000); // counted again, and filled again
    expectright("another program's replace after the verdict");
}

// Totals past the range of an amount stay exact and show as "Out of range", as summed ones did.
TEST_F(keptfixture, totalsbeyondtherangeshowoutofrange) {
    book().exec("INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-02-01', 'x', ?, '0a'), "
                "('2000-02-02', 'y', ?, '0a')",
                money::largest(), money::largest());
    const ledger::totals t = ledger::readtotals(book(), QDate(2000, 2, 10));
    EXPECT_EQ(t.allincome.raw(), 2 * moneysum::wide(money::largest().raw()));
    EXPECT_EQ(t.monthincome, t.allincome);
    EXPECT_EQ(t.balance().format(ledger::wholepattern), outofrange);
    book().exec("DELETE FROM nayegtable WHERE Item = 'y'");
    EXPECT_EQ(ledger::readtotals(book(), QDate(2000, 2, 10)).balance(), money::largest());
}

// A book file from before the totals were kept opens, gains them filled from its items in one
// step, and is then like a book made new; a file with some of the parts gets them all again.
TEST_F(keptfixture, anoldfilegainsthemonopen) {
    const QStringList fresh = parts();
    ASSERT_EQ(fresh.size(), 8); // two tables, the day key's index, five triggers
    additems();
    strip();
    ASSERT_FALSE(booktotals::haskeptsums(book()));
    expectright("stripped", false); // summed from the items meanwhile
    md().reopenjangbu();
    EXPECT_EQ(parts(), fresh);
    expectright("reopened");

    book().exec("DROP TRIGGER nayegtable_sumupd");
    book().exec("UPDATE nayegbooksum SET n = 0");
    md().reopenjangbu();
    EXPECT_EQ(parts(), fresh);
    expectright("reopened with a trigger missing");
    book().exec("UPDATE nayegtable SET suip = 1 WHERE Item = 'f'");
    expectright("an edit after");
}

// Kept rows filled from the items as a book gains them are the rows the triggers keep: days as
// text, as a blob, empty and none, amounts stored as texts, reals and the ends of the range.
TEST_F(keptfixture, thefillkeepswhatthetriggerskeep) {
    book().exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES "
                "('2000-01-15', 'a', 1000000, NULL, '0a'), (CAST('2000-01-15' AS BLOB), 'b', 3, 4, '0a'), "
                "(NULL, 'c', '12.5', 'abc', '1a'), ('', 'd', -9223372036854775808, 1e300, '1a'), "
                "(20000115, 'e', -5, '7', '0a'), ('2000-01-15', 'f', 9223372036854775807, -1, '0a'), "
                "(CAST('2000-01-15' AS BLOB), 'g', -4294967297, 4294967296, '1a')");
    const auto rows = [&] {
        QStringList l;
        db::statement s = book().query(QStringLiteral(
            "SELECT quote(iday) || ' ' || n || ' ' || suiphi || ' ' || suiplo || ' ' || jichulhi || ' ' || "
            "jichullo FROM nayegdaysum WHERE n <> 0 UNION ALL SELECT 'book ' || n || ' ' || suiphi || ' ' || "
            "suiplo || ' ' || jichulhi || ' ' || jichullo FROM nayegbooksum ORDER BY 1"));
        while (s.next())
            l << s.text(0);
        return l.join(QLatin1Char('\n')).toStdString();
    };
    const std::string bytriggers = rows();
    // two days, the blob, the empty day and the book
    ASSERT_EQ(std::count(bytriggers.begin(), bytriggers.end(), '\n'), 4) << bytriggers;
    strip();
    md().reopenjangbu();
    ASSERT_TRUE(booktotals::haskeptsums(book()));
    EXPECT_EQ(rows(), bytriggers);
}

// The keys written are noted until the book is opened again, which clears them and raises the
// floor to the book's last write; a book whose day triggers noted no keys gains the notes as it
// opens, with the floor at its last write, and notes the keys of every write after.
TEST_F(keptfixture, keynotesareclearedonopenandgainedbyanolderone) {
    const auto key = [&](const char* item) {
        return book().scalar(QStringLiteral("SELECT idx FROM nayegtable WHERE Item = ?"),
                             QString::fromLatin1(item));
    };
    const auto expectfresh = [&](const std::string& after) {
        SCOPED_TRACE(after);
        ASSERT_TRUE(booktotals::keyfloor(book()));
        EXPECT_GT(*booktotals::lastwrite(book()), 0);
        EXPECT_EQ(*booktotals::keyfloor(book()), *booktotals::lastwrite(book()));
        EXPECT_EQ(book().scalar(QStringLiteral("SELECT count(*) FROM nayegkeywrites")), 0);
        const std::int64_t floor = *booktotals::keyfloor(book());
        book().exec("UPDATE nayegtable SET suip = 3 WHERE Item = 'a'");
        book().exec("DELETE FROM nayegtable WHERE Item = 'f'");
        EXPECT_EQ(booktotals::keyswritten(book(), floor), (std::vector<std::int64_t>{key("a"), 6}));
        book().exec(
            "INSERT INTO nayegtable (idx, iday, Item, suip, code) VALUES (6, '2000-01-15', 'f', 1, '0a')");
    };
    additems();
    ASSERT_EQ(booktotals::keyswritten(book(), *booktotals::keyfloor(book())).size(), 6u);
    ASSERT_EQ(key("f"), 6);
    ASSERT_TRUE(md().reopenjangbu());
    expectfresh("reopened");

    // Day triggers as books held them before they noted keys.
    book().script(QStringLiteral(
        "DROP TABLE nayegkeywrites; DROP TABLE nayegkeyfloor; DROP TRIGGER nayegtable_dayadd; "
        "DROP TRIGGER nayegtable_daydel; DROP TRIGGER nayegtable_dayupd;\n"
        "CREATE TRIGGER nayegtable_dayadd AFTER INSERT ON nayegtable BEGIN\n"
        "  INSERT INTO nayegdaywrites (iday) SELECT coalesce(NEW.iday, '')\n"
        "    WHERE NOT EXISTS (SELECT 1 FROM nayegdaywrites WHERE iday = coalesce(NEW.iday, ''));\n"
        "  UPDATE nayegdaywrites SET at = (SELECT max(at) FROM nayegdaywrites) + 1 WHERE iday = "
        "coalesce(NEW.iday, '');\n"
        "END;\n"
        "CREATE TRIGGER nayegtable_daydel AFTER DELETE ON nayegtable BEGIN\n"
        "  INSERT INTO nayegdaywrites (iday) SELECT coalesce(OLD.iday, '')\n"
        "    WHERE NOT EXISTS (SELECT 1 FROM nayegdaywrites WHERE iday = coalesce(OLD.iday, ''));\n"
        "  UPDATE nayegdaywrites SET at = (SELECT max(at) FROM nayegdaywrites) + 1 WHERE iday = "
        "coalesce(OLD.iday, '');\n"
        "END;\n"
        "CREATE TRIGGER nayegtable_dayupd AFTER UPDATE ON nayegtable BEGIN\n"
        "  INSERT INTO nayegdaywrites (iday) SELECT coalesce(OLD.iday, '')\n"
        "    WHERE NOT EXISTS (SELECT 1 FROM nayegdaywrites WHERE iday = coalesce(OLD.iday, ''));\n"
        "  UPDATE nayegdaywrites SET at = (SELECT max(at) FROM nayegdaywrites) + 1 WHERE iday = "
        "coalesce(OLD.iday, '');\n"
        "  INSERT INTO nayegdaywrites (iday) SELECT coalesce(NEW.iday, '')\n"
        "    WHERE NOT EXISTS (SELECT 1 FROM nayegdaywrites WHERE iday = coalesce(NEW.iday, ''));\n"
        "  UPDATE nayegdaywrites SET at = (SELECT max(at) FROM nayegdaywrites) + 1 WHERE iday = "
        "coalesce(NEW.iday, '');\n"
        "END;"));
    ASSERT_FALSE(booktotals::keyfloor(book()));
    const auto last = [&] { return book().scalar(QStringLiteral("SELECT max(at) FROM nayegdaywrites")); };
    const std::int64_t before = last();
    book().exec("UPDATE nayegtable SET iday = '2000-02-03' WHERE Item = 'b'");
    ASSERT_GT(last(), before); // written as such a book is, its keys not noted
    ASSERT_TRUE(md().reopenjangbu());
    expectfresh("an older book reopened");
}

// The upkeep tells when it wrote only what no list shows (the keys noted cleared, the notes of
// writes made again), with the book's stamps around it, so that what was read before it holds
// after it; not when nothing was noted, when it made the totals again, nor when another program's
// trigger wrote anything with it.
TEST_F(keptfixture, theclearingofthenotesaloneistoldwithitsstamps) {
    struct upkeepcase {
        const char* name;
        const char* before; // what the book holds besides the keys noted by a write
        bool write;         // an item written before the upkeep, its key noted
        bool told;
        bool notesmade;
    };
    const upkeepcase cases[] = {
        {"the keys noted", "", true, true, false},
        {"nothing noted", "", false, false, false},
        {"the notes made again too", "DROP TRIGGER nayegtable_rewriteupd;", true, true, true},
        {"the notes made again alone", "DROP TRIGGER nayegtable_dayupd;", false, true, true},
        {"the totals made again too", "DROP TRIGGER nayegtable_sumadd;", true, false, false},
        {"another program's trigger writes with it",
         "CREATE TABLE theirs (n INTEGER); CREATE TRIGGER theirs_clear AFTER DELETE ON nayegkeywrites "
         "BEGIN INSERT INTO theirs VALUES (1); END;",
         true, false, false},
        {"another program's trigger on a note made again",
         "DROP TRIGGER nayegtable_rewritedel; CREATE TABLE theirs (n INTEGER); CREATE TRIGGER theirs_clear "
         "AFTER INSERT ON nayegrewrites BEGIN INSERT INTO theirs VALUES (1); END;",
         false, false, false},
    };
    additems();
    for (const upkeepcase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(booktotals::tidy(book(), true), booktotals::upkeep::done); // nothing noted
        if (c.write) book().exec("UPDATE nayegtable SET suip = suip + 1 WHERE Item = 'a'");
        if (*c.before) book().script(QString::fromLatin1(c.before));
        const ledger::bookstamp before = ledger::stampof(book());
        booktotals::upkeepwrite wrote;
        ASSERT_EQ(booktotals::tidy(book(), true, nullptr, &wrote), booktotals::upkeep::done);
        EXPECT_EQ(book().scalar(QStringLiteral("SELECT count(*) FROM nayegkeywrites")), 0);
        EXPECT_EQ(wrote.keepslists, c.told);
        EXPECT_EQ(wrote.notesmade, c.notesmade);
        if (c.told) {
            EXPECT_EQ((ledger::bookstamp{wrote.before.first, wrote.before.second}), before);
            EXPECT_EQ((ledger::bookstamp{wrote.after.first, wrote.after.second}), ledger::stampof(book()));
            EXPECT_EQ(before == ledger::stampof(book()), !c.write);
        }
        book().script(QStringLiteral("DROP TRIGGER IF EXISTS theirs_clear; DROP TABLE IF EXISTS theirs;"));
    }
    expectright("after the upkeeps");
}

// A file that cannot take them (here: a connection that may not write) is left as it is and its
// totals are summed from the items.
TEST_F(keptfixture, afilethatcannotgainthemissummed) {
    additems();
    strip();
    book().exec("PRAGMA query_only = 1");
    EXPECT_FALSE(booktotals::ensurekeptsums(book()));
    EXPECT_TRUE(parts().isEmpty());
    for (const QDate& d : {QDate(2000, 1, 15), QDate(2000, 2, 1)})
        expectsame(ledger::readtotals(book(), d), summed(d));
    EXPECT_EQ(ledger::readdaysums(book(), QDate(2000, 1, 15)).expense, money::fromraw(250000));
    // The keys written stay noted until an open can clear them.
    EXPECT_EQ(book().scalar(QStringLiteral("SELECT count(*) FROM nayegkeywrites")), 6);
}

// Another program (the engine's default settings) that drops one of the book's triggers, or puts
// one of the same name in its place that does something else, and then writes every way: the
// totals are summed from the items while the book keeps them no more as the program makes them,
// and the next open makes every trigger again as a new book's and fills the totals again.
TEST_F(keptfixture, atriggerknownbyitstextnotitsname) {
    const auto triggers = [&] {
        QStringList l;
        db::statement s = book().query(
            QStringLiteral("SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'trigger' "
                           "ORDER BY name"));
        while (s.next())
            l << s.text(0);
        return l;
    };
    const QStringList made = triggers();
    const struct {
        const char* name;
        const char* change;
        bool sums, days, rewrites; // what the book still keeps as the program makes it
    } changes[] = {
        {"the insert trigger does nothing",
         "DROP TRIGGER nayegtable_sumadd; CREATE TRIGGER nayegtable_sumadd AFTER INSERT ON nayegtable "
         "BEGIN SELECT 1; END;",
         false, true, true},
        {"the delete trigger dropped", "DROP TRIGGER nayegtable_sumdel;", false, true, true},
        {"the change trigger counts another way",
         "DROP TRIGGER nayegtable_sumupd; CREATE TRIGGER nayegtable_sumupd AFTER UPDATE OF iday, suip, "
         "jichul ON nayegtable BEGIN UPDATE nayegbooksum SET n = n + 1; END;",
         false, true, true},
        {"the note of a replace does nothing",
         "DROP TRIGGER nayegtable_replins; CREATE TRIGGER nayegtable_replins BEFORE INSERT ON nayegtable "
         "BEGIN SELECT 1; END;",
         false, false, false},
        {"the day trigger does nothing",
         "DROP TRIGGER nayegtable_daydel; CREATE TRIGGER nayegtable_daydel AFTER DELETE ON nayegtable "
         "BEGIN SELECT 1; END;",
         true, false, true},
        {"the count of rewrites does nothing",
         "DROP TRIGGER nayegtable_rewriteupd; CREATE TRIGGER nayegtable_rewriteupd AFTER UPDATE ON "
         "nayegtable BEGIN SELECT 1; END;",
         true, true, false},
        {"a trigger of the same name on another table",
         "DROP TRIGGER nayegtable_sumadd; CREATE TRIGGER nayegtable_sumadd AFTER INSERT ON codesub "
         "BEGIN SELECT 1; END;",
         false, true, true},
    };
    additems();
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        {
            db::connection other; // another program, with the engine's defaults
            other.open(book().path(), data.key());
            other.exec("PRAGMA recursive_triggers = 0");
            other.script(QString::fromLatin1(c.change));
            other.script(QStringLiteral(
                "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-01-15', 'added', 40, '0a');"
                "UPDATE nayegtable SET jichul = jichul + 3, iday = '2000-02-01' WHERE Item = 'b';"
                "DELETE FROM nayegtable WHERE Item = 'd';"
                "REPLACE INTO nayegtable (idx, iday, Item, suip, code) SELECT idx, '2000-03-31', 'r', 9, "
                "'0a' "
                "FROM nayegtable WHERE Item = 'a';"));
        }
        EXPECT_EQ(booktotals::haskeptsums(book()), c.sums);
        EXPECT_EQ(booktotals::lastwrite(book()).has_value(), c.days);
        EXPECT_EQ(booktotals::rewrites(book()).has_value(), c.rewrites);
        expectright("while the book is open", c.sums);
        ASSERT_TRUE(md().reopenjangbu());
        EXPECT_EQ(triggers(), made);
        expectright("reopened");
        ASSERT_TRUE(booktotals::lastwrite(book()));
        ASSERT_TRUE(booktotals::rewrites(book()));
        book().script(items()); // more for the next change
    }
}

// Another program holds a write transaction on the book as it opens: the open waits for no lock,
// the upkeep it owes (an older book's totals, the keys noted) is left for later, the totals are
// summed from the items meanwhile, and the upkeep is made once the book is free.
TEST_F(keptfixture, theopenwaitsfornolock) {
    additems();
    strip();
    const auto notes = [&] { return book().scalar(QStringLiteral("SELECT count(*) FROM nayegkeywrites")); };
    ASSERT_EQ(notes(), 6);
    testkit::heldwrite other(
        book().path(), data.key(),
        "BEGIN IMMEDIATE; INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-01-15', 'held', "
        "70, '0a');");
    ASSERT_TRUE(other.held());
    QElapsedTimer took;
    took.start();
    ASSERT_TRUE(md().reopenjangbu());
    EXPECT_LT(took.elapsed(), 2000); // a wait for the lock alone takes seconds
    EXPECT_TRUE(md().tidyowed());
    EXPECT_FALSE(booktotals::haskeptsums(book()));
    expectright("busy", false);
    md().tidybook(); // still busy: left for later again
    EXPECT_TRUE(md().tidyowed());
    EXPECT_EQ(notes(), 6);

    ASSERT_TRUE(other.commit());
    md().tidybook();
    EXPECT_FALSE(md().tidyowed());
    EXPECT_TRUE(booktotals::haskeptsums(book()));
    expectright("free");
    EXPECT_EQ(book().scalar(QStringLiteral("SELECT count(*) FROM nayegtable WHERE Item = 'held'")), 1);
    EXPECT_EQ(notes(), 0);
}

namespace {

struct keptbywhatitdoes : keptfixture {
    testkit::scriptedresponder boxes;
    QStringList triggers() {
        QStringList l;
        db::statement s = book().query(QStringLiteral(
            "SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name"));
        while (s.next())
            l << s.text(0);
        return l;
    }
    // Another program, with the engine's defaults.
    void byanother(const QString& sql) {
        db::connection other;
        other.open(book().path(), data.key());
        other.exec("PRAGMA recursive_triggers = 0");
        other.script(sql);
    }
    // The main list from 2000 on holds a row for each item from then on, the balance as summed.
    void expectlisted(const std::string& after) {
        SCOPED_TRACE(after);
        const QDate from(2000, 1, 1);
        ledger::listing l;
        l.fill(book(), from, ledger::readtotals(book(), from).balance(), true);
        EXPECT_EQ(std::int64_t(l.size()), book().scalar(QStringLiteral(
                                              "SELECT count(*) FROM nayegtable WHERE iday >= '2000-01-01'")));
        expectsame(ledger::readtotals(book(), from), summed(from));
    }
    static QString writes() {
        return QStringLiteral(
            "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-01-15', 'added', 40, '0a');"
            "INSERT INTO codesub (code, CodeName) VALUES ('9z', 'other');"
            "UPDATE nayegtable SET jichul = jichul + 3, iday = '2000-02-01' WHERE Item = 'b';"
            "DELETE FROM nayegtable WHERE Item = 'd';"
            "REPLACE INTO nayegtable (idx, iday, Item, suip, code) SELECT idx, '2000-03-31', 'r', 9, '0a' "
            "FROM nayegtable WHERE Item = 'a';");
    }
};

} // namespace

// Another program's objects that write the kept tables, or only read them, on the items, on
// another table or on a view of its own, however it spells them, alone or in a chain: each stands
// as the other program made it, before and after the open; while one writes the kept tables the
// figures are summed from the items, right while the book is open and after it is opened again;
// the user is told once which object it is; the user's save and the other program's own writes
// (through its views too) are made. Once the other program takes it away the totals are kept again.
TEST_F(keptbywhatitdoes, anotherprogramsobjectsareleftastheyare) {
    const struct {
        const char* name;
        const char* objects; // what the other program makes
        const char* writes;  // what it writes through them, besides writes()
        const char* names;   // the objects, to find them afterwards and take them away
        bool writer;         // one of them writes the kept tables
    } cases[] = {
        {"counts each insert once more",
         "CREATE TRIGGER other_count AFTER INSERT ON nayegtable BEGIN UPDATE nayegbooksum SET n = n + 1; "
         "END;",
         "", "trigger other_count", true},
        {"adds to the day and the book",
         "CREATE TRIGGER other_days AFTER INSERT ON nayegtable BEGIN UPDATE nayegdaysum SET n = n + 1, "
         "suiplo = suiplo + 5 WHERE iday = NEW.iday; UPDATE nayegbooksum SET n = n + 1, suiplo = suiplo + 5; "
         "END;",
         "", "trigger other_days", true},
        {"on another table",
         "CREATE TRIGGER other_codes AFTER INSERT ON codesub BEGIN INSERT OR IGNORE INTO nayegdaysum (iday, "
         "n) "
         "VALUES ('2000-01-16', 2); UPDATE nayegbooksum SET n = n + 2; END;",
         "", "trigger other_codes", true},
        {"quoted, in capitals, on a delete",
         "CREATE TRIGGER \"Other Sums\" AFTER DELETE ON nayegtable BEGIN UPDATE \"NAYEGBOOKSUM\" SET "
         "n = n + 1; END;",
         "", "trigger Other Sums", true},
        {"clears the note of a replace",
         "CREATE TRIGGER other_note AFTER INSERT ON nayegtable BEGIN DELETE FROM nayegreplaced; END;", "",
         "trigger other_note", true},
        {"before a change of one column, when it holds an expense",
         "CREATE TRIGGER other_when BEFORE UPDATE OF jichul ON nayegtable WHEN NEW.jichul > 0 BEGIN "
         "UPDATE nayegdaysum SET jichullo = jichullo + 1 WHERE iday = NEW.iday; END;",
         "", "trigger other_when", true},
        {"only reads them",
         "CREATE TRIGGER other_reads BEFORE INSERT ON nayegtable WHEN (SELECT n FROM nayegbooksum) < 0 "
         "BEGIN SELECT RAISE(ABORT, 'no'); END;",
         "", "trigger other_reads", false},
        {"instead of writes to its view, reading the count, naming the sums in a text",
         "CREATE VIEW other_items AS SELECT Item, suip FROM nayegtable;"
         "CREATE TRIGGER other_itemsadd INSTEAD OF INSERT ON other_items BEGIN INSERT INTO nayegtable (iday, "
         "Item, suip, code) VALUES ('2000-01-20', NEW.Item, NEW.suip + 0 * (SELECT n FROM nayegbooksum), "
         "'0a'); "
         "END;"
         "CREATE TRIGGER other_itemsdel INSTEAD OF DELETE ON other_items BEGIN DELETE FROM nayegtable WHERE "
         "Item = OLD.Item AND 'nayegdaysum' <> ''; END;",
         "INSERT INTO other_items VALUES ('via view', 6); DELETE FROM other_items WHERE Item = 'e';",
         "view other_items,trigger other_itemsadd,trigger other_itemsdel", false},
        {"a chain: its table's trigger changes its view, whose trigger writes the book's row",
         "CREATE TABLE other_log (x);"
         "CREATE VIEW other_count AS SELECT n FROM nayegbooksum;"
         "CREATE TRIGGER other_countset INSTEAD OF UPDATE ON other_count BEGIN UPDATE nayegbooksum SET n = "
         "NEW.n + 1; END;"
         "CREATE TRIGGER other_logged AFTER INSERT ON other_log BEGIN UPDATE other_count SET n = n; END;",
         "INSERT INTO other_log VALUES (1);",
         "table other_log,view other_count,trigger other_countset,trigger other_logged", true},
    };
    const auto stands = [&](const QString& names) {
        for (const QString& o : names.split(QLatin1Char(','))) {
            SCOPED_TRACE(o.toStdString());
            EXPECT_EQ(book().scalar(
                          QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = ? AND name = ?"),
                          o.section(QLatin1Char(' '), 0, 0), o.section(QLatin1Char(' '), 1)),
                      1);
        }
    };
    const auto save = [&](const char* item) {
        book().exec(
            QStringLiteral("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2000-01-21', ?, "
                           "4, '1a')"),
            QString::fromLatin1(item));
    };
    additems();
    bool told = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString names = QString::fromLatin1(c.names);
        byanother(QString::fromLatin1(c.objects) + writes() + QString::fromLatin1(c.writes));
        EXPECT_EQ(booktotals::haskeptsums(book()), !c.writer);
        expectright("while the book is open", !c.writer);
        expectlisted("while the book is open");
        save("mine");
        expectlisted("saved while the book is open");
        if (c.writer && !told) boxes.expect(QStringLiteral("holds what another program made in it"));
        ASSERT_TRUE(md().reopenjangbu());
        if (c.writer && !told) {
            ASSERT_EQ(boxes.texts().size(), 1);
            EXPECT_TRUE(boxes.texts().value(0).contains(
                QString::fromLatin1(c.names).section(QLatin1Char(','), 0, 0).section(QLatin1Char(' '), 1)));
            EXPECT_TRUE(boxes.texts().value(0).contains(QStringLiteral("sums the account book's figures")));
            told = true;
        }
        stands(names);
        EXPECT_EQ(booktotals::haskeptsums(book()), !c.writer);
        expectright("reopened", !c.writer);
        expectlisted("reopened");
        save("mine again");
        byanother(QString::fromLatin1(c.writes) + writes());
        stands(names);
        expectright("written again after the open", !c.writer);
        expectlisted("written again after the open");
        // The other program takes them away: the totals are kept again, filled from the items.
        QString away;
        for (const QString& o : names.split(QLatin1Char(',')))
            away = QStringLiteral("DROP %1 IF EXISTS %2;")
                       .arg(o.section(QLatin1Char(' '), 0, 0),
                            booktotals::quoted(o.section(QLatin1Char(' '), 1))) +
                   away;
        byanother(away + QStringLiteral("DELETE FROM codesub WHERE code = '9z';") + items());
        ASSERT_TRUE(md().reopenjangbu());
        EXPECT_TRUE(booktotals::haskeptsums(book()));
        expectright("taken away");
    }
    EXPECT_EQ(boxes.texts().size(), 1); // once in the run
}

// A view, or a table, under a name of the kept parts that the program makes as another kind:
// another program's, left as it is, and the part is not made again while it stands; the totals
// are summed from the items, right and listed; the user is told once. A book that cannot be
// written is told once in the run, with the cause in the user's words, and summed from the items
// at every open; once it can be written, it is repaired.
TEST_F(keptbywhatitdoes, anotherkindunderakeptname) {
    const QStringList fresh = parts();
    const struct {
        const char* name;
        const char* change;
        const char* kind; // and name
        const char* undo;
        bool sums; // the totals are still kept
    } cases[] = {
        {"a view in place of the day sums",
         "DROP TABLE nayegdaysum; CREATE VIEW nayegdaysum AS SELECT coalesce(iday, '') AS iday, count(*) AS "
         "n, "
         "0 AS suiphi, msum(suip) AS suiplo, 0 AS jichulhi, msum(jichul) AS jichullo FROM nayegtable GROUP "
         "BY 1;",
         "view nayegdaysum", "DROP VIEW nayegdaysum;", false},
        {"a view in place of the book's row",
         "DROP TABLE nayegbooksum; CREATE VIEW nayegbooksum AS SELECT count(*) AS n, 0 AS suiphi, 0 AS "
         "suiplo, "
         "0 AS jichulhi, 0 AS jichullo FROM nayegtable;",
         "view nayegbooksum", "DROP VIEW nayegbooksum;", false},
        {"a table in place of an index", "DROP INDEX nayegdaywrites_at; CREATE TABLE nayegdaywrites_at (x);",
         "table nayegdaywrites_at", "DROP TABLE nayegdaywrites_at;", true},
    };
    additems();
    bool told = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        book().script(QString::fromLatin1(c.change));
        expectright("while the book is open", false);
        if (!c.sums && !told) boxes.expect(QStringLiteral("holds what another program made in it"));
        ASSERT_TRUE(md().reopenjangbu());
        told = told || !c.sums;
        EXPECT_EQ(
            book().scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type || ' ' || name = ?"),
                          QString::fromLatin1(c.kind)),
            1); // left as it is
        EXPECT_EQ(booktotals::haskeptsums(book()), c.sums);
        expectright("reopened", c.sums);
        expectlisted("reopened");
        book().script(QString::fromLatin1(c.undo));
        ASSERT_TRUE(md().reopenjangbu());
        EXPECT_EQ(parts(), fresh);
        expectright("taken away");
    }
    EXPECT_EQ(boxes.texts().size(), 1);

    book().script(QString::fromLatin1(cases[0].change));
    book().script(QString::fromLatin1(cases[0].undo));
    book().exec("PRAGMA query_only = 1");
    boxes.expect(QStringLiteral("Gildfern could not repair the totals it keeps in the account book ["));
    ASSERT_TRUE(md().reopenjangbu());
    EXPECT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.texts().value(1).contains(book().path()));
    EXPECT_TRUE(boxes.texts().value(1).contains(QStringLiteral("its file is read-only")));
    expectright("read only", false);
    expectlisted("read only");
    ASSERT_TRUE(md().reopenjangbu()); // told once
    EXPECT_EQ(boxes.texts().size(), 2);
    book().exec("PRAGMA query_only = 0");
    ASSERT_TRUE(md().reopenjangbu());
    EXPECT_EQ(parts(), fresh);
    expectright("writable again");
}

// Kept totals that do not agree with the items, whatever left them so with no trace in the
// book's triggers (another program's direct write of them, a trigger it made and dropped again):
// the count at the open finds them and they are filled again; the count read ahead beside the
// password check is taken by the open instead; and the count read beside the window on a
// connection of its own finds them too.
TEST_F(keptbywhatitdoes, akeptcountofftheitemsisrepaired) {
    const char* const changes[] = {
        "UPDATE nayegbooksum SET n = n + 4;",
        "UPDATE nayegbooksum SET n = n + 4; UPDATE nayegdaysum SET n = n + 4 WHERE iday = '2000-01-15';",
        "UPDATE nayegdaysum SET suiplo = suiplo + 1 WHERE iday = '2000-01-15';",
        "CREATE TRIGGER other_once AFTER INSERT ON nayegtable BEGIN UPDATE nayegbooksum SET n = n + 1; "
        "UPDATE nayegdaysum SET n = n + 1 WHERE iday = NEW.iday; END;"
        "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-01-15', 'once', 1, '0a');"
        "DROP TRIGGER other_once;",
    };
    additems();
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        byanother(QString::fromLatin1(change));
        EXPECT_NE(testkit::keptsumsmismatch(book()), "");
        ASSERT_TRUE(md().reopenjangbu());
        EXPECT_EQ(testkit::keptsumsmismatch(book()), "");
        expectlisted("reopened");

        // Beside the password check: not counted there; the open's first count is left to the
        // window's side, short as the book is, and a count made at once after it finds them.
        byanother(QString::fromLatin1(change));
        booktotals::checkahead(book());
        EXPECT_TRUE(booktotals::haskeptsums(book()));
        EXPECT_FALSE(booktotals::countifcheap(book(), booktotals::countatonce));
        EXPECT_TRUE(booktotals::countifcheap(book(), booktotals::countatonce)); // once
        EXPECT_FALSE(booktotals::haskeptsums(book()));
        expectright("counted at once", false);
        ASSERT_EQ(booktotals::tidy(book(), false), booktotals::upkeep::done);
        EXPECT_EQ(testkit::keptsumsmismatch(book()), "");

        // Beside the window.
        byanother(QString::fromLatin1(change));
        std::atomic<bool> ended{false};
        {
            booktotals::countbeside beside({book().path(), data.key()}, [&] { ended = true; });
            // The news is told by the count's thread once its verdict is in, a moment after done().
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while ((!beside.done() || !ended.load()) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_TRUE(ended.load());
            const std::optional<booktotals::countverdict> v = beside.verdict();
            ASSERT_TRUE(v);
            EXPECT_FALSE(v->agree);
            booktotals::takecount(book(), *v);
        }
        EXPECT_FALSE(booktotals::haskeptsums(book()));
        // Until they are made again the figures are the book's row set right by what the count
        // found, also after writes of the items the triggers follow, and no read sums every item.
        expectright("counted beside", false);
        byanother(writes());
        struct seen {
            static int onstatement(unsigned, void* to, void* stmt, void*) {
                const char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
                const QString text = QString::fromUtf8(sql ? sql : "");
                if (text.contains(QLatin1String("FROM nayegtable")) && !text.contains(QLatin1String("WHERE")))
                    static_cast<QStringList*>(to)->append(text);
                sqlite3_free(const_cast<char*>(sql));
                return 0;
            }
        };
        QStringList whole;
        sqlite3_trace_v2(book().handle(), SQLITE_TRACE_STMT, &seen::onstatement, &whole);
        const ledger::totals counted = ledger::readtotals(book(), QDate(2000, 1, 15));
        sqlite3_trace_v2(book().handle(), 0, nullptr, nullptr);
        EXPECT_EQ(whole, QStringList());
        expectsame(counted, summed(QDate(2000, 1, 15)));
        expectright("written after the count beside", false);
        ASSERT_EQ(booktotals::tidy(book(), false), booktotals::upkeep::done);
        EXPECT_EQ(testkit::keptsumsmismatch(book()), "");
        booktotals::countbeside again({book().path(), data.key()}, {});
        while (!again.done())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(again.verdict());
        EXPECT_TRUE(again.verdict()->agree);
    }
}

// On a book whose keys span many numbers the open does not count on the window's thread: the count
// is read beside it, and the upkeep that follows (the window's timer, here called in turn) takes it
// and fills the totals again.
TEST_F(keptbywhatitdoes, alongbookiscountedbesidethewindow) {
    additems();
    book().exec(
        "INSERT INTO nayegtable (idx, iday, Item, suip, code) VALUES (900000, '2000-01-15', 'far', 1, '0a')");
    byanother(
        QStringLiteral("UPDATE nayegbooksum SET n = n + 4; UPDATE nayegdaysum SET n = n + 4 WHERE iday = "
                       "'2000-01-15';"));
    ASSERT_TRUE(md().reopenjangbu());
    QElapsedTimer waited;
    waited.start();
    while (testkit::keptsumsmismatch(book()) != "" && waited.elapsed() < 60000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        md().tidybook();
    }
    EXPECT_EQ(testkit::keptsumsmismatch(book()), "");
    expectlisted("counted beside");
}

// Beside the password check no book's kept totals are counted, so that the start does not wait for
// a count of every item: short or long, the open's first count is left to the window's side
// (countifcheap does not count it at once), where the count beside the window finds them wrong,
// and the upkeep then makes them again.
TEST_F(keptbywhatitdoes, nobookiscountedbesidethepasswordcheck) {
    additems();
    for (const bool longbook : {false, true}) {
        SCOPED_TRACE(longbook ? "long" : "short");
        if (longbook)
            book().exec(
                "INSERT INTO nayegtable (idx, iday, Item, suip, code) VALUES (?, '2000-01-15', 'far', 1, "
                "'0a')",
                booktotals::countatonce * 90);
        byanother(
            QStringLiteral("UPDATE nayegbooksum SET suiplo = suiplo + 5; UPDATE nayegdaysum SET suiplo = "
                           "suiplo + 5 WHERE iday = '2000-01-15';"));
        booktotals::checkahead(book());
        EXPECT_TRUE(booktotals::haskeptsums(book()));
        EXPECT_FALSE(booktotals::countifcheap(book(), booktotals::countatonce));
        EXPECT_TRUE(booktotals::haskeptsums(book()));
        {
            booktotals::countbeside beside({book().path(), data.key()}, {});
            while (!beside.done())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const std::optional<booktotals::countverdict> v = beside.verdict();
            ASSERT_TRUE(v);
            EXPECT_FALSE(v->agree);
            booktotals::takecount(book(), *v);
            EXPECT_FALSE(booktotals::haskeptsums(book()));
        }
        ASSERT_EQ(booktotals::tidy(book(), false), booktotals::upkeep::done);
        expectright("made again");
        expectlisted("made again");
    }
}

// Another program writes the kept totals while the book is open, directly (the amounts alone, or
// the count with them, the book's row and its day's row alike) or through a TEMP trigger of its
// connection that no schema shows: the next upkeep (the window's timer, here called) sees its
// commit, counts the totals against the items by amount as well as by count, and every figure is
// right from then on, on a short book at once and on a long one once the count beside the window
// is in; the window is told to read its figures again.
TEST_F(keptbywhatitdoes, awritetothekepttotalswhileopenissetright) {
    const char* const changes[] = {
        "UPDATE nayegbooksum SET suiplo = suiplo + 5;",
        "UPDATE nayegbooksum SET suiplo = suiplo + 5; UPDATE nayegdaysum SET suiplo = suiplo + 5 WHERE iday "
        "= "
        "'2000-01-15';",
        "UPDATE nayegbooksum SET n = n + 1, jichulhi = jichulhi - 1; UPDATE nayegdaysum SET n = n + 1, "
        "jichulhi = "
        "jichulhi - 1 WHERE iday = '2000-01-15';",
        "CREATE TEMP TRIGGER other_temp AFTER INSERT ON nayegtable BEGIN UPDATE nayegbooksum SET jichullo = "
        "jichullo + 1; UPDATE nayegdaysum SET jichullo = jichullo + 1 WHERE iday = NEW.iday; END;"
        "INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2000-01-15', 'temp', 3, '1a');",
    };
    int told = 0;
    md().figureschanged = [&] { ++told; };
    additems();
    for (const bool longbook : {false, true}) {
        if (longbook)
            book().exec(
                "INSERT INTO nayegtable (idx, iday, Item, suip, code) VALUES (900000, '2000-01-15', 'far', "
                "1, '0a')");
        ASSERT_TRUE(md().reopenjangbu());
        for (const char* change : changes) {
            SCOPED_TRACE(std::string(change) + (longbook ? " (long)" : ""));
            md().tidybook(); // the open's own count taken
            ASSERT_EQ(testkit::keptsumsmismatch(book()), "");
            const int before = told;
            byanother(QString::fromLatin1(change));
            // What the window's connection writes itself: the totals of a long book are made again
            // on a connection beside it.
            const int written = sqlite3_total_changes(book().handle());
            QElapsedTimer waited;
            waited.start();
            do {
                md().tidybook();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            } while ((testkit::keptsumsmismatch(book()) != "" || md().tidyowed()) &&
                     waited.elapsed() < 60000);
            EXPECT_EQ(testkit::keptsumsmismatch(book()), "");
            EXPECT_GT(told, before);
            if (longbook) {
                EXPECT_EQ(sqlite3_total_changes(book().handle()), written);
            } else {
                EXPECT_GT(sqlite3_total_changes(book().handle()), written);
            }
            expectlisted("while the book is open");
            ASSERT_TRUE(md().reopenjangbu());
            expectright("reopened");
        }
    }
    md().figureschanged = nullptr;
}

// A book switched back to from another takes the count it had when it was left, unless another
// program committed to it while it waited as the spare: then it is counted again as at an open, and
// totals written wrong meanwhile are set right (at once on a short book, once the count beside the
// window is in on a long one); what the book's own window wrote before it was left needs no count.
TEST_F(keptbywhatitdoes, acountcarriedtotheswitchbacknoticesanotherprogramswrite) {
    const struct {
        const char* name;
        bool longbook;
        const char* meanwhile; // another program's write while the book is the spare; null: none
    } cases[] = {
        {"nothing written", false, nullptr},
        {"the totals written", false, "UPDATE nayegbooksum SET n = n + 4, suiplo = suiplo + 5;"},
        {"an item and the day written", false,
         "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-01-15', 'x', 7, '0a');"
         "UPDATE nayegdaysum SET suiplo = suiplo + 1 WHERE iday = '2000-01-15';"},
        {"long, nothing written", true, nullptr},
        {"long, the totals written", true, "UPDATE nayegbooksum SET n = n + 4, suiplo = suiplo + 5;"},
    };
    ASSERT_TRUE(
        QFile::copy(datafiles::templatefile(data.folder()), datafiles::bookfile(data.folder(), "master2")));
    md().masterconn.exec("INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Second', 'master2', 2)");
    md().jangbunames = {"Sample", "Second"};
    md().jangbufiles = {"master", "master2"};
    additems();
    const QString first = book().path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.longbook &&
            book().scalar(QStringLiteral("SELECT count(*) FROM nayegtable WHERE idx = 900000")) == 0)
            book().exec(QStringLiteral("INSERT INTO nayegtable (idx, iday, Item, suip, code) VALUES (900000, "
                                       "'2000-01-15', 'far', 1, "
                                       "'0a')"));
        md().jangbuindex = 0;
        ASSERT_TRUE(md().reopenjangbu());
        QElapsedTimer waited;
        waited.start();
        do { // the open's own count taken
            md().tidybook();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (md().tidyowed() && waited.elapsed() < 60000);
        ASSERT_EQ(testkit::keptsumsmismatch(book()), "");
        book().exec(QStringLiteral("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2000-02-01', "
                                   "'own', 3, '1a')"));
        ASSERT_TRUE(md().switchjangbu(1, QString()));
        ASSERT_EQ(md().sparebook.path(), first);
        if (c.meanwhile) {
            db::connection other;
            other.open(first, data.key());
            other.exec("PRAGMA recursive_triggers = 0");
            other.script(QString::fromLatin1(c.meanwhile));
        }
        ASSERT_TRUE(md().switchjangbu(0, QString()));
        ASSERT_EQ(book().path(), first);
        waited.restart();
        while (testkit::keptsumsmismatch(book()) != "" && waited.elapsed() < 60000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            md().tidybook();
        }
        EXPECT_EQ(testkit::keptsumsmismatch(book()), "");
        EXPECT_TRUE(booktotals::haskeptsums(book()));
        expectright("switched back");
        expectlisted("switched back");
    }
}

// A count beside the window reads the window's own file or none: once another file stands under
// the book's name (here one whose kept totals do not agree with its items) it counts nothing, and
// the window's book keeps its totals; the same opening without the window's file counts that one.
TEST_F(keptbywhatitdoes, acountbesidereadsonlythewindowsfile) {
    additems();
    const db::opening how = db::beside(book(), data.key());
    const QString path = book().path();
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".moved")));
    ASSERT_TRUE(QFile::copy(path + QStringLiteral(".moved"), path));
    byanother(QStringLiteral("UPDATE nayegbooksum SET n = n + 4;"));
    const auto count = [](const db::opening& o) {
        booktotals::countbeside beside(o, {});
        while (!beside.done())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return beside.verdict();
    };
    EXPECT_FALSE(count(how).has_value());
    const std::optional<booktotals::countverdict> other = count(db::opening{path, data.key()});
    ASSERT_TRUE(other.has_value());
    EXPECT_FALSE(other->agree);
    EXPECT_TRUE(booktotals::haskeptsums(book()));
}
