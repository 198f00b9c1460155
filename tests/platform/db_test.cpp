#include "platform/db.h"
#include "platform/dbwait.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace gildfern;

namespace {

struct dbfixture : ::testing::Test {
    QTemporaryDir dir;
    QString file(const char* n) { return dir.path() + "/" + n; }

    void make(const QString& path, const QString& key, const char* schema) {
        db::connection c;
        c.open(path, key, true);
        c.script(QString::fromUtf8(schema));
    }
};

const char* kschema = "CREATE TABLE t (idx INTEGER PRIMARY KEY AUTOINCREMENT, Item TEXT COLLATE NOCASE,"
                      " suip INTEGER, iday TEXT);";

} // namespace

TEST_F(dbfixture, keyedfileopensonlywithitskey) {
    make(file("a.mdb"), "K1-KEY", kschema);
    db::connection c;
    EXPECT_NO_THROW(c.open(file("a.mdb"), "K1-KEY"));
    c.close();
    EXPECT_THROW(c.open(file("a.mdb"), "WRONG"), db::error);
    EXPECT_FALSE(c.isopen());
    EXPECT_THROW(c.open(file("missing.mdb"), "K1-KEY"), db::error);
    EXPECT_FALSE(QFile::exists(file("missing.mdb"))); // opening never creates a file

    QFile junk(file("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(c.open(file("junk.mdb"), "K1-KEY"), db::error);

    // The file on disk is not readable as plain SQLite: the key really encrypts it.
    QFile raw(file("a.mdb"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.read(16).startsWith("SQLite format 3"));
}

TEST_F(dbfixture, boundtextgoesthroughunchanged) {
    make(file("a.mdb"), "k", kschema);
    db::connection c;
    c.open(file("a.mdb"), "k");
    const QString texts[] = {"it's",
                             "\"quoted\"",
                             "100%",
                             "a_b",
                             "식비 점심",
                             "x'); DROP TABLE t; --",
                             QString(1000, QChar('w')),
                             QString("tab\tnl\ncr\r")};
    for (const QString& t : texts)
        c.exec("INSERT INTO t (Item) VALUES (?)", t);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t"), 8);
    int i = 0;
    db::statement s = c.query("SELECT Item FROM t ORDER BY idx");
    while (s.next())
        EXPECT_EQ(s.text("item"), texts[i++]); // field names without regard to case
    // LIKE with escaped wildcards finds the literal text only.
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t WHERE Item LIKE ? ESCAPE '\\'", QString("100\\%")), 1);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t WHERE Item LIKE ? ESCAPE '\\'", QString("a\\_b")), 1);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t WHERE Item = ?", QString("IT'S")), 1); // NOCASE column
}

TEST_F(dbfixture, nullsmoneyanddates) {
    make(file("a.mdb"), "k", kschema);
    db::connection c;
    c.open(file("a.mdb"), "k");
    c.exec("INSERT INTO t (Item, suip, iday) VALUES (?, ?, ?)", QString(), money::fromraw(123456),
           QDate(2024, 2, 29));
    c.exec("INSERT INTO t (Item, suip, iday) VALUES (?, ?, ?)", QString("x"), std::optional<money>(),
           QDate());
    EXPECT_EQ(c.lastid(), 2);
    db::statement s = c.query("SELECT * FROM t ORDER BY idx");
    ASSERT_TRUE(s.next());
    EXPECT_TRUE(s.isnull("Item"));
    EXPECT_EQ(s.text("Item"), QString());
    EXPECT_EQ(s.amount("suip"), money::fromraw(123456));
    EXPECT_EQ(s.text("iday"), "2024-02-29");
    EXPECT_EQ(s.date("iday"), QDate(2024, 2, 29));
    ASSERT_TRUE(s.next());
    EXPECT_FALSE(s.optamount("suip").has_value());
    EXPECT_EQ(s.amount("suip"), money());
    EXPECT_FALSE(s.date("iday").isValid());
    EXPECT_FALSE(s.next());
    EXPECT_THROW(s.text("nosuchfield"), db::error);
    EXPECT_THROW(c.exec("INSERT INTO nosuchtable VALUES (1)"), db::error);
}

// msum() adds money exactly in 128 bits: Null over no amounts, an integer in range, and a
// total past the range read back exact instead of failing the statement as sum() does.
TEST_F(dbfixture, msumpastthelargestamount) {
    make(file("a.mdb"), "k", kschema);
    db::connection c;
    c.open(file("a.mdb"), "k");
    const money half = money::fromwhole(500'000'000'000'000);
    c.exec("INSERT INTO t (Item, suip) VALUES ('a', ?), ('a', ?), ('b', ?), ('b', NULL), ('c', NULL)", half,
           half, money::fromraw(-3));
    db::statement s = c.query("SELECT Item, msum(suip) FROM t GROUP BY Item ORDER BY Item");
    ASSERT_TRUE(s.next());
    EXPECT_FALSE(s.total(1).fits());
    EXPECT_EQ(s.total(1), moneysum(half) + half);
    EXPECT_EQ(s.total(1) - half, moneysum(half));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.opttotal(1), std::optional<moneysum>(money::fromraw(-3)));
    ASSERT_TRUE(s.next());
    EXPECT_FALSE(s.opttotal(1).has_value());
    EXPECT_THROW(c.scalar("SELECT sum(suip) FROM t"), db::error); // what msum replaces
}

TEST_F(dbfixture, transactionacrossattachedfilerollsbackboth) {
    make(file("book.mdb"), "k", kschema);
    make(file("set.mdb"), "k", "CREATE TABLE s (num INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT NOT NULL);");
    {
        db::connection c;
        c.open(file("book.mdb"), "k");
        c.attach(file("set.mdb"), "setup", "k");
        // A statement error in the middle: nothing of either file is kept.
        try {
            db::transaction t(c);
            c.exec("INSERT INTO t (Item) VALUES ('a')");
            c.exec("INSERT INTO setup.s (v) VALUES ('b')");
            c.exec("INSERT INTO setup.s (v) VALUES (NULL)"); // NOT NULL fails
            t.commit();
            FAIL() << "no error";
        } catch (const db::error&) {
        }
        EXPECT_FALSE(c.intransaction());
        {
            db::transaction t(c);
            c.exec("INSERT INTO t (Item) VALUES ('kept')");
            c.exec("INSERT INTO setup.s (v) VALUES ('kept')");
            t.commit();
        }
        c.detach("setup");
        EXPECT_THROW(c.attach(file("set.mdb"), "bad name;", "k"), db::error);
        EXPECT_THROW(c.attach(file("set.mdb"), "setup", "wrong"), db::error);
    }
    db::connection b, s;
    b.open(file("book.mdb"), "k");
    s.open(file("set.mdb"), "k");
    EXPECT_EQ(b.scalar("SELECT count(*) FROM t"), 1);
    EXPECT_EQ(s.scalar("SELECT count(*) FROM s"), 1);
    db::statement q = b.query("SELECT Item FROM t");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), "kept");
}

TEST_F(dbfixture, guardrollsbackwhenleftwithoutcommit) {
    make(file("a.mdb"), "k", kschema);
    db::connection c;
    c.open(file("a.mdb"), "k");
    {
        db::transaction t(c);
        c.exec("INSERT INTO t (Item) VALUES ('gone')");
    }
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t"), 0);
    EXPECT_THROW(db::statement(c, "SELEC nonsense"), db::error);
    c.close();
    EXPECT_THROW(c.query("SELECT 1"), db::error);
}

// A read in the background (on a thread of its own) that holds the file's lock gives way to a
// write on another connection, a single statement or a transaction's commit: the write goes through
// instead of waiting past its timeout, and the read ends interrupted. An ordinary read holding the
// lock makes the write wait and fail.
TEST_F(dbfixture, backgroundreadgiveswaytoawrite) {
    const QString path = file("b.mdb");
    make(path, "K1-KEY", kschema);
    const int before = db::busytimeout();
    db::setbusytimeout(300);
    db::connection writer, reader;
    writer.open(path, "K1-KEY");
    reader.open(path, "K1-KEY");
    db::setbusytimeout(before);
    writer.exec("INSERT INTO t (Item) VALUES ('a'), ('b'), ('c')");
    const struct {
        const char* name;
        std::function<void()> write;
    } writes[] = {
        {"one statement", [&] { writer.exec("INSERT INTO t (Item) VALUES ('d')"); }},
        {"a transaction's commit",
         [&] {
             db::transaction t(writer);
             writer.exec("INSERT INTO t (Item) VALUES ('e')");
             t.commit();
         }},
    };
    std::int64_t rows = 3;
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        std::atomic<bool> reading{false}, interrupted{false}, ended{false};
        std::thread slow([&] {
            const db::background guard(reader);
            try {
                db::statement s = reader.query("SELECT t.Item FROM t, t AS u, t AS v, t AS w");
                while (s.next()) {
                    reading = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            } catch (const db::error&) {
                interrupted = true;
            }
            ended = true;
        });
        while (!reading && !ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_NO_THROW(w.write());
        slow.join();
        EXPECT_TRUE(interrupted);
        EXPECT_EQ(reader.scalar("SELECT count(*) FROM t"), ++rows);
    }
    db::statement s = reader.query("SELECT Item FROM t ORDER BY idx");
    ASSERT_TRUE(s.next());
    EXPECT_THROW(writer.exec("INSERT INTO t (Item) VALUES ('f')"), db::error);
}

// A connection never opened, and one closed after use (as a failed switch leaves the account
// book's): every use throws our own error with the connection's plain words, and nothing reaches
// the engine with a null handle.
TEST_F(dbfixture, aclosedconnectionanswerswithitsownwords) {
    make(file("a.mdb"), "K", kschema);
    struct use {
        const char* name;
        void (*run)(db::connection&);
    };
    const use uses[] = {
        {"handle", [](db::connection& c) { (void)c.handle(); }},
        {"lastid", [](db::connection& c) { (void)c.lastid(); }},
        {"changes", [](db::connection& c) { (void)c.changes(); }},
        {"query", [](db::connection& c) { (void)c.query("SELECT count(*) FROM t"); }},
        {"exec", [](db::connection& c) { c.exec("INSERT INTO t (Item) VALUES (?)", "x"); }},
        {"scalar", [](db::connection& c) { (void)c.scalar("SELECT count(*) FROM t"); }},
        {"script", [](db::connection& c) { c.script("DELETE FROM t;"); }},
        {"transaction", [](db::connection& c) { db::transaction t(c); }},
        {"mustbeopen", [](db::connection& c) { c.mustbeopen(); }},
    };
    for (bool wasopen : {false, true}) {
        db::filewords w;
        w.closed = "No account book is open.";
        db::connection c(w);
        if (wasopen) {
            c.open(file("a.mdb"), "K");
            c.close();
        }
        for (const use& u : uses) {
            SCOPED_TRACE(std::string(u.name) + (wasopen ? " after a close" : " never opened"));
            try {
                u.run(c);
                ADD_FAILURE() << "no error";
            } catch (const db::notopen& e) {
                EXPECT_EQ(e.reason(), "No account book is open.");
                EXPECT_EQ(e.words(), "No account book is open.");
            }
        }
        EXPECT_FALSE(c.intransaction());
        EXPECT_TRUE(c.message().empty());
        EXPECT_NO_THROW(db::background{c}); // a read in the background of nothing holds nothing
    }
    db::connection plain;
    EXPECT_THROW((void)plain.handle(), db::notopen);
}

// Work done before a go-ahead holds the file's writes: every kind of write is refused and counted,
// reads go on, a swap takes the hold with the open, and released the file takes writes again.
TEST_F(dbfixture, heldwritesarerefusedandcounted) {
    make(file("a.mdb"), "k", kschema);
    db::connection c, other;
    c.open(file("a.mdb"), "k");
    c.exec(QStringLiteral("INSERT INTO t (Item) VALUES ('kept')"));
    c.holdwrites(true);
    const std::function<void()> writes[] = {
        [&] { c.exec(QStringLiteral("INSERT INTO t (Item) VALUES ('new')")); },
        [&] { c.exec(QStringLiteral("UPDATE t SET Item = 'changed'")); },
        [&] { c.script(QStringLiteral("CREATE TABLE u (a INTEGER);")); },
        [&] { db::transaction t(c); },
    };
    int refused = 0;
    for (const auto& w : writes) {
        EXPECT_THROW(w(), db::error);
        EXPECT_EQ(c.refusedwrites(), ++refused);
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM t WHERE Item = 'kept'")), 1);
    // The hold is the connection's: a file opened on it meanwhile holds too, one swapped away not.
    c.open(file("a.mdb"), "k");
    EXPECT_THROW(c.exec(QStringLiteral("DELETE FROM t")), db::error);
    EXPECT_EQ(c.refusedwrites(), 1);
    c.swap(other);
    EXPECT_THROW(c.exec(QStringLiteral("DELETE FROM t")), db::notopen);
    EXPECT_EQ(other.exec(QStringLiteral("INSERT INTO t (Item) VALUES ('other')")), 1);
    c.swap(other);
    EXPECT_THROW(c.exec(QStringLiteral("DELETE FROM t")), db::error);
    c.holdwrites(false);
    EXPECT_EQ(c.exec(QStringLiteral("INSERT INTO t (Item) VALUES ('after')")), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM t")), 3);
    // Let go while closed: the next open takes writes.
    c.holdwrites(true);
    c.close();
    c.holdwrites(false);
    c.open(file("a.mdb"), "k");
    EXPECT_EQ(c.exec(QStringLiteral("INSERT INTO t (Item) VALUES ('reopened')")), 1);
}
