#include "platform/sheetfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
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

// The folder and everything in it last changed two minutes ago.
void ageall(const QString& folder) {
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (!f.isSymLink()) age(f.filePath());
    age(folder);
}

// A folder as an ended run of the program leaves it, in a run of its own (a child process, which
// holds the folder while it lives): made, one workbook written and noted, then aged.
QString endedrun(const QString& base) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        QString error;
        const QString folder = sheet::makefolder(base, &error);
        QByteArray text = QFile::encodeName(folder);
        QFile f(folder + "/gildfern-Memo-1.xlsx");
        if (folder.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write("x") != 1) text.clear();
        f.close();
        if (!sheet::notefile(f.fileName())) text.clear();
        (void)!::write(out[1], text.constData(), size_t(text.size()));
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray got;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        got.append(buf, n);
    ::close(out[0]);
    ::waitpid(child, nullptr, 0);
    const QString folder = QFile::decodeName(got);
    EXPECT_FALSE(folder.isEmpty());
    ageall(folder);
    return folder;
}

// A user's own folder: private, one file inside, aged; no mark.
QString ownfolder(const QString& base, const QString& name) {
    const QString path = base + "/" + name;
    EXPECT_TRUE(QDir().mkdir(path));
    put(path + "/budget.xlsx");
    EXPECT_TRUE(QFile::setPermissions(path, QFile::Permissions(0x7000)));
    ageall(path);
    return path;
}

// Descriptors and processes a case keeps while the sweep runs.
struct holding {
    std::vector<int> fds;
    std::vector<pid_t> children;
    ~holding() {
        for (int fd : fds)
            ::close(fd);
        for (pid_t p : children) {
            ::kill(p, SIGKILL);
            ::waitpid(p, nullptr, 0);
        }
    }
};

int openfile(const QString& path, int flags = O_RDONLY) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    EXPECT_GE(fd, 0) << path.toStdString();
    return fd;
}

struct sweepcase {
    const char* what;
    // Makes the folder in base (the outside folder at hand), returns the path the sweep sees.
    std::function<QString(const QString& base, const QString& outside, holding& h)> make;
    bool removed;
};

const QString workbook = QStringLiteral("/gildfern-Memo-1.xlsx");

std::vector<sweepcase> cases() {
    return {
        {"a folder of an ended run", [](const QString& b, const QString&, holding&) { return endedrun(b); },
         true},
        {"its file appended to a second ago",
         [](const QString& b, const QString&, holding&) {
             const QString f = endedrun(b);
             QFile w(f + workbook);
             EXPECT_TRUE(w.open(QIODevice::Append));
             w.write("more");
             return f;
         },
         false},
        {"its file held open by another process",
         [](const QString& b, const QString&, holding& h) {
             const QString f = endedrun(b);
             int opened[2];
             EXPECT_EQ(::pipe(opened), 0);
             const pid_t child = ::fork();
             if (child == 0) {
                 const int fd = ::open(QFile::encodeName(f + workbook).constData(), O_RDONLY);
                 (void)fd;
                 (void)!::write(opened[1], "o", 1);
                 ::pause();
                 ::_exit(0);
             }
             h.children.push_back(child);
             ::close(opened[1]);
             char o = 0;
             EXPECT_EQ(::read(opened[0], &o, 1), 1); // until the child has the file open
             ::close(opened[0]);
             return f;
         },
         false},
        {"its file locked",
         [](const QString& b, const QString&, holding& h) {
             const QString f = endedrun(b);
             h.fds.push_back(openfile(f + workbook));
             EXPECT_EQ(::flock(h.fds.back(), LOCK_SH | LOCK_NB), 0);
             return f;
         },
         false},
        {"its file replaced by a hard link to another file",
         [](const QString& b, const QString& outside, holding&) {
             const QString f = endedrun(b);
             put(outside + "/mine.xlsx");
             EXPECT_TRUE(QFile::remove(f + workbook));
             EXPECT_EQ(::link(QFile::encodeName(outside + "/mine.xlsx").constData(),
                              QFile::encodeName(f + workbook).constData()),
                       0);
             ageall(f);
             return f;
         },
         false},
        {"its file given a second name elsewhere",
         [](const QString& b, const QString& outside, holding&) {
             const QString f = endedrun(b);
             EXPECT_EQ(::link(QFile::encodeName(f + workbook).constData(),
                              QFile::encodeName(outside + "/kept.xlsx").constData()),
                       0);
             ageall(f);
             return f;
         },
         false},
        {"a file the program did not write",
         [](const QString& b, const QString&, holding&) {
             const QString f = endedrun(b);
             put(f + "/notes.txt");
             ageall(f);
             return f;
         },
         false},
        {"a folder inside",
         [](const QString& b, const QString&, holding&) {
             const QString f = endedrun(b);
             EXPECT_TRUE(QDir().mkdir(f + "/inner"));
             ageall(f);
             return f;
         },
         false},
        {"held by a running copy",
         [](const QString& b, const QString&, holding& h) {
             const QString f = endedrun(b);
             h.fds.push_back(openfile(f, O_RDONLY | O_DIRECTORY));
             EXPECT_EQ(::flock(h.fds.back(), LOCK_EX | LOCK_NB), 0);
             return f;
         },
         false},
        {"open to others (0755)",
         [](const QString& b, const QString&, holding&) {
             const QString f = endedrun(b);
             EXPECT_TRUE(QFile::setPermissions(f, QFile::Permissions(0x7755)));
             ageall(f);
             return f;
         },
         false},
        {"a link to a folder of an ended run",
         [](const QString& b, const QString& outside, holding&) {
             const QString target = endedrun(outside);
             EXPECT_TRUE(QFile::link(target, b + "/gildfern-Link01"));
             return b + "/gildfern-Link01";
         },
         false},
        {"the user's own gildfern-budget",
         [](const QString& b, const QString&, holding&) { return ownfolder(b, "gildfern-budget"); }, false},
        {"the user's own gildfern-export",
         [](const QString& b, const QString&, holding&) { return ownfolder(b, "gildfern-export"); }, false},
        {"a mark copied into the user's folder",
         [](const QString& b, const QString& outside, holding&) {
             const QString from = endedrun(outside);
             const QString f = ownfolder(b, "gildfern-Copy01");
             EXPECT_TRUE(QFile::remove(f + "/budget.xlsx"));
             EXPECT_TRUE(QFile::copy(from + "/" + sheet::markname(), f + "/" + sheet::markname()));
             EXPECT_TRUE(QFile::copy(from + workbook, f + workbook));
             ageall(f);
             return f;
         },
         false},
        {"a folder of another user",
         [](const QString& b, const QString&, holding&) {
             if (::geteuid() != 0) return QString(); // only root can give a folder away
             const QString f = endedrun(b);
             EXPECT_EQ(::chown(QFile::encodeName(f).constData(), 65534, 65534), 0);
             return f;
         },
         false},
    };
}

} // namespace

// Only folders the program can prove it made, and no one uses, are removed; every other folder
// of the table stays whole, its files with it.
TEST(sheetfolder, sweepremovesonlymarkedunusedfoldersofendedruns) {
    for (const sweepcase& c : cases()) {
        SCOPED_TRACE(c.what);
        QTemporaryDir base, outside;
        holding h;
        const QString f = c.make(base.path(), outside.path(), h);
        if (f.isEmpty()) continue;
        const QStringList before =
            QDir(f).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
        EXPECT_EQ(sheet::sweepfolders({base.path()}, std::chrono::minutes(1)), c.removed ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(f), !c.removed);
        if (!c.removed) {
            EXPECT_EQ(QDir(f).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
                      before);
        }
        QFile::setPermissions(f, QFile::Permissions(0x7700));
        (void)!::chown(QFile::encodeName(f).constData(), ::geteuid(), ::getegid());
    }
}

// A folder this run holds stays; one given up, or whose user has let go, goes once it is quiet;
// a folder just made waits for the quiet time.
TEST(sheetfolder, afolderisremovedonceitsrunhasletgoandithasbeenquiet) {
    QTemporaryDir base;
    QString error;
    const QString fresh = sheet::makefolder(base.path(), &error);
    ASSERT_FALSE(fresh.isEmpty()) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(fresh + "/" + sheet::markname()));
    EXPECT_EQ(QFileInfo(fresh).permissions() & QFile::Permissions(0x0077), QFile::Permissions());
    const QString held = endedrun(base.path());
    const int fd = ::open(QFile::encodeName(held + workbook).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);

    EXPECT_EQ(sheet::sweepfolders({base.path()}, std::chrono::minutes(1)), 0); // fresh; in use
    ageall(fresh);
    EXPECT_EQ(sheet::sweepfolders({base.path()}, std::chrono::minutes(1)), 0); // held by this run; in use
    ::close(fd);
    EXPECT_EQ(sheet::sweepfolders({base.path()}, std::chrono::minutes(1)), 1);
    EXPECT_FALSE(QFileInfo::exists(held));

    const QString next = sheet::makefolder(base.path(), &error); // the first is no longer held
    ASSERT_FALSE(next.isEmpty());
    EXPECT_EQ(sheet::sweepfolders({base.path()}, std::chrono::minutes(1)), 1);
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo::exists(next));
}
