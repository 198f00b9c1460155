#include "app/backup.h"
#include "app/datafiles.h"
#include "support/datafolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gildfern;

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct backupfixture : ::testing::Test {
    testkit::datafolder data;
    QTemporaryDir out;
    backupfixture() { data.openmaster(); }
};

} // namespace

TEST_F(backupfixture, copiesthedatafolderwhileopenandcheckseverycopy) {
    md().masterconn.exec("INSERT INTO jangtable (FileName, jangname, bigo) VALUES ('master', 'Sample', 1)");
    QDir().mkpath(data.data() + "/sub");
    write(data.data() + "/sub/note.txt", "kept as is");
    write(data.data() + "/Kmaster.mdb-journal", "stale");
    const QString target = out.path() + "/backup";
    // An earlier backup: a file of the same name is overwritten, another file stays.
    QDir().mkpath(target + "/data");
    write(target + "/data/Kmaster.mdb", "old copy");
    write(target + "/data/other.txt", "stays");

    const backup::result r = backup::copydata(data.folder(), target, data.key());
    EXPECT_TRUE(r.ok()) << r.failuretext().toStdString();
    for (const char* f : {"KVS.mdb", "Kmaster.mdb", "Ktemp.mdb", "Ktempmaster.mdb"}) {
        db::connection c;
        c.open(target + "/data/" + f, data.key());
        EXPECT_EQ(c.query("PRAGMA integrity_check").next() ? 1 : 0, 1);
        EXPECT_FALSE(QFile::exists(target + "/data/" + f + ".part"));
    }
    db::connection m;
    m.open(target + "/data/Kmaster.mdb", data.key());
    EXPECT_EQ(m.scalar("SELECT count(*) FROM jangtable WHERE jangname = 'Sample'"), 1);
    EXPECT_EQ(read(target + "/data/sub/note.txt"), "kept as is");
    EXPECT_EQ(read(target + "/data/other.txt"), "stays");
    EXPECT_FALSE(QFile::exists(target + "/data/Kmaster.mdb-journal"));
}

TEST_F(backupfixture, failuresarenamed) {
    write(out.path() + "/afile", "x");
    write(data.data() + "/Kbroken.mdb", "not a data file at all, just text bytes");
    struct {
        QString target;
        bool folderfault;
    } cases[] = {
        {out.path() + "/afile", true},          // a file stands where the folder should be
        {out.path() + "/no/such/parent", true}, // one level only: the parent must exist
        {data.data() + "/inside", true},        // would copy into itself
        {out.path() + "/good", false},          // the folder is fine; one source file is not
    };
    for (const auto& c : cases) {
        const backup::result r = backup::copydata(data.folder(), c.target, data.key());
        SCOPED_TRACE(c.target.toStdString());
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(!r.folderfault.isEmpty(), c.folderfault);
        EXPECT_TRUE(r.failuretext().startsWith("Backup failed!\n\nLocation: " + c.target));
        if (!c.folderfault) {
            EXPECT_EQ(r.failed, QStringList{"Kbroken.mdb"});
            EXPECT_TRUE(r.failuretext().contains("\nKbroken.mdb"));
            EXPECT_FALSE(QFile::exists(c.target + "/data/Kbroken.mdb"));
            EXPECT_TRUE(QFile::exists(c.target + "/data/KVS.mdb"));
        }
    }
}

TEST_F(backupfixture, exitlocationrowandmenutarget) {
    EXPECT_EQ(backup::exitfolder(md().setupconn, data.folder()), data.folder() + "/backup");
    EXPECT_EQ(md().setupconn.scalar("SELECT count(*) FROM table2 WHERE num = 0"), 1);
    md().setupconn.exec("UPDATE table2 SET s9 = NULL");
    EXPECT_EQ(backup::exitfolder(md().setupconn, data.folder()), data.folder() + "/backup");
    backup::storeexitfolder(md().setupconn, "/keep/");
    EXPECT_EQ(backup::exitfolder(md().setupconn, data.folder()), "/keep/");
    EXPECT_EQ(md().setupconn.scalar("SELECT count(*) FROM table2"), 1);

    EXPECT_EQ(backup::menutarget("/media/usb", QDate(2025, 1, 5)), "/media/usb/backup25-01-05");
    EXPECT_EQ(backup::menutarget("/media/usb/", QDate(2024, 5, 31)), "/media/usb/backup24-05-31");
    EXPECT_EQ(backup::completedtext("/t"), "Location: /t\n\nBackup completed!");
    EXPECT_EQ(backup::restoretext("/opt/gf"),
              "Restoring backup data\n\n\n1. Exit Gildfern and open your file manager.\n\n"
              "2. Delete the folder situated at [/opt/gf/data].\n\n"
              "3. Copy data folder inside the backup folder(backupYY-MM-DD) to [/opt/gf].\n\n"
              "Restoring is complete. Now you can execute Gildfern.\n");
}
