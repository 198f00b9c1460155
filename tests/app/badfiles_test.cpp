// Missing, empty, damaged and busy data files, and a named pipe under a data file's name: each is
// named with its cause, never changed (a pipe never opened), and a book that cannot be opened keeps
// the user from none of the others.
#include "app/datafiles.h"
#include "app/dataopen.h"
#include "app/md.h"
#include "platform/filekeys.h"
#include "platform/privatefiles.h"
#include "support/datafolder.h"
#include "support/lockholder.h"
#include "support/nofiles.h"
#include "support/scripted.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

using namespace gildfern;

namespace {

enum class bad { missing, empty, damaged, busy, pipe };

struct badcase {
    bad what;
    const char* cause; // what the message says after the path
};

const badcase cases[] = {
    {bad::missing, " file does not exist."},
    {bad::empty, " file is empty (0 bytes)."},
    {bad::damaged, " file is a corrupt file, or it was made with another database password."},
    {bad::busy, " file is in use by another program. Try again in a moment."},
    {bad::pipe, " is a named pipe, not a data file. Put the data file back under its name."},
};

// What a file holds and when it was last written; "none" when it is missing.
QString snapshot(const QString& path) {
    if (QFileInfo(path).exists() && !QFileInfo(path).isFile()) return QStringLiteral("no file"); // not opened
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("none");
    return QString::fromLatin1(f.readAll().toBase64()) + QLatin1Char('@') +
           QString::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
}

// Spoils the file as the case says; a busy file stays locked while the holder lives.
std::unique_ptr<testkit::lockholder> spoil(const QString& path, bad what, const QString& key) {
    if (what == bad::busy)
        return std::make_unique<testkit::lockholder>(path, key, testkit::lockholder::kind::all);
    if (what == bad::missing || what == bad::pipe) {
        EXPECT_TRUE(QFile::remove(path));
        if (what == bad::pipe) testkit::makepipe(path);
        return nullptr;
    }
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    if (what == bad::damaged) f.write(QByteArray(4096, '\x5a'));
    return nullptr;
}

// Sample (the default book, first) and Second on a fresh data folder.
struct twobooks {
    testkit::datafolder data;
    twobooks() {
        data.openmaster();
        data.adddefaultbook();
        EXPECT_TRUE(QFile::copy(datafiles::templatefile(data.folder()), path("master2")));
        md().masterconn.exec(
            "INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Second', 'master2', 2)");
    }
    QString path(const char* file) const { return datafiles::bookfile(data.folder(), file); }
};

} // namespace

TEST(badfiles, firstbookthatcannotbeopenedisnamedandthenextopens) {
    const testkit::watchdog dog("firstbookthatcannotbeopenedisnamedandthenextopens",
                                std::chrono::seconds(90));
    testkit::scriptedresponder boxes;
    testkit::shortbusy quick;
    for (const badcase& c : cases) {
        SCOPED_TRACE(c.cause);
        twobooks b;
        const auto lock = spoil(b.path("master"), c.what, b.data.key());
        const QString before = snapshot(b.path("master"));
        boxes.clear();
        boxes.expect("The account book [Sample] could not be opened.");
        EXPECT_TRUE(md().openfirstjangbu());
        EXPECT_EQ(md().jangbuindex, 1);
        EXPECT_EQ(md().jangbuconn.path(), b.path("master2"));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.lasttext(), "The account book [Sample] could not be opened.\n\n" + b.path("master") +
                                        c.cause + "\n\nThe account book [Second] was opened instead.");
        EXPECT_EQ(boxes.lasttitle(), "DB ERROR");
        EXPECT_EQ(snapshot(b.path("master")), before);
    }
}

TEST(badfiles, switchtoabookthatcannotbeopenedleavesnobookopen) {
    const testkit::watchdog dog("switchtoabookthatcannotbeopenedleavesnobookopen", std::chrono::seconds(90));
    testkit::scriptedresponder boxes;
    testkit::shortbusy quick;
    for (const badcase& c : cases) {
        SCOPED_TRACE(c.cause);
        twobooks b;
        ASSERT_TRUE(md().openfirstjangbu());
        const auto lock = spoil(b.path("master2"), c.what, b.data.key());
        const QString before = snapshot(b.path("master2"));
        boxes.clear();
        md().jangbuindex = 1;
        boxes.expect("The account book [Second] could not be opened.");
        EXPECT_FALSE(md().reopenjangbu("Choose another."));
        EXPECT_FALSE(md().jangbuconn.isopen());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.lasttext(), "The account book [Second] could not be opened.\n\n" + b.path("master2") +
                                        c.cause + "\n\nChoose another.");
        EXPECT_EQ(snapshot(b.path("master2")), before);
        md().jangbuindex = 0; // the other books still open
        EXPECT_TRUE(md().reopenjangbu());
    }
}

TEST(badfiles, masterorsettingsfilethatcannotbeopenedendstheprogramnamingit) {
    const testkit::watchdog dog("masterorsettingsfilethatcannotbeopenedendstheprogramnamingit",
                                std::chrono::seconds(90));
    testkit::scriptedresponder boxes;
    testkit::shortbusy quick;
    struct {
        const char* file;
        void (*open)();
        const char* title;
    } files[] = {
        {"/Kmaster.mdb", [] { md().openmasterdb(); }, "Driver Error"},
        {"/KVS.mdb", [] { md().opensetupdb(); }, "DB ERROR"},
    };
    for (const auto& f : files) {
        for (const badcase& c : cases) {
            if (c.what == bad::missing) continue; // the missing-file message has its own test
            SCOPED_TRACE(std::string(f.file) + c.cause);
            testkit::datafolder data;
            const QString path = data.data() + f.file;
            const auto lock = spoil(path, c.what, data.key());
            const QString before = snapshot(path);
            boxes.clear();
            boxes.expect(path + c.cause);
            EXPECT_THROW(f.open(), programended);
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.lasttext(), path + c.cause + " Program will end!");
            EXPECT_EQ(boxes.lasttitle(), f.title);
            EXPECT_EQ(snapshot(path), before);
        }
    }
}

// Whatever opens a data file by its path (the salt read ahead of the open, the open itself, the
// check before it, a plain copy) refuses a name that leads to no regular file at once, without
// opening it, and the open names it and what it is.
TEST(badfiles, anamethatleadstonoregularfileisrefusedatonce) {
    QTemporaryDir dir;
    const QString pipe = dir.path() + "/pipe.mdb";
    testkit::makepipe(pipe);
    const struct {
        const char* name;
        const char* leadsto; // the link's target; null: the pipe itself
        const char* what;
    } cases[] = {
        {"pipe.mdb", nullptr, "a named pipe"}, {"topipe.mdb", "pipe.mdb", "a named pipe"},
        {"zero.mdb", "/dev/zero", "a device"}, {"loop.mdb", "loop.mdb", "a link that loops"},
        {"folder.mdb", ".", "a folder"},
    };
    const testkit::watchdog dog("the opens of what is no file", std::chrono::seconds(20));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = dir.path() + "/" + c.name;
        if (c.leadsto) testkit::makelink(c.leadsto, p);
        db::filekeys::salt s{};
        EXPECT_FALSE(db::filekeys::readsalt(p, s));
        EXPECT_FALSE(appstate::fileexist(p));
        const QString said = p + " is " + c.what + ", not a data file.";
        db::connection conn;
        try {
            conn.open(p, "pw");
            ADD_FAILURE() << "opened";
        } catch (const db::error& e) {
            EXPECT_EQ(QString::fromStdString(e.words()), said);
        }
        const dataopen::outcome o = dataopen::open(conn, p, "pw", dataopen::booktables());
        EXPECT_EQ(o.what, dataopen::fault::notafile);
        EXPECT_EQ(dataopen::describe(p, o, config::run()), said + " Put the data file back under its name.");
        EXPECT_FALSE(conn.isopen());
        const QString copy = dir.path() + "/copy";
        EXPECT_FALSE(privatefiles::copyfile(p, copy));
        EXPECT_FALSE(QFileInfo::exists(copy));
    }
}
