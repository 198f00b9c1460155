#include "app/keptsums.h"
#include "ledger/ledgergrid.h"
#include "ledger/mainoptions.h"
#include "support/datafolder.h"
#include "support/keptcheck.h"

#include <gtest/gtest.h>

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
                                     "DROP TRIGGER nayegtable_sumupd; DROP TABLE nayegdaysum; "
                                     "DROP TABLE nayegbooksum;"));
    }
    QStringList parts() {
        QStringList l;
        db::statement s = book().query(
            QStringLiteral("SELECT type || ' ' || name || ' ' || tbl_name FROM sqlite_master WHERE tbl_name "
                           "IN ('nayegdaysum', "
                           "'nayegbooksum') OR name LIKE 'nayegtable\\_sum%' ESCAPE '\\' ORDER BY 1"));
        while (s.next())
            l << s.text(0);
        return l;
    }
    void additems() {
        book().script(QStringLiteral(
            "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES "
            "('2000-01-15', 'a', 1000000, NULL, '0a'), ('2000-01-15', 'b', NULL, 250000, '1a'), "
            "('2000-02-01', 'c', NULL, 9223372036854775807, '1a'), ('2000-02-29', 'd', -70000, NULL, '0a'), "
            "(NULL, 'e', 5, 7, '1a'), ('2000-03-31', 'f', 9223372036854775807, NULL, '0a');"));
    }
};

} // namespace

// Each write is checked against the items summed afresh: amounts at both ends of their range,
// negative, Null, text and real values (counted as msum() counts them), items without a day,
// days moved, amounts changed, rows deleted one by one and in bulk.
TEST_F(keptfixture, keptthroughinsertseditsanddeletes) {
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
        "UPDATE nayegtable SET iday = '2000-03-31' WHERE Item = 'max'",
        "UPDATE nayegtable SET iday = NULL, jichul = 1 WHERE Item = 'b'",
        "UPDATE nayegtable SET Item = 'renamed', code = '1b' WHERE Item = 'neg'",
        "DELETE FROM nayegtable WHERE Item = 'min'",
        "DELETE FROM nayegtable WHERE iday >= '2000-03-01'",
        "DELETE FROM nayegtable",
    };
    expectright("the empty book");
    for (const char* w : writes) {
        book().exec(QString::fromLatin1(w));
        expectright(w);
    }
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

// Writes through a second connection that attaches the book (as settlements write) keep them.
TEST_F(keptfixture, keptthroughanattachedbook) {
    additems();
    {
        db::attachment a(md().setupconn, book().path(), QStringLiteral("jb"), data.key());
        db::transaction t(md().setupconn);
        md().setupconn.exec(
            "INSERT INTO jb.nayegtable (iday, Item, jichul, code) VALUES ('2000-01-15', 's', 9, "
            "'1a')");
        md().setupconn.exec("DELETE FROM jb.nayegtable WHERE Item = 'a'");
        t.commit();
    }
    expectright("the attached writes");
}

// A book file from before the totals were kept opens, gains them filled from its items in one
// step, and is then like a book made new; a file with some of the parts gets them all again.
TEST_F(keptfixture, anoldfilegainsthemonopen) {
    const QStringList fresh = parts();
    ASSERT_EQ(fresh.size(), 6); // two tables, the day key's index, three triggers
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
}
