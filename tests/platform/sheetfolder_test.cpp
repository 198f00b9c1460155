#include "platform/sheetfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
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
// holds the folder while it lives): made, one workbook noted and written, then aged.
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
        if (folder.isEmpty() || !sheet::newfile(f.fileName()) || !f.open(QIODevice::WriteOnly) ||
            f.write("x") != 1)
            text.clear();
        f.close();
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

// What a run that ended between noting a file's name and noting the file leaves in the mark.
void notedonlybyname(const QString& folder, const QString& name) {
    QFile mark(folder + "/" + sheet::markname());
    ASSERT_TRUE(mark.open(QIODevice::Append));
    mark.write("new " + QFile::encodeName(name) + "\n");
}

// A file of mode 0600 holding text.
void putprivate(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    EXPECT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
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
        {"an export ended before it noted its file",
         [](const QString& b, const QString&, holding&) {
             const QString f = endedrun(b);
             notedonlybyname(f, "gildfern-Memo-2.xlsx");
             putprivate(f + "/gildfern-Memo-2.xlsx", "");
             ageall(f);
             return f;
         },
         true},
        {"an export ended before it made its file",
         [](const QString& b, const QString&, holding&) {
             const QString f = endedrun(b);
             notedonlybyname(f, "gildfern-Memo-2.xlsx");
             ageall(f);
             return f;
         },
         true},
        {"a saved file in place of one whose export ended before it was noted",
         [](const QString& b, const QString&, holding&) {
             const QString f = endedrun(b);
             notedonlybyname(f, "gildfern-Memo-2.xlsx");
             putprivate(f + "/gildfern-Memo-2.xlsx", "saved");
             ageall(f);
             return f;
         },
         false},
        {"left aside by a sweep that ended",
         [](const QString& b, const QString&, holding&) {
             const QString f = endedrun(b);
             EXPECT_TRUE(QDir().rename(f, f + ".sweep"));
             return f + ".sweep";
         },
         true},
        {"its workbook left aside by a sweep that ended",
         [](const QString& b, const QString&, holding&) {
             const QString f = endedrun(b);
             EXPECT_TRUE(QDir().rename(f + workbook, f + "/.gildfern-export.gone"));
             ageall(f);
             return f;
         },
         true},
        {"emptied by a sweep that ended before it removed the folder",
         [](const QString& b, const QString&, holding&) {
             const QString f = b + "/gildfern-Aside1.sweep";
             EXPECT_TRUE(QDir().mkdir(f));
             EXPECT_TRUE(QFile::setPermissions(f, QFile::Permissions(0x7000)));
             age(f);
             return f;
         },
         true},
        {"the user's own empty gildfern-Empty1",
         [](const QString& b, const QString&, holding&) {
             const QString f = b + "/gildfern-Empty1";
             EXPECT_TRUE(QDir().mkdir(f));
             EXPECT_TRUE(QFile::setPermissions(f, QFile::Permissions(0x7000)));
             age(f);
             return f;
         },
         false},
        {"renamed by the user to keep it: gildfern-budget",
         [](const QString& b, const QString&, holding&) {
             const QString f = endedrun(b);
             EXPECT_TRUE(QDir().rename(f, b + "/gildfern-budget"));
             return b + "/gildfern-budget";
         },
         false},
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

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using timepoint = std::chrono::steady_clock::time_point;
using micros = std::chrono::duration<double, std::micro>;

void waituntil(timepoint t) {
    while (std::chrono::steady_clock::now() < t) {
    }
}

// A save as a spreadsheet program makes it: the new contents written to a temporary file, in the
// folder or beside it, then renamed over the workbook.
struct save {
    QByteArray temp, target, text;
    bool inside = false;
    micros wait{}; // from the start of the round to the rename
    timepoint start, ready;
    bool renamed = false;
};

} // namespace

// Raced against the sweep at every point of its work, a save that went through is never lost:
// the folder is given back with it. A save that comes once the folder is away fails, as it would
// in a folder removed a moment earlier, and its temporary file is left whole.
TEST(sheetfolder, asavebyrenameracingthesweepisneverlost) {
    // In memory where there is such a folder, like the user's runtime folder the program uses
    // first: the rounds' folders then cost no disk writes.
    const QString shm = QStringLiteral("/dev/shm");
    const QString at = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
    QTemporaryDir base(at + "/gildfern-test-XXXXXX"), beside(at + "/gildfern-test-XXXXXX");
    ASSERT_TRUE(base.isValid() && beside.isValid());
    // A machine busy with other work can miss one end of the race for many rounds: the rounds go
    // on past the thousand until both ends were met.
    constexpr int rounds = 1000, mostrounds = 20000;
    std::vector<save> saves(mostrounds);
    std::atomic<int> started{-1}, ended{-1};
    std::atomic<bool> stop{false};
    std::thread saver([&] {
        for (int r = 0; r < mostrounds; ++r) {
            while (started.load() != r) {
                if (stop.load()) return;
                std::this_thread::yield();
            }
            save& s = saves[size_t(r)];
            if (s.inside) {
                QFile t(QFile::decodeName(s.temp));
                if (!t.open(QIODevice::NewOnly) || t.write(s.text) != s.text.size()) s.temp.clear();
            }
            s.ready = std::chrono::steady_clock::now();
            waituntil(s.start + std::chrono::duration_cast<std::chrono::nanoseconds>(s.wait));
            s.renamed = !s.temp.isEmpty() && ::rename(s.temp.constData(), s.target.constData()) == 0;
            ended = r;
        }
    });
    // How long a sweep takes and how long the saver takes to be ready, learned as the rounds go:
    // each round's rename is aimed at another point of the sweep, from a little before it starts
    // to a little after it ends.
    micros sweeptime{150}, readytime{50};
    int renamed = 0, removed = 0;
    QString error;
    for (int r = 0; r < mostrounds && (r < rounds || renamed == 0 || removed == 0); ++r) {
        // A folder an ended run left: made, its workbook noted and written, then given up.
        const QString f = sheet::makefolder(base.path(), &error);
        if (f.isEmpty() || !sheet::newfile(f + workbook)) {
            ADD_FAILURE() << "no folder of an ended run could be made: " << error.toStdString();
            stop = true;
            break;
        }
        putprivate(f + workbook, "x");
        const QString given = sheet::makefolder(beside.path(), &error);
        ageall(f);

        save& s = saves[size_t(r)];
        s.inside = r % 2 == 0;
        s.temp = QFile::encodeName((s.inside ? f : beside.path()) + "/.~saving.xlsx");
        s.target = QFile::encodeName(f + workbook);
        s.text = "saved in round " + QByteArray::number(r);
        if (!s.inside) putprivate(QFile::decodeName(s.temp), s.text);
        const double point = double((r * 37) % 101) / 100.0 * 1.4 - 0.2;
        const micros lead = readytime, land = sweeptime * point;
        const micros sweepat = lead + (land < micros{} ? -land : micros{});
        s.wait = sweepat + land;
        s.start = std::chrono::steady_clock::now();
        started = r;
        waituntil(s.start + std::chrono::duration_cast<std::chrono::nanoseconds>(sweepat));
        const timepoint swept = std::chrono::steady_clock::now();
        removed += sheet::sweepfolders({base.path()}, std::chrono::minutes(1));
        sweeptime = sweeptime * 0.9 + micros(std::chrono::steady_clock::now() - swept) * 0.1;
        while (ended.load() != r)
            std::this_thread::yield();
        // Ready in time in half the rounds: a late wake-up now and then moves it only a little.
        readytime += micros(micros(s.ready - s.start) > readytime ? 4 : -4);
        readytime = std::clamp(readytime, micros{5}, micros{1000});

        if (s.renamed) {
            ++renamed;
            // In the folder, or aside if its name was taken while the sweep had it.
            EXPECT_TRUE(contents(f + workbook) == s.text || contents(f + ".sweep" + workbook) == s.text)
                << "round " << r << ": the saved file is lost";
        } else if (!s.temp.isEmpty()) {
            EXPECT_TRUE(contents(QFile::decodeName(s.temp)) == s.text ||
                        contents(f + ".sweep/.~saving.xlsx") == s.text)
                << "round " << r << ": the file being saved is lost";
        }
        for (const QString& d : {f, f + ".sweep", given})
            QDir(d).removeRecursively();
        QFile::remove(QFile::decodeName(s.temp));
    }
    stop = true;
    saver.join();
    // Both ends of the race were met.
    EXPECT_GT(renamed, 0);
    EXPECT_GT(removed, 0);
}

// Raced against the sweep at every point of its work, a write into the workbook through a handle
// on its folder (a shell or a program whose current folder it is, which reaches the folder under
// any name) is never removed: a file written after the sweep checked it is given back with its
// folder.
TEST(sheetfolder, awritethroughahandleonthefolderracingthesweepisneverlost) {
    const QString shm = QStringLiteral("/dev/shm");
    const QString at = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
    QTemporaryDir base(at + "/gildfern-test-XXXXXX"), beside(at + "/gildfern-test-XXXXXX");
    ASSERT_TRUE(base.isValid() && beside.isValid());
    constexpr int rounds = 1000, mostrounds = 20000; // as above
    struct append {
        int dirfd = -1;
        QByteArray text;
        micros wait{};
        timepoint start;
        bool written = false;
    };
    std::vector<append> writes(mostrounds);
    std::atomic<int> started{-1}, ended{-1};
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int r = 0; r < mostrounds; ++r) {
            while (started.load() != r) {
                if (stop.load()) return;
                std::this_thread::yield();
            }
            append& w = writes[size_t(r)];
            waituntil(w.start + std::chrono::duration_cast<std::chrono::nanoseconds>(w.wait));
            const int fd =
                ::openat(w.dirfd, workbook.mid(1).toUtf8().constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
            if (fd >= 0) {
                w.written = ::write(fd, w.text.constData(), size_t(w.text.size())) == w.text.size();
                ::close(fd);
            }
            ended = r;
        }
    });
    micros sweeptime{150};
    int written = 0, removed = 0;
    QString error;
    for (int r = 0; r < mostrounds && (r < rounds || written == 0 || removed == 0); ++r) {
        const QString f = sheet::makefolder(base.path(), &error);
        if (f.isEmpty() || !sheet::newfile(f + workbook)) {
            ADD_FAILURE() << "no folder of an ended run could be made: " << error.toStdString();
            stop = true;
            break;
        }
        putprivate(f + workbook, "x");
        const QString given = sheet::makefolder(beside.path(), &error);
        ageall(f);

        append& w = writes[size_t(r)];
        w.dirfd = ::open(QFile::encodeName(f).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(w.dirfd, 0);
        w.text = " written in round " + QByteArray::number(r);
        // From a little before the sweep starts to a little after it ends.
        w.wait = sweeptime * (double((r * 37) % 101) / 100.0 * 1.4);
        const micros lead = sweeptime * 0.2;
        w.start = std::chrono::steady_clock::now();
        started = r;
        waituntil(w.start + std::chrono::duration_cast<std::chrono::nanoseconds>(lead));
        const timepoint swept = std::chrono::steady_clock::now();
        removed += sheet::sweepfolders({base.path()}, std::chrono::minutes(1));
        sweeptime = sweeptime * 0.9 + micros(std::chrono::steady_clock::now() - swept) * 0.1;
        while (ended.load() != r)
            std::this_thread::yield();
        ::close(w.dirfd);

        if (w.written) {
            ++written;
            bool kept = false;
            for (const QString& d : {f, f + ".sweep"})
                for (const QString& name : {workbook, QStringLiteral("/.gildfern-export.gone")})
                    kept = kept || contents(d + name) == "x" + w.text;
            EXPECT_TRUE(kept) << "round " << r << ": the written file is lost";
        }
        for (const QString& d : {f, f + ".sweep", given})
            QDir(d).removeRecursively();
    }
    stop = true;
    writer.join();
    // Both ends of the race were met.
    EXPECT_GT(written, 0);
    EXPECT_GT(removed, 0);
}

// The race with the sweep made certain: an open that found the workbook before the sweep moved it
// aside (held here by a handle on the file itself, opened through it again) reaches the lease at
// the last moment before the sweep's last look, and writes once the sweep lets go. The file is
// kept with what was written, in its folder given back under its name. With no open there, or
// one by the file's name through a handle on its folder (which no longer finds it), the folder
// goes.
TEST(sheetfolder, anopenthatfoundthefilebeforethesweepmoveditiskept) {
    enum class way { none, byhandleonthefile, bynameinthefolder };
    for (const way how : {way::none, way::byhandleonthefile, way::bynameinthefolder}) {
        SCOPED_TRACE(int(how));
        QTemporaryDir base;
        const QString f = endedrun(base.path());
        const int onfile = ::open(QFile::encodeName(f + workbook).constData(), O_PATH | O_CLOEXEC);
        const int onfolder = ::open(QFile::encodeName(f).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(onfile, 0);
        ASSERT_GE(onfolder, 0);
        std::thread other;
        std::atomic<bool> tried{false}, wrote{false};
        sheet::setsweepseam([&](int leasefd) {
            if (how == way::none || other.joinable()) return;
            other = std::thread([&] {
                const int w = how == way::byhandleonthefile
                                  ? ::open(("/proc/self/fd/" + std::to_string(onfile)).c_str(),
                                           O_WRONLY | O_APPEND | O_CLOEXEC)
                                  : ::openat(onfolder, workbook.mid(1).toUtf8().constData(),
                                             O_WRONLY | O_APPEND | O_CLOEXEC);
                tried = true;
                if (w >= 0) {
                    wrote = ::write(w, " written", 8) == 8;
                    ::close(w);
                }
            });
            // Until its open waits on the lease (or failed at once).
            while (::fcntl(leasefd, F_GETLEASE) == F_WRLCK && !tried)
                std::this_thread::yield();
        });
        const int removed = sheet::sweepfolders({base.path()}, std::chrono::minutes(1));
        sheet::setsweepseam(nullptr);
        if (other.joinable()) other.join();
        ::close(onfile);
        ::close(onfolder);
        const bool kept = how == way::byhandleonthefile;
        EXPECT_EQ(removed, kept ? 0 : 1);
        EXPECT_EQ(wrote.load(), kept);
        EXPECT_EQ(QFileInfo::exists(f + workbook), kept);
        if (kept) {
            EXPECT_EQ(contents(f + workbook), QByteArray("x written"));
        }
        EXPECT_FALSE(QFileInfo::exists(f + ".sweep"));
    }
}

TEST(sheetfolder, atmpdirthatnamesnofolderfallsbacktothesystemone) {
    QTemporaryDir dir;
    const QString file = dir.filePath("plain");
    put(file);
    const bool had = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray old = qgetenv("TMPDIR");
    struct row {
        QString tmpdir;
        QString temp; // the temporary base folder expected
    };
    for (const row& r : {row{dir.filePath("no/such/folder"), "/tmp"}, row{file, "/tmp"},
                         row{QString(), "/tmp"}, row{dir.path(), QDir(dir.path()).canonicalPath()}}) {
        SCOPED_TRACE(r.tmpdir.toStdString());
        qputenv("TMPDIR", r.tmpdir.toUtf8());
        const QStringList bases = sheet::basefolders();
        ASSERT_FALSE(bases.isEmpty());
        EXPECT_EQ(bases.back(), r.temp);
        // The workbooks' folder is made there, never at the root.
        QString error;
        const QString made = sheet::makefolder(bases.back(), &error);
        ASSERT_FALSE(made.isEmpty()) << error.toStdString();
        EXPECT_EQ(QFileInfo(made).absolutePath(), r.temp);
        QDir(made).removeRecursively();
    }
    if (had)
        qputenv("TMPDIR", old);
    else
        qunsetenv("TMPDIR");
}
