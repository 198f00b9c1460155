#include "app/datafiles.h"
#include "books/accountbooks.h"
#include "ledger/mainqueries.h"
#include "platform/dbwait.h"
#include "support/datafolder.h"
#include "support/keptcheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using namespace gildfern;
using namespace gildfern::books;

namespace {

struct booksfixture : ::testing::Test {
    testkit::datafolder data;
    db::connection& master() { return md().masterconn; }
    void SetUp() override { data.openall(); }

    QString file(const QString& filename) { return datafiles::bookfile(data.folder(), filename); }
    std::int64_t books() { return master().scalar("SELECT count(*) FROM jangtable"); }
};

} // namespace

TEST(booknames, ruleacceptsonetotwentyfivecharactersastyped) {
    EXPECT_EQ(checkname(std::nullopt), nameresult::cancelled);
    EXPECT_EQ(checkname(QString()), nameresult::cancelled);
    EXPECT_EQ(checkname(QString(25, u'x')), nameresult::ok);
    EXPECT_EQ(checkname(QString(26, u'x')), nameresult::toolong);
    EXPECT_EQ(checkname(QStringLiteral(" ")), nameresult::ok);
}

TEST_F(booksfixture, addmakesthenextrowanditsfilefromthetemplate) {
    master().exec("INSERT INTO jangtable (FileName, jangname, bigo) VALUES ('temp2', 'Gone', 2)");
    master().exec("DELETE FROM jangtable WHERE num = 2"); // numbers are never reused
    auto out = addbook("Travel");
    ASSERT_TRUE(out.made) << out.message.toStdString();
    EXPECT_EQ(out.num, 3);
    auto list = ledger::readbooks(master());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].file, "master3");
    EXPECT_EQ(list[1].name, "Travel");
    EXPECT_EQ(master().scalar("SELECT bigo FROM jangtable WHERE num = 3"), 3);
    EXPECT_TRUE(QFile::exists(file("master3")));
    db::connection c; // the new file is a working book
    c.open(file("master3"), data.key());
    EXPECT_EQ(c.scalar("SELECT count(*) FROM nayegtable"), 0);
}

TEST_F(booksfixture, afailedfilecopyleavesneitherrownorfile) {
    // A missing template.
    ASSERT_TRUE(QFile::rename(datafiles::templatefile(data.folder()), data.data() + "/elsewhere"));
    const auto out = addbook("Travel");
    EXPECT_FALSE(out.made);
    EXPECT_EQ(out.message, "The account book file could not be copied. No account book was created.");
    EXPECT_EQ(books(), 1);
    EXPECT_FALSE(QFile::exists(file("master2")));
    EXPECT_FALSE(QFile::exists(file("master2") + ".part"));
    EXPECT_FALSE(master().intransaction());
}

// A make or delete cut off leaves the book file under a name of its own, and the row decides
// what becomes of it. A book file that merely lacks a row is never swept, and the next key steps
// over its name.
TEST_F(booksfixture, sweepsettlescutoffstepsbytheirrowsandkeepsbookfiles) {
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(addbook(name).made);
    auto put = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // A delete cut off before its row went (B), one cut off after (C).
    ASSERT_TRUE(QFile::rename(file("master3"), file("master3") + ".deleted"));
    ASSERT_TRUE(QFile::rename(file("master4"), file("master4") + ".deleted"));
    master().exec("DELETE FROM jangtable WHERE num = 4");
    // A make cut off after its commit (5), one cut off before (6).
    ASSERT_TRUE(QFile::copy(datafiles::templatefile(data.folder()), file("master5") + ".part"));
    master().exec("INSERT INTO jangtable (num, FileName, jangname, bigo) VALUES (5, 'master5', 'D', 5)");
    put(file("master6") + ".part", "cut off");
    put(file("master6") + ".part-journal", "cut off"); // a page copy cut off midway
    // Book files put back by hand, below the next key and at it.
    put(file("master1"), "by hand");
    put(file("master6"), "by hand");

    const auto out = addbook("E");
    ASSERT_TRUE(out.made) << out.message.toStdString();
    EXPECT_EQ(out.num, 7);
    for (const char* f : {"master3", "master5", "master7"}) {
        db::connection c; // whole books that open
        c.open(file(f), data.key());
        EXPECT_EQ(c.scalar("SELECT count(*) FROM nayegtable"), 0) << f;
    }
    EXPECT_FALSE(QFile::exists(file("master4")));
    for (const char* f : {"master3", "master4", "master5", "master6", "master7"})
        for (const char* suffix : {".part", ".deleted", ".part-journal"})
            EXPECT_FALSE(QFile::exists(file(f) + suffix)) << f << suffix;
    for (const char* f : {"master1", "master6"}) {
        QFile kept(file(f));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << f;
        EXPECT_EQ(kept.readAll(), "by hand");
    }
    EXPECT_EQ(books(), 5);
    EXPECT_EQ(QFile::permissions(file("master7")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST_F(booksfixture, copycopiestheopenbookandopensitagain) {
    md().jangbuconn.exec("INSERT INTO codesub VALUES ('1a', 'Milk')");
    md().jangbuconn.exec(
        "INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2024-01-02', 'x', 30000, '1a')");
    md().jangbufiles = {"master"};
    auto out = copybook("master", "Copy");
    ASSERT_TRUE(out.made);
    EXPECT_TRUE(md().jangbuconn.isopen());
    EXPECT_EQ(md().jangbuconn.path(), file("master"));
    db::connection c;
    c.open(file("master2"), data.key());
    EXPECT_EQ(c.scalar("SELECT count(*) FROM codesub WHERE CodeName = 'Milk'"), 1);
    EXPECT_EQ(testkit::keptsumsmismatch(c), ""); // the copy keeps its totals
    EXPECT_EQ(c.scalar("SELECT n FROM nayegbooksum"), 1);
    EXPECT_EQ(QFile::permissions(file("master2")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ReadUser | QFileDevice::WriteUser);

    // A source name that is no book file name is refused and nothing is made.
    out = copybook("../Kmaster", "Bad");
    EXPECT_FALSE(out.made);
    EXPECT_EQ(books(), 2);
    EXPECT_TRUE(md().jangbuconn.isopen());
}

// The copy is made from one committed state of the book, also while another connection keeps
// writing it: each copy made passes the integrity check and holds whole transactions only.
TEST_F(booksfixture, acopymadewhileanotherconnectionwritesisconsistent) {
    md().jangbufiles = {"master"};
    constexpr int perwrite = 1000, wanted = 6;
    const auto base = md().jangbuconn.scalar("SELECT count(*) FROM nayegtable");
    std::atomic<bool> stop{false};
    std::atomic<int> commits{0};
    std::thread writer([&] {
        db::connection w;
        w.open(file("master"), data.key());
        const db::waitguard waits(w, db::lockwait::plain(5000));
        while (!stop) {
            try {
                db::transaction t(w);
                for (int i = 0; i < perwrite; ++i)
                    w.exec(
                        "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2024-01-01', ?, 1, '1a')",
                        QString(200, u'x'));
                t.commit();
                ++commits;
            } catch (const db::error&) {
                // a copy held its read lock past the wait: the next round writes again
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50)); // a writer, not a flood
        }
    });
    while (commits < 3)
        std::this_thread::yield();
    const int commitsbefore = commits;
    int made = 0;
    QStringList problems;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (made < wanted && std::chrono::steady_clock::now() < deadline) {
        const auto out = copybook("master", "Copy");
        if (!out.made) {
            // The writer held the book locked; the copy said so and made nothing.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        ++made;
        const QString f = file("master" + QString::number(out.num));
        db::connection c;
        c.open(f, data.key());
        db::statement check = c.query("PRAGMA integrity_check");
        if (!check.next() || check.text(0) != "ok") problems << f + ": " + check.text(0);
        const auto rows = c.scalar("SELECT count(*) FROM nayegtable");
        if ((rows - base) % perwrite != 0)
            problems << f + ": " + QString::number(rows) + " rows, part of a commit";
        EXPECT_FALSE(QFile::exists(f + ".part-journal"));
    }
    stop = true;
    writer.join();
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    EXPECT_EQ(made, wanted);
    EXPECT_EQ(books(), 1 + made);
    EXPECT_GT(commits, commitsbefore); // the book was written while it was copied
}

TEST_F(booksfixture, deleteremovesrowandfilebutneverthedefaultbook) {
    ASSERT_TRUE(addbook("A").made);
    ASSERT_TRUE(addbook("B").made);
    swaporder(master(), 1, 2); // the default book now stands at position 1
    auto list = ledger::readbooks(master());
    ASSERT_EQ(list[1].file, "master");
    EXPECT_EQ(deletebook(1, list[1].num, list[1].file), deleteresult::refused);
    EXPECT_EQ(deletebook(0, list[0].num, list[0].file), deleteresult::refused);
    EXPECT_EQ(books(), 3);

    EXPECT_EQ(deletebook(2, 3, "master3"), deleteresult::deleted);
    EXPECT_EQ(books(), 2);
    EXPECT_FALSE(QFile::exists(file("master3")));
    EXPECT_FALSE(QFile::exists(file("master3") + ".deleted"));
}

TEST_F(booksfixture, deletethatcannotremovethefilekeepstherow) {
    ASSERT_TRUE(addbook("A").made);
    ASSERT_TRUE(addbook("B").made);
    // A folder stands at the book file's name, so it cannot be removed.
    ASSERT_TRUE(QFile::remove(file("master3")));
    ASSERT_TRUE(QDir().mkpath(file("master3") + "/x"));
    EXPECT_EQ(deletebook(2, 3, "master3"), deleteresult::filefailed);
    EXPECT_EQ(books(), 3);
    const auto list = ledger::readbooks(master()); // the row is back as it was, in its place
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].num, 3);
    EXPECT_EQ(list[2].name, "B");
    EXPECT_EQ(list[2].file, "master3");
    EXPECT_TRUE(QFile::exists(file("master3")));
    EXPECT_FALSE(master().intransaction());
}

// Each step of a delete that fails leaves the book whole: the file that cannot be set aside,
// the row that cannot be deleted (the file is put back).
TEST_F(booksfixture, deletethatfailsmidwayleavesthebookwhole) {
    ASSERT_TRUE(addbook("A").made);
    auto whole = [&] {
        EXPECT_EQ(books(), 2);
        EXPECT_TRUE(QFileInfo(file("master2")).isFile());
        EXPECT_FALSE(master().intransaction());
    };
    ASSERT_TRUE(QDir().mkpath(file("master2") + ".deleted/x")); // the mark's name is taken
    EXPECT_EQ(deletebook(1, 2, "master2"), deleteresult::filefailed);
    whole();
    ASSERT_TRUE(QDir(file("master2") + ".deleted").removeRecursively());

    master().exec(
        "CREATE TEMP TRIGGER nodelete BEFORE DELETE ON main.jangtable BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_THROW(deletebook(1, 2, "master2"), db::error);
    whole();
    EXPECT_FALSE(QFile::exists(file("master2") + ".deleted"));

    master().exec("DROP TRIGGER nodelete");
    EXPECT_EQ(deletebook(1, 2, "master2"), deleteresult::deleted);
    EXPECT_EQ(books(), 1);
    EXPECT_FALSE(QFile::exists(file("master2")));
    EXPECT_FALSE(QFile::exists(file("master2") + ".deleted"));
}

TEST_F(booksfixture, renameinitializeandswap) {
    ASSERT_TRUE(addbook("A").made);
    renamebook(master(), 2, "Trip 2024");
    EXPECT_EQ(ledger::readbooks(master())[1].name, "Trip 2024");

    swaporder(master(), 1, 2);
    auto list = ledger::readbooks(master());
    EXPECT_EQ(list[0].num, 2);
    EXPECT_EQ(list[1].num, 1);

    md().jangbuconn.script(R"(
        INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2024-01-01', 'x', 1, '1a');
        INSERT INTO codekindtable VALUES ('0', 'Income');
        INSERT INTO codesub VALUES ('1a', 'Milk');
        INSERT INTO regtable VALUES ('2024-01-01', '1a', NULL, 1, '1a');
        INSERT INTO myautoin (code) VALUES ('1a');
        INSERT INTO myautode (janum, code) VALUES (1, '1a');
    )");
    const char* tables[] = {"nayegtable", "codekindtable", "codesub", "regtable", "myautoin", "myautode"};
    md().jangbuconn.exec(
        "CREATE TEMP TRIGGER nodelete BEFORE DELETE ON main.codesub BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_THROW(initializebook(md().jangbuconn), db::error);
    for (const char* t : tables)
        EXPECT_EQ(md().jangbuconn.scalar(QString("SELECT count(*) FROM %1").arg(t)), 1) << t;
    md().jangbuconn.exec("DROP TRIGGER nodelete");
    initializebook(md().jangbuconn);
    for (const char* t : tables)
        EXPECT_EQ(md().jangbuconn.scalar(QString("SELECT count(*) FROM %1").arg(t)), 0) << t;

    master().exec("CREATE TEMP TRIGGER noswap BEFORE UPDATE ON main.jangtable WHEN new.num = 1 "
                  "BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_THROW(swaporder(master(), 2, 1), db::error);
    EXPECT_EQ(ledger::readbooks(master())[0].num, 2); // the first half of the swap was undone
}
