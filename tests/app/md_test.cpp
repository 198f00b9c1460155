/*
 * Opens, closes and switches the master, setup and book databases through md() and checks which
 * file ends up open and what the message boxes say. The tests using mdfixture first put rows in
 * jangtable or change files on disk, then call an opening method and compare the path of
 * jangbuconn with the one expected. A recorder takes the place of the real boxes, so a failed open
 * leaves its text behind to be checked. State carries from call to call: jangbufiles and
 * jangbuindex, set by hand in places, decide which book the next reopenjangbu or openjangbu reads.
 */
#include "app/backup.h"
#include "app/config.h"
#include "app/datafiles.h"
#include "app/md.h"
#include "platform/msgbox.h"
#include "support/datafolder.h"
#include "support/lockholder.h"
#include "support/nowindows.h"
#include "support/otherprocess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

using namespace gildfern;

namespace {

// Records the boxes shown and answers each with a fixed button.
struct recorder : msgbox::responder {
    std::vector<msgbox::request> seen;
    msgbox::answer button = msgbox::answer::ok;
    // Read before the constructor's body installs this recorder, so it holds the responder that
    // was there before and the destructor can put it back.
    msgbox::responder* previous = msgbox::currentresponder();
    recorder() { msgbox::setresponder(this); }
    ~recorder() override { msgbox::setresponder(previous); }
    msgbox::reply respond(const msgbox::request& r) override {
        // Stored as a copy, since the request is only a reference for the length of the call and
        // the tests read it afterwards.
        seen.push_back(r);
        return {button, {}};
    }
};

// The recorder is declared after the data folder, so it is installed once the folder is set up and
// removed before the folder goes.
struct mdfixture : ::testing::Test {
    testkit::datafolder data;
    recorder boxes;

    // Needs the master database open, so tests call openmaster() first. A lower bigo puts the book
    // earlier in the list, whatever the order of insertion.
    void addbook(const QString& name, const QString& file, int bigo) {
        md().masterconn.exec("INSERT INTO jangtable (jangname, FileName, bigo) VALUES (?, ?, ?)", name, file,
                             bigo);
    }
    // Makes a book from the template: "master7" becomes Ktempmaster7.mdb. QFile::copy does not
    // overwrite, so a name already in use fails here. A failed ASSERT leaves only this helper, not
    // the test that called it.
    void copybook(const QString& file) {
        ASSERT_TRUE(
            QFile::copy(datafiles::templatefile(data.folder()), datafiles::bookfile(data.folder(), file)));
    }
    // The book file the open connection reads.
    QString openfile() const { return md().jangbuconn.path(); }
};

} // namespace

TEST_F(mdfixture, opensthefirstbookindisplayorder) {
    data.openmaster();
    data.adddefaultbook(); // bigo 1
    copybook("master7");
    addbook("Travel", "master7", 0); // reordered before the default book
    md().openfirstjangbu();
    EXPECT_EQ(openfile(), data.data() + "/Ktempmaster7.mdb");
    ASSERT_EQ(md().jangbufiles.size(), 2u); // the whole list, for a book that does not open
    EXPECT_EQ(md().jangbunames[0], "Travel");
    EXPECT_EQ(md().jangbuindex, 0);

    // The list is turned round by hand, so index 1 now means "master". Reopening has to follow
    // this list and not the order in jangtable, which would give master7.
    md().jangbufiles = {"master7", "master"};
    md().jangbuindex = 1;
    md().reopenjangbu();
    EXPECT_EQ(openfile(), data.data() + "/Ktempmaster.mdb");
    md().closejangbu2();
    EXPECT_FALSE(md().jangbuconn.isopen());
    EXPECT_THROW(md().closejangbu(), db::error); // closing a closed book is handed back
    // Index 0 of the turned list is master7, opened this time from a closed connection instead of
    // in place of an open book.
    md().jangbuindex = 0;
    md().openjangbu();
    EXPECT_EQ(openfile(), data.data() + "/Ktempmaster7.mdb");
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(mdfixture, missingfilesendtheprogramwiththeirpath) {
    struct {
        const char* file;
        void (*open)();
    } cases[] = {
        {"/Kmaster.mdb", [] { md().openmasterdb(); }},
        {"/KVS.mdb", [] { md().opensetupdb(); }},
    };
    // The end of the program arrives as an exception, programended, which lets one test go through
    // both files. The boxes are cleared each time so that the count of one belongs to this file
    // alone.
    for (auto& c : cases) {
        ASSERT_TRUE(QFile::remove(data.data() + c.file));
        boxes.seen.clear();
        EXPECT_THROW(c.open(), programended);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, data.data() + c.file + " file does not exist. Program will end!");
        EXPECT_EQ(boxes.seen[0].title, "Gildfern");
    }
}

TEST_F(mdfixture, missingonlybookisnamedandnobookopens) {
    data.openmaster();
    data.adddefaultbook();
    ASSERT_TRUE(QFile::remove(data.data() + "/Ktempmaster.mdb"));
    EXPECT_FALSE(md().openfirstjangbu());
    EXPECT_FALSE(md().jangbuconn.isopen());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text,
              "The account book [Sample] could not be opened.\n\n" + data.data() +
                  "/Ktempmaster.mdb file does not exist.\n\nNo account book could be opened.");
    EXPECT_EQ(boxes.seen[0].title, "DB ERROR");
    // The failed open must not have created an empty database under the book's name, which a later
    // start would take for an existing book.
    EXPECT_FALSE(QFile::exists(data.data() + "/Ktempmaster.mdb"));
}

// The message names gildfern.ini only where the start read one, and says what it set.
TEST_F(mdfixture, masterwithwrongkeyordamageisadrivererror) {
    const QString ini = data.folder() + "/gildfern.ini";
    const QString head = data.data() + "/Kmaster.mdb file is a corrupt file, or it was made with another "
                                       "database password";
    // Each cause is the piece between the fixed head and " Program will end!". Without an ini it
    // is a bare full stop, giving "database password. Program will end!".
    const struct {
        QByteArray file; // null: no gildfern.ini
        QString cause;
    } cases[] = {
        {QByteArray(), "."},
        {"[database]\npassword=Own-Key-7f3Q\n",
         ": database/password in " + ini + " may not be the key the data was made with."},
        {"[login]\ninitialpassword=1234\n",
         ": " + ini +
             " sets no database/password, and the built-in key may not be the key the data was made with."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause.toStdString());
        QFile::remove(ini);
        if (!c.file.isNull()) {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
        }
        // Has to follow the writing of the ini: the box's wording depends on the settings in use,
        // and each case reads them afresh.
        config::use(config::readatstart(data.folder()).values.value());
        // The box offers OK and Cancel, but both answers must end the program the same way.
        for (auto button : {msgbox::answer::ok, msgbox::answer::cancel}) {
            // The old file has to go first: opened under OTHER-KEY, a file made with the folder's
            // key would be refused, and one left by the previous button already has a jangtable.
            QFile::remove(data.data() + "/Kmaster.mdb");
            {
                db::connection other; // a master file under another key
                other.open(data.data() + "/Kmaster.mdb", "OTHER-KEY", true);
                other.script("CREATE TABLE jangtable (num INTEGER PRIMARY KEY)");
            }
            boxes.seen.clear();
            boxes.button = button;
            EXPECT_THROW(md().openmasterdb(), programended);
            ASSERT_EQ(boxes.seen.size(), 1u);
            EXPECT_EQ(boxes.seen[0].text, head + c.cause + " Program will end!");
            EXPECT_EQ(boxes.seen[0].title, "Driver Error");
            EXPECT_EQ(boxes.seen[0].kind, msgbox::buttons::okcancel);
            EXPECT_FALSE(md().masterconn.isopen());
        }
    }
}

TEST_F(mdfixture, damagedbookisacorruptfile) {
    data.openmaster();
    data.adddefaultbook();
    QFile f(data.data() + "/Ktempmaster.mdb");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(8192, '\x5a'));
    // Closing writes out what QFile still buffers; otherwise the open could meet the truncated,
    // empty file instead of the damaged one.
    f.close();
    EXPECT_FALSE(md().openfirstjangbu());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "The account book [Sample] could not be opened.\n\n" + data.data() +
                                      "/Ktempmaster.mdb file is a corrupt file, or it was made with another "
                                      "database password.\n\nNo account book could be opened.");
    EXPECT_EQ(boxes.seen[0].title, "DB ERROR");
}

TEST_F(mdfixture, bookfilenamecannotsteerthepath) {
    // The names with a line break at the end matter because a pattern's end anchor may match
    // before a final newline, which would let "master1\n" through.
    for (const char* bad : {"../Kmaster", "master/../../x", "Master7x", "", "master 7", "master1\n",
                            "\nmaster1", "master1\r\n", "master1/"}) {
        EXPECT_TRUE(datafiles::bookfile(data.folder(), bad).isEmpty()) << bad;
    }
    EXPECT_EQ(datafiles::bookfile(data.folder(), "master12"), data.data() + "/Ktempmaster12.mdb");
    data.openmaster();
    addbook("Evil", "../Kmaster", 0);
    EXPECT_FALSE(md().openfirstjangbu());
    EXPECT_FALSE(md().jangbuconn.isopen());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text,
              "The account book [Evil] could not be opened.\n\nIts file name \"../Kmaster\" "
              "is not the name of a book file.\n\nNo account book could be opened.");
    EXPECT_EQ(boxes.seen[0].title, "DB ERROR");
}

TEST_F(mdfixture, duecheckrunsoneveryopeningbutnotoncopyreopen) {
    struct duelinks : unsetlinks {
        bool due = true;
        int shown = 0;
        bool isautodue() override { return due; }
        void showautofrmsave() override {
            // The test sets autoviewmode to 1 before opening, so a 0 here shows that it was
            // changed before the form was asked for.
            EXPECT_EQ(md().autoviewmode, 0);
            ++shown;
        }
    } check;
    const testkit::linksscope set(check);
    int& shown = check.shown;
    md().autoviewmode = 1;
    data.openall();
    EXPECT_EQ(shown, 1);
    md().reopenjangbu();
    EXPECT_EQ(shown, 2);
    // Closing with closejangbu2 and opening with openjangbu skips the check, so the count stays at
    // 2 although the check is still due.
    md().closejangbu2();
    md().openjangbu();
    EXPECT_EQ(shown, 2);
    check.due = false;
    md().autocheck(0);
    EXPECT_EQ(shown, 2);
}

TEST(md, fileexistandwaitms) {
    EXPECT_FALSE(appstate::fileexist(""));
    EXPECT_FALSE(appstate::fileexist("/nonexistent/file"));
    EXPECT_FALSE(appstate::fileexist("/tmp")); // a folder is no file
    EXPECT_TRUE(appstate::fileexist(QString::fromUtf8(GILDFERN_SCHEMA_DIR) + "/book.sql"));
    QElapsedTimer t;
    t.start();
    // Zero and negative waits must return at once; a negative value taken as unsigned would wait
    // for a very long time.
    appstate::waitms(0);
    appstate::waitms(-5);
    EXPECT_LT(t.elapsed(), 1000); // at once; a busy machine may hold the thread back a while

    appstate::waitms(30);
    EXPECT_GE(t.elapsed(), 30);
}

// The book switched from stays open as the spare and serves the switch back, but only as the
// file under its name is now: whatever happened to that file meanwhile is what the switch back
// finds, as a fresh open would. A spare whose file went is not dropped: the run keeps it, says so
// in the one box, and a backup still takes it.
TEST(md, theswitchbackreadsthebookasitisnow) {
    enum class meanwhile { nothing, written, replaced, removed, locked };
    const struct {
        meanwhile what;
        const char* item;  // the item the switch back reads; null: it fails
        const char* cause; // in the failure's box
        bool kept;         // the spare's file went: the box says the run keeps its copy
    } cases[] = {
        {meanwhile::nothing, "bread", nullptr, false},
        {meanwhile::written, "milk", nullptr, false},
        {meanwhile::replaced, "other", nullptr, true},
        {meanwhile::removed, nullptr, " file does not exist.", true},
        {meanwhile::locked, nullptr, " file is in use by another program.", false},
    };
    for (const auto& c : cases) {
        const testkit::shortbusy quick;
        testkit::datafolder folder;
        recorder seen;
        folder.openall();
        ASSERT_TRUE(QFile::copy(datafiles::templatefile(folder.folder()),
                                datafiles::bookfile(folder.folder(), "master2")));
        md().masterconn.exec(
            "INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Second', 'master2', 2)");
        md().jangbunames = {"Sample", "Second"};
        md().jangbufiles = {"master", "master2"};
        const QString a = datafiles::bookfile(folder.folder(), "master");
        // This row marks the run's own copy of the first book: later counts of 'bread' tell that
        // copy from a file changed or replaced from outside.
        md().jangbuconn.exec(
            "INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2000-05-03', 'bread', 1, '1a')");
        md().jangbuindex = 1;
        ASSERT_TRUE(md().reopenjangbu());
        ASSERT_EQ(md().sparebook.path(), a); // kept open

        // Declared outside the switch so that the lock lasts through the attempt to switch back.
        std::unique_ptr<testkit::lockholder> held;
        switch (c.what) {
        case meanwhile::nothing:
            break;
        case meanwhile::written:
            // The change comes from another process and renames the only row, so a spare still
            // answering from what it had read would find 'bread' and no 'milk'.
            ASSERT_TRUE(testkit::writeinotherprocess(a, folder.key(), "UPDATE nayegtable SET Item = 'milk'"));
            break;
        case meanwhile::replaced: {
            const QString other = folder.data() + "/other.mdb";
            ASSERT_TRUE(QFile::copy(datafiles::templatefile(folder.folder()), other));
            {
                db::connection o;
                o.open(other, folder.key());
                o.exec("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2000-05-03', 'other', 1, "
                       "'1a')");
            }
            // std::rename replaces an existing target, which QFile::rename refuses to do. The
            // spare's connection keeps the old file while the name now leads to the new one.
            ASSERT_TRUE(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(a).constData()) ==
                        0);
            break;
        }
        case meanwhile::removed:
            ASSERT_TRUE(QFile::remove(a));
            break;
        case meanwhile::locked:
            held = std::make_unique<testkit::lockholder>(a, folder.key(), testkit::lockholder::kind::all);
            break;
        }
        md().jangbuindex = 0;
        const bool opened = md().reopenjangbu();
        if (c.item) {
            ASSERT_TRUE(opened);
            // A replaced book opens and still shows one box, because the copy the spare held no
            // longer has a name on disk.
            EXPECT_EQ(seen.seen.size(), c.kept ? 1u : 0u);
            EXPECT_EQ(md().jangbuconn.path(), a);
            EXPECT_EQ(
                md().jangbuconn.scalar("SELECT count(*) FROM nayegtable WHERE Item = ?", QString(c.item)), 1)
                << c.item;
        } else {
            EXPECT_FALSE(opened);
            EXPECT_FALSE(md().jangbuconn.isopen());
            // For the removed file, this single box carries both the cause and the notice that the
            // run keeps its copy.
            ASSERT_EQ(seen.seen.size(), 1u);
            EXPECT_TRUE(seen.seen[0].text.contains(a + c.cause)) << seen.seen[0].text.toStdString();
        }
        if (c.kept) {
            EXPECT_TRUE(seen.seen.back().text.contains(
                "The file of the account book [Sample] was removed or replaced while Gildfern was running: " +
                a + "\n\nGildfern keeps the account book"))
                << seen.seen.back().text.toStdString();
            // The run's copy, with the row written before the switch, is what the backup holds
            // under the book's name, or beside the file opened again under it.
            QTemporaryDir out;
            const backup::result r = backup::copyrun(out.path() + "/b");
            EXPECT_TRUE(r.ok()) << r.failuretext().toStdString();
            // After a replacement the backup holds two files: Ktempmaster.mdb with 'other' and
            // Ktempmaster.mdb.removed with 'bread'. After a removal the name is free, so the kept
            // copy takes it without the suffix.
            const QString copy =
                out.path() + "/b/data/Ktempmaster.mdb" + (c.what == meanwhile::replaced ? ".removed" : "");
            db::connection read;
            read.open(copy, folder.key());
            EXPECT_EQ(read.scalar("SELECT count(*) FROM nayegtable WHERE Item = 'bread'"), 1);
            if (c.what == meanwhile::replaced) {
                db::connection now;
                now.open(out.path() + "/b/data/Ktempmaster.mdb", folder.key());
                EXPECT_EQ(now.scalar("SELECT count(*) FROM nayegtable WHERE Item = 'other'"), 1);
            }
        }
        // The lock is let go before the reset, and the reset comes while this round's folder still
        // exists, so that the next round starts on a folder of its own.
        held.reset();
        md().reset();
    }
}
