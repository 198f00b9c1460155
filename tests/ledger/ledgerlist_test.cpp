#include "ledger/entry.h"
#include "ledger/ledgerlist.h"
#include "ledger/mainoptions.h"
#include "support/datafolder.h"

#include <gtest/gtest.h>

using namespace gildfern;

namespace {

struct listfixture : ::testing::Test {
    testkit::datafolder data;
    db::connection& book() { return md().jangbuconn; }

    void SetUp() override {
        data.openall();
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('1a', 'Food')");
        // Two or three entries a day on some days, none on others.
        const char* days[] = {"2000-01-03", "2000-01-03", "2000-01-05", "2000-01-08", "2000-01-08",
                              "2000-01-08", "2000-01-09", "2000-01-12", "2000-01-12"};
        int i = 0;
        for (const char* d : days) {
            ++i;
            add(d, i % 3 == 0 ? "0a" : "1a", 100 + 7 * i);
        }
    }
    std::int64_t add(const char* day, const char* code, std::int64_t amount) {
        const bool income = code[0] == '0';
        const QString a = QString::number(amount);
        const ledger::entryinput in{QStringLiteral("item"), income ? a : QString(), income ? QString() : a,
                                    QString::fromLatin1(code)};
        const ledger::entrycheck c = ledger::checkentry(book(), in);
        EXPECT_TRUE(c.ok);
        return ledger::addentry(book(), QDate::fromString(day, Qt::ISODate), in, c);
    }
    std::vector<ledger::row> fresh(const QDate& from, bool newestfirst) {
        return ledger::readrows(book(), from, ledger::readtotals(book(), from).balance(), newestfirst);
    }
    // Every cell text, the band and the key of every row.
    static QStringList cells(const std::vector<ledger::row>& rows) {
        QStringList l;
        for (size_t i = 0; i < rows.size(); ++i)
            l << ledger::celltexts(rows[i], int(i) + 1, ledger::pointpattern).join(u'|') +
                     (rows[i].band ? "|band|" : "|plain|") + QString::number(rows[i].idx);
        return l;
    }
};

} // namespace

// A saved entry on the newest day, on a listed day, on a new day between listed ones, on the start
// date, before it, and into an empty list: the list changed in place shows what a fresh read shows.
TEST_F(listfixture, asavedentryputinplaceisthefreshlist) {
    const struct {
        const char* day;
        const char* from;
    } cases[] = {{"2000-01-12", "2000-01-04"}, {"2000-01-20", "2000-01-04"}, {"2000-01-08", "2000-01-04"},
                 {"2000-01-06", "2000-01-04"}, {"2000-01-04", "2000-01-04"}, {"2000-01-02", "2000-01-04"},
                 {"2000-01-03", "2000-01-04"}, {"2000-02-01", "2000-02-01"}, {"2000-01-01", "2000-02-01"}};
    int k = 0;
    for (const auto& c : cases)
        for (const bool newestfirst : {true, false}) {
            SCOPED_TRACE(std::string(c.day) + " from " + c.from +
                         (newestfirst ? " newest first" : " oldest first"));
            const QDate from = QDate::fromString(c.from, Qt::ISODate);
            std::vector<ledger::row> rows = fresh(from, newestfirst);
            ++k;
            const std::int64_t key = add(c.day, k % 2 ? "0a" : "1a", 1000 + k);
            auto entry = ledger::readentry(book(), key);
            ASSERT_TRUE(entry);
            ledger::addtolist(rows, newestfirst, from, *entry, ledger::readtotals(book(), from).balance());
            EXPECT_EQ(cells(rows), cells(fresh(from, newestfirst)));
        }
}

// Moving the start date later, earlier, across an empty stretch, to the same day, from and to an
// empty list.
TEST_F(listfixture, amovedstartdateisthefreshlist) {
    const char* moves[][2] = {{"2000-01-01", "2000-01-05"}, {"2000-01-05", "2000-01-01"},
                              {"2000-01-06", "2000-01-09"}, {"2000-01-10", "2000-01-04"},
                              {"2000-01-08", "2000-01-08"}, {"2000-01-13", "2000-01-02"},
                              {"2000-01-02", "2000-01-13"}, {"2000-02-01", "2000-01-20"}};
    for (const auto& m : moves)
        for (const bool newestfirst : {true, false}) {
            SCOPED_TRACE(std::string(m[0]) + " to " + m[1] +
                         (newestfirst ? " newest first" : " oldest first"));
            const QDate oldfrom = QDate::fromString(m[0], Qt::ISODate),
                        newfrom = QDate::fromString(m[1], Qt::ISODate);
            std::vector<ledger::row> rows = fresh(oldfrom, newestfirst);
            ledger::movestart(book(), rows, newestfirst, oldfrom, newfrom,
                              ledger::readtotals(book(), newfrom).balance());
            EXPECT_EQ(cells(rows), cells(fresh(newfrom, newestfirst)));
        }
}

// Any write changes the stamp, through this connection or another; a read does not.
TEST_F(listfixture, thestampchangeswitheverywrite) {
    const ledger::bookstamp a = ledger::stampof(book());
    fresh(QDate(2000, 1, 1), true);
    EXPECT_EQ(ledger::stampof(book()), a);
    book().exec("UPDATE nayegtable SET Item = 'x' WHERE idx = 1");
    const ledger::bookstamp b = ledger::stampof(book());
    EXPECT_FALSE(b == a);
    {
        db::connection other;
        other.open(book().path(), data.key());
        other.exec("UPDATE codesub SET CodeName = 'Meals' WHERE code = '1a'");
    }
    EXPECT_FALSE(ledger::stampof(book()) == b);
}

// The stamp of a book that is not open (a failed switch closed it) is our own error, never a call
// of the engine with a null handle.
TEST(ledgerlist, thestampofaclosedbookisanerror) {
    db::connection closed(bookwords());
    EXPECT_THROW((void)ledger::stampof(closed), db::notopen);
}
