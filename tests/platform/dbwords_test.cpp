// Failures of the files under the program told in the user's words: every result code of the
// engine, a file removed, moved or replaced under an open connection, and a full disk.
#include "platform/db.h"
#include "platform/tell.h"
#include "support/scripted.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace gildfern;

namespace {

db::filewords bookish() {
    db::filewords w;
    w.closed = "No book is open.";
    w.gone = "The book's file was removed or replaced. Choose the book again.";
    w.busy = "The book is locked by another program.";
    w.failed = "The book could not be read or written.";
    return w;
}

struct wordsfixture : ::testing::Test {
    QTemporaryDir dir;
    QString file(const char* n) { return dir.path() + "/" + n; }
    void make(const QString& path) {
        db::connection c;
        c.open(path, "k", true);
        c.script("CREATE TABLE t (idx INTEGER PRIMARY KEY, v BLOB);");
    }
    // The error a write on c throws.
    static db::error writefails(db::connection& c) {
        try {
            c.exec("INSERT INTO t (v) VALUES (zeroblob(100000))");
        } catch (const db::error& e) {
            return e;
        }
        ADD_FAILURE() << "the write did not fail";
        return db::error(0, "no failure");
    }
    // What the user is shown for e.
    static QString shown(const db::error& e) {
        testkit::scriptedresponder boxes;
        boxes.expect("The entry could not be saved.");
        tell(QStringLiteral("The entry could not be saved."), e);
        return boxes.lasttext();
    }
};

} // namespace

TEST_F(wordsfixture, everyresultcodeistoldinplainwords) {
    make(file("a.mdb"));
    db::connection c(bookish());
    c.open(file("a.mdb"), "k");
    const db::filewords w = bookish();
    int known = 0;
    for (int rc = 1; rc < 4096; ++rc) {
        const std::string engine = sqlite3_errstr(rc);
        if (engine == sqlite3_errstr(-1)) continue; // not a code of the engine
        ++known;
        SCOPED_TRACE(std::to_string(rc) + " " + engine);
        const db::error e = c.failure(rc, engine, "UPDATE t SET v = 1");
        EXPECT_EQ(e.code(), rc & 0xff);
        std::string expected = w.failed;
        if ((rc & 0xff) == SQLITE_FULL) expected = db::diskfull;
        // A lock inside this run (SQLITE_LOCKED) is no other program's.
        if ((rc & 0xff) == SQLITE_BUSY) expected = w.busy;
        if (rc == SQLITE_READONLY_DBMOVED) expected = w.gone;
        EXPECT_EQ(e.words(), expected);
        EXPECT_NE(std::string(e.what()).find(engine), std::string::npos); // for standard error
        // The responder fails the test on any of the engine's words in the box.
        EXPECT_EQ(shown(e), "The entry could not be saved.\n\n" + QString::fromStdString(expected));
    }
    EXPECT_GT(known, 50); // the extended codes were walked too
}

TEST_F(wordsfixture, afilechangedunderitsconnectionissaidso) {
    struct change {
        const char* name;
        std::function<void(const QString&, const QString&)> run; // the book, a spare name beside it
    };
    const change changes[] = {
        {"removed", [](const QString& book, const QString&) { ASSERT_TRUE(QFile::remove(book)); }},
        {"moved", [](const QString& book, const QString& spare) { ASSERT_TRUE(QFile::rename(book, spare)); }},
        {"replaced by a copy",
         [](const QString& book, const QString& spare) {
             ASSERT_TRUE(QFile::copy(book, spare));
             ASSERT_EQ(std::rename(QFile::encodeName(spare).constData(), QFile::encodeName(book).constData()),
                       0);
         }},
    };
    for (const change& ch : changes) {
        SCOPED_TRACE(ch.name);
        QFile::remove(file("b.mdb"));
        QFile::remove(file("spare.mdb"));
        make(file("b.mdb"));
        db::connection c(bookish());
        c.open(file("b.mdb"), "k");
        c.exec("INSERT INTO t (v) VALUES (1)");
        ch.run(file("b.mdb"), file("spare.mdb"));
        const db::error e = writefails(c);
        EXPECT_EQ(e.kind(), db::faultkind::gone) << e.what();
        EXPECT_EQ(shown(e), "The entry could not be saved.\n\n" + QString::fromStdString(bookish().gone));
    }
}

// Another connection that writes the book through an attachment tells its loss in the book's
// words, and does not attach a file that replaced the open book.
TEST_F(wordsfixture, anattachedbookistoldinitsownwords) {
    make(file("book.mdb"));
    make(file("settings.mdb"));
    db::connection book(bookish());
    book.open(file("book.mdb"), "k");
    db::connection settings;
    settings.open(file("settings.mdb"), "k");
    {
        db::attachment a(settings, file("book.mdb"), "jb", "k");
        ASSERT_TRUE(QFile::remove(file("book.mdb")));
        try {
            settings.exec("INSERT INTO jb.t (v) VALUES (zeroblob(100000))");
            ADD_FAILURE() << "the write did not fail";
        } catch (const db::error& e) {
            EXPECT_EQ(e.kind(), db::faultkind::gone) << e.what();
            EXPECT_EQ(e.words(), bookish().gone);
        }
    }
    for (bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "replaced" : "removed");
        if (copy) make(file("book.mdb"));
        try {
            db::attachment a(settings, file("book.mdb"), "jb", "k");
            ADD_FAILURE() << "attached";
        } catch (const db::error& e) {
            EXPECT_EQ(e.kind(), db::faultkind::gone) << e.what();
            EXPECT_EQ(e.words(), bookish().gone);
        }
    }
}

TEST_F(wordsfixture, afulldiskissaidso) {
    make(file("c.mdb"));
    db::connection c(bookish());
    c.open(file("c.mdb"), "k");
    // The file may grow no more: the engine then meets the end of its space as of a full disk.
    c.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(c.scalar("PRAGMA page_count")));
    const db::error e = writefails(c);
    EXPECT_EQ(e.kind(), db::faultkind::full) << e.what();
    EXPECT_EQ(shown(e), "The entry could not be saved.\n\n" + QString::fromUtf8(db::diskfull));
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t"), 0); // the failed write left nothing
}
