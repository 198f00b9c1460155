#include "app/backup.h"
#include "app/datafiles.h"
#include "support/datafolder.h"
#include "support/heldfiles.h"
#include "support/nofiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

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

unsigned mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0xffff;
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
    // Every folder and file of the copy is the user's alone.
    for (const char* d : {"/data", "/data/sub"}) // the target was there before: the user's own
        EXPECT_EQ(mode(target + d), 0700u) << d;
    for (const char* f : {"KVS.mdb", "Kmaster.mdb", "Ktemp.mdb", "Ktempmaster.mdb", "sub/note.txt"})
        EXPECT_EQ(mode(target + "/data/" + f), 0600u) << f;
}

// The program folder as the target would rename each copy over its live file: no second copy,
// and the open connections could no longer write. The data folder, the program folder and any
// folder above it are refused however they are named.
TEST_F(backupfixture, targetsthatareholdorlieinthedatafolderarerefused) {
    ASSERT_TRUE(QFile::link(data.folder(), out.path() + "/link"));
    ASSERT_TRUE(QFile::link(data.data(), out.path() + "/datalink"));
    QDir().mkpath(out.path() + "/elsewhere");
    ASSERT_TRUE(QFile::link(data.data(), out.path() + "/elsewhere/data"));
    const QString targets[] = {
        data.folder(),
        data.folder() + "/",
        data.folder() + "//",
        out.path() + "/link",
        out.path() + "/link/",
        data.data() + "/../",
        QFileInfo(data.folder()).path(),
        data.data(),
        out.path() + "/datalink/new",
        out.path() + "/elsewhere", // its data is the live folder
    };
    const QByteArray before = read(data.data() + "/Kmaster.mdb");
    for (const QString& t : targets) {
        const backup::result r = backup::copydata(data.folder(), t, data.key());
        EXPECT_FALSE(r.folderfault.isEmpty()) << t.toStdString();
    }
    EXPECT_EQ(read(data.data() + "/Kmaster.mdb"), before);
    EXPECT_FALSE(QFile::exists(data.data() + "/Kmaster.mdb.part"));
    EXPECT_FALSE(QFile::exists(data.data() + "/data"));
    // The open connections still write.
    md().masterconn.exec("INSERT INTO jangtable (FileName, jangname, bigo) VALUES ('master', 'Sample', 1)");
    md().setupconn.exec("INSERT INTO table2 (num, s9) VALUES (0, 'x')");
    // A sibling of the program folder is fine.
    EXPECT_TRUE(backup::copydata(data.folder(), out.path() + "/fine", data.key()).ok());
}

// With a key of the user's own, the messages say the copies need it and name the setting; the
// key itself lands nowhere in the backup.
TEST(backupkey, customkeyisnamedbutnevercopied) {
    QTemporaryDir pf, out;
    const QByteArray key = "Own-Key-7f3Q";
    {
        QFile ini(pf.path() + "/gildfern.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[database]\npassword=" + key + "\n");
    }
    datafiles::make(GILDFERN_SCHEMA_DIR, pf.path(), key);
    const config::settings started = config::readatstart(pf.path()).values.value();
    const QString target = out.path() + "/b";
    ASSERT_TRUE(backup::copydata(pf.path(), target, key).ok());
    const QString note = backup::keynote(started);
    EXPECT_TRUE(note.contains("database/password")) << note.toStdString();
    EXPECT_TRUE(note.contains(pf.path() + "/gildfern.ini"));
    EXPECT_FALSE(note.contains(key));
    EXPECT_EQ(backup::completedtext(target, started),
              "Location: " + target + "\n\nBackup completed!\n\n" + note);
    EXPECT_TRUE(backup::restoretext(pf.path(), started).endsWith("execute Gildfern.\n\n" + note + "\n"));
    QDirIterator files(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int n = 0;
    for (; files.hasNext(); ++n)
        EXPECT_FALSE(read(files.next()).contains(key)) << files.filePath().toStdString();
    EXPECT_EQ(n, 4);
    EXPECT_EQ(mode(target), 0700u); // made by the backup
    db::connection c;               // and the copy opens with that key
    c.open(target + "/data/Kmaster.mdb", key);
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
    EXPECT_EQ(backup::completedtext("/t", config::run()), "Location: /t\n\nBackup completed!");
    EXPECT_EQ(backup::keynote(config::run()), ""); // the default key needs no note
    EXPECT_EQ(backup::restoretext("/opt/gf", config::run()),
              "Restoring backup data\n\n\n1. Exit Gildfern and open your file manager.\n\n"
              "2. Delete the folder situated at [/opt/gf/data].\n\n"
              "3. Copy data folder inside the backup folder(backupYY-MM-DD) to [/opt/gf].\n\n"
              "Restoring is complete. Now you can execute Gildfern.\n");
}

// Files removed or replaced under the running program: the connection that holds each is the
// only way to its rows, so the backup takes it from there, under its own name, and says so.
TEST(backupheld, filesremovedorreplacedundertherunaretakenfromitsconnections) {
    struct {
        const char* file;
        bool replaced;
    } cases[] = {
        {"Ktempmaster.mdb", false}, {"KVS.mdb", false}, {"Ktempmaster.mdb", true}, {"Kmaster.mdb", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.replaced ? " replaced" : " removed"));
        testkit::datafolder data;
        data.openall();
        QTemporaryDir out;
        md().jangbuconn.exec("INSERT INTO codesub (code, CodeName) VALUES ('zz', 'Held')");
        md().setupconn.exec("INSERT INTO table2 (num, s9) VALUES (0, 'held')");
        md().masterconn.exec("UPDATE jangtable SET jangname = 'Held'");
        const QString live = data.data() + "/" + c.file;
        if (c.replaced) // another data file put in its place: an empty book
            ASSERT_TRUE(QFile::copy(data.data() + "/Ktemp.mdb", live + ".new") &&
                        ::rename(QFile::encodeName(live + ".new").constData(),
                                 QFile::encodeName(live).constData()) == 0);
        else
            ASSERT_TRUE(QFile::remove(live));

        const QString target = out.path() + "/b";
        const backup::result r = backup::copyrun(target);
        EXPECT_TRUE(r.ok()) << r.failuretext().toStdString();
        EXPECT_EQ(r.taken, QStringList{c.file});
        EXPECT_TRUE(backup::completedtext(r, config::run())
                        .contains("the backup holds them as Gildfern has them open:\n" + QString(c.file)));
        EXPECT_FALSE(QFile::exists(target + "/data/" + c.file + ".part"));
        EXPECT_EQ(mode(target + "/data/" + c.file), 0600u);
        const std::pair<const char*, const char*> rows[] = {
            {"Ktempmaster.mdb", "SELECT count(*) FROM codesub WHERE CodeName = 'Held'"},
            {"KVS.mdb", "SELECT count(*) FROM table2 WHERE s9 = 'held'"},
            {"Kmaster.mdb", "SELECT count(*) FROM jangtable WHERE jangname = 'Held'"}};
        for (const auto& [file, count] : rows) {
            db::connection copy;
            copy.open(target + "/data/" + file, data.key());
            EXPECT_EQ(copy.scalar(count), 1) << file;
        }
    }
}

// A removed file that cannot be read through the run's connection either (damaged since): the
// backup names it and is not made; what could be copied is.
TEST(backupheld, aremovedfilethatcannotbereadisnamedandthebackupisnotmade) {
    testkit::datafolder data;
    data.openall();
    QTemporaryDir out;
    const QString live = data.data() + "/Ktempmaster.mdb";
    ASSERT_TRUE(QFile::remove(live));
    ASSERT_GT(testkit::damageheld(live), 0);
    const QString target = out.path() + "/b";
    const backup::result r = backup::copyrun(target);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.lost, QStringList{"Ktempmaster.mdb"});
    EXPECT_TRUE(r.taken.isEmpty());
    EXPECT_TRUE(
        r.failuretext().contains("could not be copied as Gildfern has them open either:\nKtempmaster.mdb"))
        << r.failuretext().toStdString();
    EXPECT_FALSE(QFile::exists(target + "/data/Ktempmaster.mdb"));
    EXPECT_FALSE(QFile::exists(target + "/data/Ktempmaster.mdb.part"));
    EXPECT_TRUE(QFile::exists(target + "/data/KVS.mdb"));
}

// The book switched away from stays open; once its file is removed, the run's connection is the
// only way to its rows, and the backup takes it from there like every other file the run holds.
TEST(backupheld, thebookswitchedawayfromistakenwhenitsfilewasremoved) {
    testkit::datafolder data;
    data.openall();
    QTemporaryDir out;
    ASSERT_TRUE(
        QFile::copy(datafiles::templatefile(data.folder()), datafiles::bookfile(data.folder(), "master2")));
    md().masterconn.exec("INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Second', 'master2', 2)");
    md().jangbunames = {"Sample", "Second"};
    md().jangbufiles = {"master", "master2"};
    md().jangbuconn.exec(
        "INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2000-05-03', 'bread', 1, '1a')");
    md().jangbuindex = 1;
    ASSERT_TRUE(md().reopenjangbu());
    const QString first = datafiles::bookfile(data.folder(), "master");
    ASSERT_EQ(md().sparebook.path(), first);
    ASSERT_TRUE(QFile::remove(first));

    const QString target = out.path() + "/b";
    const backup::result r = backup::copyrun(target);
    EXPECT_TRUE(r.ok()) << r.failuretext().toStdString();
    EXPECT_EQ(r.taken, QStringList{"Ktempmaster.mdb"});
    db::connection copy;
    copy.open(target + "/data/Ktempmaster.mdb", data.key());
    EXPECT_EQ(copy.scalar("SELECT count(*) FROM nayegtable WHERE Item = 'bread'"), 1);
    EXPECT_TRUE(QFile::exists(target + "/data/Ktempmaster2.mdb"));
}

// What in the data folder is no file (a named pipe, links to one, to a device, to the folder
// itself, one that loops, one to nothing) is neither opened nor followed: the backup ends, holds
// every book, and names each thing it left out. None is a file the run holds, so the backup is
// made.
TEST_F(backupfixture, whatisnofileisleftoutandnamed) {
    const QString d = data.data();
    QDir().mkpath(d + "/sub");
    testkit::makepipe(d + "/pipe");
    testkit::makepipe(d + "/Ktempmaster9.mdb");
    testkit::makelink(d + "/pipe", d + "/topipe");
    testkit::makelink("/dev/zero", d + "/zero");
    testkit::makelink(d, d + "/back");
    testkit::makelink("..", d + "/sub/up");
    testkit::makelink("self", d + "/self");
    testkit::makelink("nothing", d + "/nowhere");
    write(d + "/real.txt", "kept");
    testkit::makelink("real.txt", d + "/toreal");
    const QString target = out.path() + "/b";
    backup::result r;
    {
        const testkit::watchdog dog("the backup of a folder with things that are no files",
                                    std::chrono::seconds(20));
        r = backup::copydata(data.folder(), target, data.key());
    }
    EXPECT_TRUE(r.ok()) << r.failuretext().toStdString();
    QStringList left = r.leftout;
    left.sort();
    EXPECT_EQ(left, (QStringList{"Ktempmaster9.mdb (a named pipe)", "back (a link to a folder)",
                                 "nowhere (a link that leads nowhere)", "pipe (a named pipe)",
                                 "self (a link that loops)", "sub/up (a link to a folder)",
                                 "topipe (a link to a named pipe)", "zero (a link to a device)"}));
    for (const char* f : {"KVS.mdb", "Kmaster.mdb", "Ktemp.mdb", "Ktempmaster.mdb"}) {
        db::connection c;
        c.open(target + "/data/" + f, data.key());
    }
    EXPECT_EQ(read(target + "/data/toreal"), "kept"); // a link to a file: the file's bytes
    QDirIterator all(target, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                     QDirIterator::Subdirectories);
    QStringList made;
    while (all.hasNext())
        made << QDir(target).relativeFilePath(all.next());
    made.sort();
    EXPECT_EQ(made, (QStringList{"data", "data/KVS.mdb", "data/Kmaster.mdb", "data/Ktemp.mdb",
                                 "data/Ktempmaster.mdb", "data/real.txt", "data/sub", "data/toreal"}));
    const QString told = backup::completedtext(r, config::run());
    EXPECT_TRUE(told.startsWith("Location: " + target +
                                "\n\nBackup completed!\n\nThese are no files and were "
                                "not copied:\n"))
        << told.toStdString();
    EXPECT_TRUE(told.contains("\nzero (a link to a device)"));
}

// The question at exit names what the run holds as the user knows it: a book by its name in the
// book list, the other files by what they hold; a book file the list no longer names, and any
// other file, by the file's name.
TEST(backupwords, datafilesarenamedasthebooklistandtheuserknowthem) {
    const std::vector<QString> names{"Household", "Ktemp.mdb", "Trip [2024]"};
    const std::vector<QString> files{"master", "master2", "master10"};
    const struct {
        const char* relative;
        const char* words;
    } cases[] = {
        {"Ktempmaster.mdb", "The account book [Household]"},
        {"Ktempmaster2.mdb", "The account book [Ktemp.mdb]"}, // the name as the user gave it
        {"Ktempmaster10.mdb", "The account book [Trip [2024]]"},
        {"Ktempmaster3.mdb", "An account book no longer in the book list, in the file Ktempmaster3.mdb"},
        {"KVS.mdb", "The settings, the colours, the reminders and the assets"},
        {"Kmaster.mdb",
         "The book list, the login password, the calendar, the diary, the note pad and the address book"},
        {"Ktemp.mdb", "The template of a new account book"},
        {"Ktempmaster1.mdb.x", "The file Ktempmaster1.mdb.x"},
        {"sub/Ktempmaster.mdb", "The file sub/Ktempmaster.mdb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(backup::userwords(c.relative, "/opt/gf", names, files), QString(c.words)) << c.relative;
    // A list with no books names every book file by its file.
    EXPECT_EQ(backup::userwords("Ktempmaster.mdb", "/opt/gf", {}, {}),
              "An account book no longer in the book list, in the file Ktempmaster.mdb");
}
