#include "ledger/ledgerlist.h"
#include "ledger/listing.h"
#include "ledger/mainoptions.h"
#include "support/datafolder.h"
#include "support/lockholder.h"
#include "support/otherprocess.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace gildfern;

namespace {

struct entry {
    const char* day;
    const char* item; // nullptr: Null
    std::optional<std::int64_t> suip, jichul;
    const char* code; // nullptr: Null
};

struct listingfixture : ::testing::Test {
    testkit::datafolder data;
    db::connection& book() { return md().jangbuconn; }

    void SetUp() override {
        data.openall();
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('1a', 'Food'), "
                    "('1b', 'Ünïcode 🍎')");
    }
    void add(const entry& e) {
        auto amount = [](std::optional<std::int64_t> v) {
            return v ? std::optional<money>(money::fromraw(*v)) : std::nullopt;
        };
        book().exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)",
                    QString::fromLatin1(e.day), e.item ? QString::fromUtf8(e.item) : QString(),
                    amount(e.suip), amount(e.jichul), e.code ? QString::fromLatin1(e.code) : QString());
    }
    // Many entries over many days (several pages of rows), in an order unlike their days.
    void addmany(int n) {
        db::transaction t(book());
        for (int i = 0; i < n; ++i) {
            const QString day = QDate(2001, 1, 1).addDays((i * 37) % 61).toString(Qt::ISODate);
            const QByteArray item = QStringLiteral("bulk %1").arg(i * 7919 % 100003).toUtf8();
            const QByteArray d = day.toLatin1();
            add({d.constData(), item.constData(),
                 i % 5 == 0 ? std::optional<std::int64_t>(std::int64_t(i) * 1234567) : std::nullopt,
                 i % 5 ? std::optional<std::int64_t>(std::int64_t(i) * 98765 % 10000000) : std::nullopt,
                 i % 3 ? "1a" : "0a"});
        }
        t.commit();
    }

    // What the grid shows of a list (every cell, its band colour, the row keys) and the texts it
    // fits each column to.
    static QStringList shown(const ledger::listing& l) {
        QStringList out;
        for (int r = 1; r <= int(l.size()); ++r) {
            QString line = QString::number(l.key(std::size_t(r) - 1));
            for (int c = 0; c < ledger::gridcols; ++c)
                line += u'|' + l.text(r, c) + u'|' + QString::number(l.backcolor(r, c));
            out << line;
        }
        return out;
    }
    static QStringList fitted(const cellsource& s, int rows) {
        QStringList out;
        for (int c = 0; c < ledger::gridcols; ++c) {
            std::vector<cellsource::sampled> v;
            if (!s.longest(c, v)) {
                // As the grid picks them when it asks every row.
                std::vector<int> count;
                for (int r = 1; r <= rows; ++r) {
                    const int len = s.length(r, c);
                    if (len >= int(count.size())) count.resize(std::size_t(len) + 1, 0);
                    ++count[std::size_t(len)];
                }
                int least = 0, above = 0, atleast = 0;
                fitthreshold(count, least, above);
                for (int r = 1; r <= rows; ++r) {
                    const int len = s.length(r, c);
                    if (len == 0 || len < least ||
                        (len == least && atleast++ >= cellsource::fitsample - above))
                        continue;
                    v.push_back({r, s.text(r, c)});
                }
            }
            std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.row < b.row; });
            QString line = QString::number(c);
            for (const auto& x : v)
                line += u' ' + QString::number(x.row) + u'=' + x.text;
            out << line;
        }
        return out;
    }

    // The list read a page at a time (or whole) gives exactly what a fresh whole read gives.
    void expectfresh(const QDate& from, bool newestfirst, bool paged) {
        const moneysum balance = ledger::readtotals(book(), from).balance();
        ledger::listing l;
        l.pagedfrom = 0;
        l.moneyformat = ledger::pointpattern;
        l.bandcolour = 0x123456;
        l.fill(book(), from, balance, newestfirst);
        EXPECT_EQ(l.whole(), !paged);
        expectsame(l, from, newestfirst);
    }
    void expectsame(const ledger::listing& l, const QDate& from, bool newestfirst) {
        const moneysum balance = ledger::readtotals(book(), from).balance();
        const std::vector<ledger::row> rows = ledger::readrows(book(), from, balance, newestfirst);
        ledger::gridcells whole;
        whole.rows = &rows;
        whole.moneyformat = l.moneyformat;
        whole.bandcolour = l.bandcolour;
        ASSERT_EQ(l.size(), rows.size());
        QStringList expected;
        for (int r = 1; r <= int(rows.size()); ++r) {
            QString line = QString::number(rows[std::size_t(r) - 1].idx);
            for (int c = 0; c < ledger::gridcols; ++c)
                line += u'|' + whole.text(r, c) + u'|' + QString::number(whole.backcolor(r, c));
            expected << line;
        }
        EXPECT_EQ(shown(l), expected);
        EXPECT_EQ(fitted(l, int(l.size())), fitted(whole, int(rows.size())));
        // Rows asked for out of order (from the far end back) read the same.
        for (std::size_t i = l.size(); i-- > 0;)
            EXPECT_EQ(ledger::celltexts(l[i], int(i) + 1, l.moneyformat),
                      ledger::celltexts(rows[i], int(i) + 1, l.moneyformat));
        EXPECT_EQ(l.all().size(), rows.size());
    }
    void savesandmoves(bool newestfirst);
    void expectfreshall(const std::vector<const char*>& froms, bool paged = true) {
        for (const char* f : froms)
            for (const bool newestfirst : {true, false}) {
                SCOPED_TRACE(std::string("from ") + f + (newestfirst ? " newest first" : " oldest first"));
                expectfresh(QDate::fromString(QString::fromLatin1(f), Qt::ISODate), newestfirst, paged);
            }
    }
};

const std::vector<entry> severaladay = {
    {"2000-01-03", "rent", std::nullopt, 50000, "1a"},
    {"2000-01-03", "wage", 250000, std::nullopt, "0a"},
    {"2000-01-05", "café ☕", std::nullopt, 1234, "1b"},
    {"2000-01-05", "snack 🍎🍎", std::nullopt, 99, "9z"}, // a code without a named sub list
    {"2000-01-05", nullptr, 5, 5, nullptr},
    {"2000-01-08", "refund", -3000, std::nullopt, "1A"},
    {"2000-01-08", "", std::nullopt, std::nullopt, "1a"},
    {"2000-01-12", "a very long item text that is wider than the others", 1, 1000000000000LL, "0a"},
};

} // namespace

// Book shapes: empty, one day, several entries a day with unnamed and odd codes, Null texts
// and amounts, texts beyond ASCII; start dates before, at, inside and after the book.
TEST_F(listingfixture, emptybook) {
    expectfreshall({"1999-01-01", "2000-01-01"});
}

TEST_F(listingfixture, oneday) {
    add({"2000-01-03", "only", std::nullopt, 700, "1a"});
    add({"2000-01-03", "second", 300, std::nullopt, "0a"});
    expectfreshall({"1999-01-01", "2000-01-03", "2000-01-04"});
}

TEST_F(listingfixture, severalentriesaday) {
    for (const entry& e : severaladay)
        add(e);
    expectfreshall({"1999-12-31", "2000-01-03", "2000-01-04", "2000-01-05", "2000-01-12", "2000-01-13"});
}

// More rows than a page: rows read in pages keep their balances and bands across the pages.
TEST_F(listingfixture, manypages) {
    addmany(2500);
    for (const entry& e : severaladay)
        add(e);
    expectfreshall({"1999-01-01", "2001-01-20", "2001-02-28"});
}

// A list filled with its widths for later fits its columns without asking every row, and
// once it takes the widths found on another connection to the book it gives what a fresh fill
// gives. Meanwhile it is not changed in place, and it takes no widths found for another fill.
TEST_F(listingfixture, widthsfoundonanotherconnection) {
    addmany(2500);
    for (const entry& e : severaladay)
        add(e);
    db::ownconnection other(db::opening{book().path(), md().databasekey()});
    for (const char* f : {"1999-01-01", "2001-01-20"})
        for (const bool newestfirst : {true, false}) {
            SCOPED_TRACE(std::string("from ") + f + (newestfirst ? " newest first" : " oldest first"));
            const QDate from = QDate::fromString(QString::fromLatin1(f), Qt::ISODate);
            const moneysum balance = ledger::readtotals(book(), from).balance();
            ledger::listing l;
            l.pagedfrom = 0;
            l.moneyformat = ledger::pointpattern;
            l.bandcolour = 0x123456;
            l.fillwidthslater(book(), from, balance, newestfirst, 0);
            ASSERT_TRUE(l.widthspending());
            std::vector<cellsource::sampled> first;
            EXPECT_TRUE(l.longest(2, first));
            EXPECT_FALSE(first.empty());
            const auto pass = [&](const ledger::widthjob& job) {
                std::vector<ledger::widthpart> parts(1);
                ledger::widthresult found;
                ledger::passmarks marks(job, 1);
                EXPECT_TRUE(ledger::scanspan(other.get(), job, ledger::allkeys, 0, marks, parts.front()));
                EXPECT_TRUE(ledger::mergeparts(job, parts, std::move(marks), found));
                return found;
            };
            const ledger::widthresult found = pass(l.job()), earlier = pass(l.job());
            EXPECT_FALSE(
                l.movefrom(book(), from.addDays(5), ledger::readtotals(book(), from.addDays(5)).balance()));
            EXPECT_TRUE(l.takewidths(found));
            EXPECT_FALSE(l.widthspending());
            EXPECT_FALSE(l.takewidths(earlier)); // known already
            expectsame(l, from, newestfirst);

            const QDate later = from.addDays(10);
            l.fillwidthslater(book(), later, ledger::readtotals(book(), later).balance(), newestfirst, 0);
            EXPECT_FALSE(l.takewidths(earlier));
            EXPECT_TRUE(l.widthspending());
        }
}

// After a save and a deletion the list is filled again and shows the book as it is.
TEST_F(listingfixture, afterwrites) {
    addmany(700);
    add({"2001-01-15", "late", 1, std::nullopt, "0a"});
    book().exec("DELETE FROM nayegtable WHERE iday = '2001-01-10'"); // a day gone (its kept row stays, empty)
    book().exec("UPDATE nayegtable SET iday = '2001-03-30', suip = 77 WHERE idx = 5");
    expectfreshall({"2000-01-01", "2001-01-10", "2001-01-11"});
}

// A file without the kept sums is read whole and lists the same.
TEST_F(listingfixture, filewithoutkeptsums) {
    for (const entry& e : severaladay)
        add(e);
    book().script("DROP TRIGGER nayegtable_sumadd; DROP TRIGGER nayegtable_sumdel; "
                  "DROP TRIGGER nayegtable_sumupd; DROP TABLE nayegdaysum; DROP TABLE nayegbooksum;");
    expectfreshall({"1999-12-31", "2000-01-05"}, false);
}

// A short list of a book that keeps its sums is read whole (and lists the same); from as many
// entries as a short list may hold it is read a page at a time.
TEST_F(listingfixture, shortlistreadwhole) {
    addmany(int(ledger::listing::shortlist) - 1);
    const QDate from(2000, 1, 1);
    for (const int more : {0, 1}) {
        if (more) addmany(1);
        ledger::listing l;
        l.moneyformat = ledger::pointpattern;
        l.fill(book(), from, ledger::readtotals(book(), from).balance(), true);
        EXPECT_TRUE(l.keepssums());
        EXPECT_EQ(l.whole(), more == 0);
        EXPECT_EQ(l.size(), std::size_t(ledger::listing::shortlist) - 1 + std::size_t(more));
        expectsame(l, from, true);
    }
}

// A list drawn after its book was closed, or opened again before a new fill, shows empty cells
// of the rows it has not read instead of failing or reading the file as it is now.
TEST_F(listingfixture, closedorreopenedbook) {
    for (const entry& e : severaladay)
        add(e);
    ledger::listing l;
    l.pagedfrom = 0;
    l.moneyformat = ledger::pointpattern;
    l.fill(book(), QDate(2000, 1, 1), ledger::readtotals(book(), QDate(2000, 1, 1)).balance(), true);
    ASSERT_FALSE(l.whole());
    const QString path = book().path();
    book().close();
    book().open(path, data.key());
    EXPECT_EQ(l.text(2, 2), QString());
    EXPECT_EQ(l.key(1), 0);
}

TEST_F(listingfixture, closedbook) {
    for (const entry& e : severaladay)
        add(e);
    ledger::listing l;
    l.pagedfrom = 0;
    l.moneyformat = ledger::pointpattern;
    l.fill(book(), QDate(2000, 1, 1), ledger::readtotals(book(), QDate(2000, 1, 1)).balance(), true);
    ASSERT_FALSE(l.whole());
    book().close();
    EXPECT_EQ(l.text(2, 2), QString());
    EXPECT_EQ(l.text(2, 0), QString("2"));
    EXPECT_EQ(l.key(1), 0);
    // A copy for printing or export says it could not be made instead of losing the rows.
    EXPECT_THROW(l.all(), db::error);
}

// A list hands out the rows of its stamp only. After writes that no refill followed (an entry
// changed, one added, one deleted: through the book's own connection or another), every cell is
// as it was drawn before or empty, never a row of the book as it is now; a page not kept is not
// read and the list calls `moved` (its keeper then fills it again); it is no longer as of the
// book, and a copy for printing or export is refused rather than mixing two states of the book.
TEST_F(listingfixture, writtenwithoutarefill) {
    addmany(3000);
    const struct {
        const char* name;
        bool paged, other;
    } cases[] = {{"a page at a time, its connection", true, false},
                 {"a page at a time, another connection", true, true},
                 {"whole, its connection", false, false},
                 {"whole, another connection", false, true}};
    const QDate from(2000, 1, 1);
    int n = 0;
    for (const auto& k : cases)
        for (const bool newestfirst : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (newestfirst ? ", newest first" : ", oldest first"));
            ledger::listing l;
            l.moneyformat = ledger::pointpattern;
            if (!k.paged) l.pagedfrom = INT64_MAX;
            int moved = 0;
            l.moved = [&] { ++moved; };
            l.fill(book(), from, ledger::readtotals(book(), from).balance(), newestfirst);
            ASSERT_EQ(l.whole(), !k.paged);
            const QStringList before = shown(l); // every row drawn
            ASSERT_EQ(before.size(), 3000 + n);
            EXPECT_TRUE(l.asof(ledger::stampof(book())));

            db::connection other;
            if (k.other) other.open(book().path(), data.key());
            db::connection& w = k.other ? other : book();
            w.exec("UPDATE nayegtable SET Item = 'changed', suip = 1 WHERE idx = ?", 1500 + n);
            w.exec(
                "INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2001-01-20', 'added', 5, '1a')");
            w.exec(
                "INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2000-12-31', 'added', 7, '1a')");
            w.exec("DELETE FROM nayegtable WHERE idx = ?", 20 + n);
            ++n;

            EXPECT_FALSE(l.asof(ledger::stampof(book())));
            const QStringList after = shown(l);
            ASSERT_EQ(after.size(), before.size());
            int empty = 0;
            for (int i = 0; i < after.size(); ++i) {
                QString blank = QString::number(0);
                for (int c = 0; c < ledger::gridcols; ++c)
                    blank += u'|' + (c == 0 ? QString::number(i + 1) : QString()) + u'|' +
                             QString::number(l.backcolor(i + 1, c));
                if (after[i] == blank)
                    ++empty;
                else
                    ASSERT_EQ(after[i], before[i]) << i;
            }
            EXPECT_EQ(empty > 0, k.paged); // the pages not kept are not read again
            EXPECT_EQ(moved > 0, k.paged);
            EXPECT_THROW(l.all(), db::error);
        }
}

// A cell drawn while another process holds the book locked does not wait for the lock: a page not
// yet read shows empty cells and is read again when next drawn, once the lock is gone. A copy for
// printing or export waits as every read does, then says once, in our words, that the book is
// locked.
TEST_F(listingfixture, drawnwhilelocked) {
    addmany(3000);
    const testkit::shortbusy quick(400);
    const QString path = book().path();
    book().close();
    book().open(path, data.key()); // waits 400 ms for a lock, not seconds
    const QDate from(2000, 1, 1);
    ledger::listing l;
    l.moneyformat = ledger::pointpattern;
    l.fill(book(), from, ledger::readtotals(book(), from).balance(), true);
    ASSERT_FALSE(l.whole());
    const QString first = l.text(1, 2); // the first page is read
    ASSERT_FALSE(first.isEmpty());
    const int far = int(l.size()); // on a page not read yet
    const std::vector<ledger::row> rows =
        ledger::readrows(book(), from, ledger::readtotals(book(), from).balance(), true);
    const QStringList wanted = ledger::celltexts(rows.back(), far, l.moneyformat);
    {
        testkit::lockholder hold(path, data.key(), testkit::lockholder::kind::all);
        QElapsedTimer t;
        t.start();
        for (int pass = 0; pass < 3; ++pass)
            for (int c = 1; c < ledger::gridcols; ++c)
                EXPECT_EQ(l.text(far, c), QString());
        // Eighteen cells that each waited for the lock would take seven seconds.
        EXPECT_LT(t.elapsed(), 3000);
        EXPECT_EQ(l.text(1, 2), first); // a page read before the lock stays
        try {
            l.all();
            ADD_FAILURE() << "a copy of a locked book";
        } catch (const db::error& e) {
            EXPECT_EQ(e.code(), SQLITE_BUSY);
            EXPECT_EQ(e.reason(), "The account book is locked by another program.");
        }
    }
    QStringList drawn;
    for (int c = 0; c < ledger::gridcols; ++c)
        drawn << l.text(far, c);
    EXPECT_EQ(drawn, wanted);
    EXPECT_EQ(l.all().size(), rows.size());
}

// Another process's write is not counted in this one: the list is no longer as of the book, the
// rows it drew stay as they were drawn (its keeper decides to fill it again), and filled again it
// is the book as it is now.
TEST_F(listingfixture, writtenbyanotherprocess) {
    addmany(3000);
    const QString path = book().path();
    const QDate from(2000, 1, 1);
    const int screen = 40; // the rows the grid shows first
    auto firstscreen = [&](const ledger::listing& l) {
        QStringList out;
        for (int r = 1; r <= screen; ++r)
            for (int c = 1; c < ledger::gridcols; ++c)
                out << l.text(r, c);
        return out;
    };
    int n = 0;
    for (const bool paged : {true, false})
        for (const bool newestfirst : {true, false}) {
            SCOPED_TRACE(std::string(paged ? "a page at a time" : "whole") +
                         (newestfirst ? ", newest first" : ", oldest first"));
            ledger::listing l;
            l.moneyformat = ledger::pointpattern;
            if (!paged) l.pagedfrom = INT64_MAX;
            l.fill(book(), from, ledger::readtotals(book(), from).balance(), newestfirst);
            ASSERT_EQ(l.whole(), !paged);
            const QStringList drawn = firstscreen(l);
            ASSERT_FALSE(drawn.join(QString()).isEmpty());
            EXPECT_TRUE(l.asof(ledger::stampof(book())));

            ASSERT_TRUE(testkit::writeinotherprocess(
                path, data.key(),
                QStringLiteral("INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2001-01-%1', "
                               "'outside', 70000, '0a');")
                    .arg(10 + n++)));
            EXPECT_FALSE(l.asof(ledger::stampof(book())));
            EXPECT_EQ(firstscreen(l), drawn);

            // Filled again, it is the book as it is now.
            l.fill(book(), from, ledger::readtotals(book(), from).balance(), newestfirst);
            expectsame(l, from, newestfirst);
            EXPECT_TRUE(l.asof(ledger::stampof(book())));
        }
}

// A list read a page at a time follows a save on or after its newest day and moves of its start
// date in place, and then shows what a fresh read shows; other saves are left to a fresh fill.
TEST_F(listingfixture, savesandmovesinplacenewestfirst) {
    savesandmoves(true);
}

TEST_F(listingfixture, savesandmovesinplaceoldestfirst) {
    savesandmoves(false);
}

void listingfixture::savesandmoves(bool newestfirst) {
    addmany(900);
    const struct {
        const char* day; // of the save; nullptr: a move of the start date to `from`
        const char* from;
        bool inplace;
    } steps[] = {{"2001-03-02", "2001-01-05", true}, {"2001-03-02", "2001-01-05", true},
                 {"2001-03-09", "2001-01-05", true}, {"2001-02-01", "2001-01-05", false},
                 {nullptr, "2001-01-06", true},      {nullptr, "2001-01-20", true},
                 {nullptr, "2001-01-02", true},      {nullptr, "2000-06-01", true},
                 {nullptr, "2001-01-03", true},      {nullptr, "2001-03-09", true},
                 {nullptr, "2001-03-10", false}};
    {
        QDate from(2001, 1, 5);
        ledger::listing l;
        l.pagedfrom = 0;
        l.moneyformat = ledger::wholepattern;
        l.bandcolour = 0x654321;
        l.fill(book(), from, ledger::readtotals(book(), from).balance(), newestfirst);
        ASSERT_FALSE(l.whole());
        int k = 0;
        for (const auto& st : steps) {
            SCOPED_TRACE(std::string(st.day ? st.day : "move") + " " + st.from +
                         (newestfirst ? " newest first" : " oldest first"));
            const QDate to = QDate::fromString(QString::fromLatin1(st.from), Qt::ISODate);
            bool done = false, sure = true;
            if (st.day) {
                add({st.day, "saved entry", ++k % 2 ? std::optional<std::int64_t>(123456789) : std::nullopt,
                     k % 2 ? std::nullopt : std::optional<std::int64_t>(5), "1b"});
                const std::int64_t key = book().scalar("SELECT max(idx) FROM nayegtable");
                done = l.addnewest(book(), *ledger::readentry(book(), key),
                                   ledger::readtotals(book(), from).balance());
            } else {
                // Oldest first, the rows a later start drops are the first ones: a column may no
                // longer know its first texts, and the list is then filled again.
                sure = newestfirst || to < from || !st.inplace;
                done = l.movefrom(book(), to, ledger::readtotals(book(), to).balance());
                from = to;
            }
            if (sure) {
                EXPECT_EQ(done, st.inplace);
            }
            if (!done) l.fill(book(), from, ledger::readtotals(book(), from).balance(), newestfirst);
            expectsame(l, from, newestfirst);
        }
    }
}

// A change of many listed entries is made from the marks of its days and the keys the book notes
// as written, whatever the limit on reading days again: every kind of write, spread over the list,
// into it from before its first day and out of it, in both orders, leaves the list equal to a fresh
// fill. A list that noted its last write before the notes were cleared (the book opened elsewhere)
// cannot tell which keys were written and is left to a fill.
TEST_F(listingfixture, alargechangeismadefromthekeyswritten) {
    addmany(3000);
    const QDate from(2001, 1, 10);
    const char* writes[] = {
        "UPDATE nayegtable SET Item = Item || '+', jichul = jichul + 1 WHERE idx % 7 = 3;",
        "UPDATE nayegtable SET iday = date(iday, '+5 days') WHERE idx % 11 = 2;",
        "UPDATE nayegtable SET iday = '2000-12-31', suip = 5 WHERE idx % 13 = 1;",
        "DELETE FROM nayegtable WHERE idx % 5 = 4;",
        "REPLACE INTO nayegtable (idx, iday, Item, suip, code) SELECT idx, date('2001-01-01', '+' || "
        "(idx % 70) || ' days'), 'replaced ' || idx, idx, '0a' FROM nayegtable WHERE idx % 17 = 0;",
        "UPDATE OR REPLACE nayegtable SET idx = idx + 1, Item = 'moved' WHERE idx % 19 = 0;",
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) INSERT OR REPLACE "
        "INTO nayegtable (idx, iday, Item, jichul, code) SELECT i * 5 + 4, date('2001-01-15', '+' || "
        "(i % 30) || ' days'), 'back', i, '1a' FROM n;",
        "UPDATE nayegtable SET Item = 'x' || Item WHERE idx % 3 = 0; DELETE FROM nayegtable WHERE idx % 23 = "
        "0; INSERT INTO nayegtable (iday, Item, suip, code) SELECT iday, Item || ' copy', suip, code FROM "
        "nayegtable WHERE idx % 29 = 0;",
    };
    for (const bool newestfirst : {true, false}) {
        ledger::listing l;
        l.moneyformat = ledger::pointpattern;
        l.pagedfrom = 0;
        l.rereadmost = 0; // no day is read again: a change is made by keys or not at all
        l.bykeysfrom = 0;
        l.fill(book(), from, ledger::readtotals(book(), from).balance(), newestfirst);
        ASSERT_EQ(l.marking(), ledger::listindex::marking::marked);
        for (const char* w : writes) {
            SCOPED_TRACE(std::string(w) + (newestfirst ? " newest first" : " oldest first"));
            ASSERT_TRUE(testkit::writeinotherprocess(book().path(), data.key(), w));
            ASSERT_TRUE(l.follow(book(), ledger::readtotals(book(), from).balance()));
            expectsame(l, from, newestfirst);
        }
        ASSERT_TRUE(testkit::writeinotherprocess(
            book().path(), data.key(),
            "UPDATE nayegtable SET Item = 'after' WHERE idx % 7 = 0; DELETE FROM nayegkeywrites; "
            "UPDATE nayegkeyfloor SET at = (SELECT max(at) FROM nayegdaywrites);"));
        EXPECT_FALSE(l.follow(book(), ledger::readtotals(book(), from).balance()));
    }
}

// Another program's change of entries spread over the list is read again in place while their days
// listed no more entries than a follow reads again; beyond that the list is left to be filled anew
// (its pass then runs on threads, not on the interface thread), and the fill is the book's.
TEST_F(listingfixture, achangeofmanylisteddaysisfilledanew) {
    addmany(3000);
    const QDate from(2000, 1, 1);
    int round = 0;
    for (const std::int64_t most : {std::int64_t(ledger::listing::rereadlimit), std::int64_t(500)}) {
        SCOPED_TRACE(most);
        ledger::listing l;
        l.moneyformat = ledger::pointpattern;
        l.pagedfrom = 0;
        l.rereadmost = most;
        l.fill(book(), from, ledger::readtotals(book(), from).balance(), true);
        ASSERT_EQ(l.marking(), ledger::listindex::marking::marked);
        ASSERT_TRUE(testkit::writeinotherprocess(
            book().path(), data.key(),
            QStringLiteral(
                "UPDATE nayegtable SET Item = Item || '+%1', jichul = jichul + 1 WHERE idx % 7 = %1;")
                .arg(round++)));
        const bool followed = l.follow(book(), ledger::readtotals(book(), from).balance());
        EXPECT_EQ(followed, most > 3000);
        if (followed) expectsame(l, from, true);
    }
}
