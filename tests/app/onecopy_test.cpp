// One copy per data folder: the second claim is refused and writes nothing; a lock left by a
// process that was killed does not block the next start; a lock that cannot be made is told.
#include "app/datafiles.h"
#include "app/onecopy.h"
#include "support/scripted.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace gildfern;

namespace {

// Another process that takes the data folder and holds it until it is killed, as a crash would
// end it; told to let go, it releases the folder first, as the end of its run does.
class holder {
  public:
    explicit holder(const QString& data) {
        if (pipe(ready) != 0 || pipe(go) != 0) return;
        child = fork();
        if (child == 0) {
            char c = onecopy::take(data) == onecopy::claim::mine ? 'y' : 'n';
            (void)!write(ready[1], &c, 1);
            if (read(go[0], &c, 1) == 1) {
                onecopy::release();
                (void)!write(ready[1], &c, 1);
            }
            pause();
            _exit(0);
        }
        if (child < 0 || read(ready[0], &reply, 1) != 1) reply = 0;
    }
    ~holder() {
        kill();
        for (const int fd : {ready[0], ready[1], go[0], go[1]})
            if (fd >= 0) close(fd);
    }
    holder(const holder&) = delete;
    holder& operator=(const holder&) = delete;

    // Whether the folder was the process's own.
    bool took() const { return reply == 'y'; }
    // Tells it to release the folder: true once it did.
    bool letgo() {
        char c = 'g';
        return child > 0 && write(go[1], &c, 1) == 1 && read(ready[0], &c, 1) == 1;
    }
    void kill() {
        if (child <= 0) return;
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        child = -1;
    }

  private:
    int ready[2]{-1, -1}, go[2]{-1, -1}; // child to parent, parent to child
    pid_t child = -1;
    char reply = 0;
};

} // namespace

TEST(onecopy, secondclaimistakenandthelockgoeswiththeprocess) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("data"));
    const QString data = datafiles::datafolder(dir.path());

    // A process that holds the folder and is then killed, as a crash would end it.
    holder other(data);
    ASSERT_TRUE(other.took());
    const QFileInfo lock(data + "/" + onecopy::lockname());
    const auto written = lock.lastModified();
    EXPECT_EQ(onecopy::take(data), onecopy::claim::taken);
    {
        testkit::scriptedresponder boxes;
        boxes.expect("Gildfern is already open on this data folder.");
        EXPECT_FALSE(onecopy::startordecline(dir.path()));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.lasttext(), "Gildfern is already open on this data folder.");
        EXPECT_EQ(boxes.lasttitle(), "Gildfern");
    }
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList{onecopy::lockname()});
    EXPECT_EQ(QFileInfo(lock.filePath()).size(), 0);
    EXPECT_EQ(QFileInfo(lock.filePath()).lastModified(), written);

    other.kill();
    testkit::scriptedresponder boxes;
    EXPECT_TRUE(onecopy::startordecline(dir.path())); // this process holds it from now on
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(onecopy::take(data), onecopy::claim::taken);
}

// The end of the run removes the lock file while it still holds the lock: none stays behind, and
// the next start makes its own.
TEST(onecopy, theendremovesthelockfile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("data"));
    const QString data = datafiles::datafolder(dir.path());
    const QString lock = data + "/" + onecopy::lockname();
    holder other(data);
    ASSERT_TRUE(other.took());
    EXPECT_TRUE(QFile::exists(lock));
    EXPECT_EQ(onecopy::take(data), onecopy::claim::taken);
    ASSERT_TRUE(other.letgo());
    EXPECT_FALSE(QFile::exists(lock));
    other.kill();
    EXPECT_EQ(onecopy::take(data), onecopy::claim::mine);
    EXPECT_TRUE(QFile::exists(lock));
}

TEST(onecopy, nodatafoldernolock) {
    QTemporaryDir dir;
    EXPECT_EQ(onecopy::take(dir.path() + "/data"), onecopy::claim::unavailable);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/data"));
}

namespace {

// What a start did in a child process: whether it went on, and the box it showed.
struct startseen {
    bool ran = false; // false: the child could not set up the case (no mount allowed here)
    bool goeson = false;
    int boxes = 0;
    QString text, title;
    msgbox::buttons kind = msgbox::buttons::ok;
};

// Answers every box with one button and remembers the last.
struct childresponder : msgbox::responder {
    msgbox::answer button;
    int count = 0;
    msgbox::request last;
    explicit childresponder(msgbox::answer b) : button(b) {}
    msgbox::reply respond(const msgbox::request& r) override {
        ++count;
        last = r;
        return {button, {}};
    }
};

enum class lockfile { dangling, unreadable, readonlymount, readonlymountwithfile, nodatafolder };

// The user nobody: root reads a mode 000 file, so the unreadable case runs as another user.
constexpr uid_t nobody = 65534;

void chownall(const QString& path, uid_t uid) {
    (void)!::lchown(QFile::encodeName(path).constData(), uid, uid);
    for (const QFileInfo& f :
         QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        (void)!::lchown(QFile::encodeName(f.filePath()).constData(), uid, uid);
}

// Makes the data folder read-only for this process alone: a private mount namespace (as root, or
// as the root of a new user namespace) with the folder bound onto itself read-only.
bool mountreadonly(const QString& folder) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        auto put = [](const char* file, const QByteArray& text) {
            QFile f(QString::fromLatin1(file));
            return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
        };
        if (!put("/proc/self/setgroups", "deny") ||
            !put("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
            !put("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return false;
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    const QByteArray p = QFile::encodeName(folder);
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(p.constData(), p.constData(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, p.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// Sets up the case in a fresh program folder and runs the start's lock step in a child process,
// which answers the box with `button`.
startseen startwith(lockfile how, msgbox::answer button) {
    QTemporaryDir dir;
    const QString data = datafiles::datafolder(dir.path());
    if (how != lockfile::nodatafolder) {
        EXPECT_TRUE(QDir(dir.path()).mkdir("data"));
    }
    const QString lock = data + "/" + onecopy::lockname();
    if (how == lockfile::dangling) {
        EXPECT_TRUE(QFile::link(data + "/nowhere", lock));
    }
    if (how == lockfile::unreadable || how == lockfile::readonlymountwithfile) {
        QFile f(lock);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    }
    if (how == lockfile::unreadable) {
        EXPECT_TRUE(QFile::setPermissions(lock, QFile::Permissions()));
        if (::geteuid() == 0) {
            QFile::setPermissions(dir.path(), QFile::Permissions(0x7755));
            chownall(data, nobody);
        }
    }
    int pipefd[2];
    EXPECT_EQ(::pipe(pipefd), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipefd[0]);
        bool ready = true;
        if (how == lockfile::unreadable && ::geteuid() == 0)
            ready = ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
        if (how == lockfile::readonlymount || how == lockfile::readonlymountwithfile)
            ready = mountreadonly(data);
        QByteArray out = "-";
        if (ready) {
            childresponder r(button);
            msgbox::setresponder(&r);
            const bool on = onecopy::startordecline(dir.path());
            out = QByteArray(on ? "1" : "0") + char('0' + r.count) + char('0' + int(r.last.kind)) +
                  r.last.title.toUtf8() + '\n' + r.last.text.toUtf8();
        }
        (void)!::write(pipefd[1], out.constData(), size_t(out.size()));
        ::_exit(0);
    }
    ::close(pipefd[1]);
    QByteArray got;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;)
        got.append(buf, n);
    ::close(pipefd[0]);
    ::waitpid(child, nullptr, 0);
    chownall(data, ::geteuid());
    startseen s;
    if (got.size() < 3) return s;
    s.ran = true;
    s.goeson = got[0] == '1';
    s.boxes = got[1] - '0';
    s.kind = msgbox::buttons(got[2] - '0');
    const qsizetype nl = got.indexOf('\n');
    s.title = QString::fromUtf8(got.mid(3, nl - 3));
    s.text = QString::fromUtf8(got.mid(nl + 1));
    return s;
}

} // namespace

// A lock file that cannot be locked: the start says in a box that a second copy cannot be
// refused; OK goes on, Cancel ends. Without a data folder, or with a lock that works, no box.
TEST(onecopy, nolockistoldinabox) {
    struct lockcase {
        const char* what;
        lockfile how;
        const char* cause; // in the box; nullptr: no box, the start goes on
    };
    const lockcase cases[] = {
        {"a dangling link", lockfile::dangling, "(it is a link to a file that does not exist)"},
        {"mode 000", lockfile::unreadable, "(Permission denied)"},
        {"a read-only mount", lockfile::readonlymount, "(Read-only file system)"},
        {"a read-only mount holding the lock file", lockfile::readonlymountwithfile, nullptr},
        {"no data folder", lockfile::nodatafolder, nullptr},
    };
    QStringList notrun;
    for (const lockcase& c : cases) {
        for (const msgbox::answer button : {msgbox::answer::ok, msgbox::answer::cancel}) {
            SCOPED_TRACE(std::string(c.what) + (button == msgbox::answer::ok ? ", OK" : ", Cancel"));
            const startseen s = startwith(c.how, button);
            if (!s.ran) {
                notrun << c.what;
                continue;
            }
            if (!c.cause) {
                EXPECT_TRUE(s.goeson);
                EXPECT_EQ(s.boxes, 0);
                continue;
            }
            EXPECT_EQ(s.goeson, button == msgbox::answer::ok);
            ASSERT_EQ(s.boxes, 1);
            EXPECT_EQ(s.kind, msgbox::buttons::okcancel);
            EXPECT_EQ(s.title, "Gildfern");
            EXPECT_TRUE(
                s.text.contains("/data/gildfern.lock cannot be locked " + QString::fromUtf8(c.cause) +
                                ", so a second copy of Gildfern on this data folder cannot be refused."))
                << s.text.toStdString();
            EXPECT_TRUE(s.text.endsWith("Press OK to go on, or Cancel to end.")) << s.text.toStdString();
        }
    }
    if (!notrun.isEmpty())
        GTEST_SKIP() << "not run here (no mount namespace): " << notrun.join(", ").toStdString();
}
