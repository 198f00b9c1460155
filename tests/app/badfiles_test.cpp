// Missing, empty, damaged and busy data files: each is named with its cause, never changed, and a
// book that cannot be opened keeps the user from none of the others.
#include "app/datafiles.h"
#include "app/md.h"
#include "support/datafolder.h"
#include "support/lockholder.h"
#include "support/scripted.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

using namespace gildfern;

namespace {

enum class bad { missing, empty, damaged, busy };

struct badcase {
    bad what;
    const char* cause; // what the message says after the path
};

const badcase cases[] = {
    {bad::missing, " file does not exist."},
    {bad::empty, " file is empty (0 bytes)."},
    {bad::damaged, " file is a corrupt file, or it was made with another database password."},
    {bad::busy, " file is in use by another program. Try again in a moment."},
};

// What a file holds and when it was last written; "none" when it is missing.
QString snapshot(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("none");
    return QString::fromLatin1(f.readAll().toBase64()) + QLatin1Char('@') +
           QString::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
}

// Spoils the file as the case says; a busy file stays locked while the holder lives.
std::unique_ptr<testkit::lockholder> spoil(const QString& path, bad what, const QString& key) {
    if (what == bad::busy)
        return std::make_unique<testkit::lockholder>(path, key, testkit::lockholder::kind::all);
    if (what == bad::missing) {
        EXPECT_TRUE(QFile::remove(path));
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
