#include "platform/sheetfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace gildfern;

namespace {

void put(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Last changed two minutes ago.
void age(const QString& path) {
    const timeval old[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
    EXPECT_EQ(::utimes(QFile::encodeName(path).constData(), old), 0);
}

// A folder as a run leaves it: private, one workbook inside, last changed two minutes ago.
QString leftfolder(const QString& base, const QString& name,
                   QFile::Permissions mode = QFile::Permissions(0x7000)) {
    const QString path = base + "/" + name;
    EXPECT_TRUE(QDir().mkdir(path));
    put(path + "/gildfern-Memo-1.xlsx");
    EXPECT_TRUE(QFile::setPermissions(path, mode));
    age(path);
    return path;
}

} // namespace

// Only this program's own folders of earlier runs go: by name, owner, privacy, age and lock.
TEST(sheetfolder, sweepremovesonlyfoldersofendedruns) {
    QTemporaryDir base, outside;
    const QString b = base.path();
    const QString target = outside.path() + "/keep.txt";
    put(target);

    const QString ended = leftfolder(b, "gildfern-Ab12Cd");
    ASSERT_TRUE(QFile::link(target, ended + "/.~lock.gildfern-Memo-1.xlsx#")); // the link goes, not its file
    age(ended);
    const QString held = leftfolder(b, "gildfern-Held01"); // another running copy holds it
    const QString mine = leftfolder(b, "gildfern-Mine01"); // this run holds it
    const QString open = leftfolder(b, "gildfern-Open01", QFile::Permissions(0x7755));
    const QString named = leftfolder(b, "gildfern-toolong1");
    const QString other = leftfolder(b, "report-Ab12Cd");
    const QString nested = leftfolder(b, "gildfern-Sub001");
    ASSERT_TRUE(QDir().mkdir(nested + "/inner"));
    age(nested);
    const QString elsewhere = leftfolder(outside.path(), "gildfern-Real01");
    ASSERT_TRUE(QFile::link(elsewhere, b + "/gildfern-Link01")); // a link is not followed
    const QString fresh = b + "/gildfern-Fresh1";                // just made, not yet held
    ASSERT_TRUE(QDir().mkdir(fresh));
    ASSERT_TRUE(QFile::setPermissions(fresh, QFile::Permissions(0x7000)));

    const int lock = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    sheet::holdfolder(mine);

    EXPECT_EQ(sheet::sweepfolders({b}, std::chrono::minutes(1)), 1);
    EXPECT_FALSE(QFileInfo::exists(ended));
    EXPECT_TRUE(QFileInfo::exists(target));
    for (const QString& stays : {held, mine, open, named, other, nested, fresh, elsewhere})
        EXPECT_TRUE(QFileInfo(stays).isDir()) << stays.toStdString();
    for (const QString& stays : {held, mine, open, named, other, nested, elsewhere})
        EXPECT_TRUE(QFileInfo::exists(stays + "/gildfern-Memo-1.xlsx")) << stays.toStdString();

    // Once the other copy ends, its folder goes at the next start.
    ::close(lock);
    EXPECT_EQ(sheet::sweepfolders({b}, std::chrono::minutes(1)), 1);
    EXPECT_FALSE(QFileInfo::exists(held));
    for (const QString& p : {ended, held, mine, open, named, other, nested, fresh, elsewhere})
        QFile::setPermissions(p, QFile::Permissions(0x7700));
}
