#include "platform/sheetfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace gildfern::sheet {

namespace {

const char* const markfile = ".gildfern-export";
const char* const markhead = "gildfern export folder";
// A file's line in the mark before the file exists.
const char* const comingfile = "new ";
// Where the sweep puts a file it is about to remove, to check it there: no one else writes that name.
const char* const gonefile = ".gildfern-export.gone";
// How long the lease on a file about to be removed stands before the last look.
constexpr std::chrono::milliseconds settletime{10};

std::function<void(int)>& sweepseam() {
    static std::function<void(int)> seam;
    return seam;
}
// The name a folder is checked under by the sweep.
const char* const asidesuffix = ".sweep";

// The lock of this run's folder; its descriptor stays open until the run ends.
struct held {
    int fd = -1;
    QString path;
};
held& heldfolder() {
    static held h;
    return h;
}

struct fdcloser {
    int fd;
    ~fdcloser() {
        if (fd >= 0) ::close(fd);
    }
};

std::string folderline(const struct stat& st, const std::string& name) {
    return std::to_string(std::uint64_t(st.st_dev)) + ' ' + std::to_string(std::uint64_t(st.st_ino)) + ' ' +
           name;
}

bool writeall(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// A line added to the mark, on the disk before anything it vouches for: after a power cut a file
// the mark does not name would keep its folder for good.
bool addline(int dirfd, const std::string& line) {
    const int mark = ::openat(dirfd, markfile, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (mark < 0) return false;
    const bool ok = writeall(mark, line + '\n') && ::fdatasync(mark) == 0;
    ::close(mark);
    return ok;
}

bool sameentry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What stands at name in the folder open at dirfd is the file or folder st describes.
bool stands(int dirfd, const char* name, const struct stat& st) {
    struct stat now {};
    return ::fstatat(dirfd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && sameentry(now, st);
}

// Renames without replacing anything at the target.
bool moveto(int fromdir, const char* from, int todir, const char* to) {
    if (::renameat2(fromdir, from, todir, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    struct stat st {}; // a file system without the flag: a free target is checked first
    return ::fstatat(todir, to, &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT &&
           ::renameat(fromdir, from, todir, to) == 0;
}

// What a mark says: the files the program made in the folder, by name, each with its inode once
// it was noted (none for a file the run ended before noting), and the mark's own identity.
struct mark {
    std::map<std::string, std::optional<ino_t>> files;
    struct stat self {};
};

// The mark of the folder open at dirfd; nothing when it is missing, not the program's, names
// another folder or another name, or changed since `settled`.
std::optional<mark> readmark(int dirfd, const struct stat& dir, const std::string& name,
                             std::time_t settled) {
    const int fd = ::openat(dirfd, markfile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    mark m;
    std::string text;
    if (::fstat(fd, &m.self) == 0 && S_ISREG(m.self.st_mode) && m.self.st_uid == ::geteuid() &&
        m.self.st_nlink == 1 && m.self.st_size < (1 << 20) && m.self.st_mtime <= settled) {
        char buf[4096];
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
            text.append(buf, size_t(n));
    }
    ::close(fd);
    size_t at = 0;
    int line = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) return std::nullopt; // cut short: not a whole mark
        const std::string l = text.substr(at, end - at);
        at = end + 1;
        if (line == 0 && l != markhead) return std::nullopt;
        if (line == 1 && l != folderline(dir, name)) return std::nullopt;
        if (line >= 2) {
            const size_t space = l.find(' ');
            if (space == std::string::npos || space == 0 || space + 1 == l.size()) return std::nullopt;
            const std::string file = l.substr(space + 1);
            if (l.compare(0, space + 1, comingfile) == 0) {
                m.files.emplace(file, std::nullopt); // keeps an inode noted already
            } else {
                char* stop = nullptr;
                const unsigned long long ino = std::strtoull(l.c_str(), &stop, 10);
                if (stop != l.c_str() + space) return std::nullopt;
                m.files[file] = ino_t(ino);
            }
        }
        ++line;
    }
    if (line < 2) return std::nullopt;
    return m;
}

// No process has the file open or locked: a write lease is granted only on a file that no other
// descriptor has open. Where leases cannot be taken, that cannot be proved.
bool unused(int dirfd, const char* name, const struct stat& checked) {
    const int fd = ::openat(dirfd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool free = ::fstat(fd, &st) == 0 && sameentry(st, checked) && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
    if (free) ::fcntl(fd, F_SETLEASE, F_UNLCK);
    ::close(fd);
    return free;
}

// A file as the sweep checked it: it is removed only while its name still leads to that file.
struct checked {
    std::string name;
    struct stat st {};
};

// Whether a file in the folder is one the program made there. An inode the mark notes proves it;
// a file the run ended before noting was made empty, and an empty file holds nothing to lose.
bool madehere(const struct stat& st, const struct stat& dir, const std::optional<ino_t>& noted) {
    // A hard link to the file would keep its data: a name the user gave it is the user's.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1 || st.st_dev != dir.st_dev)
        return false;
    return noted ? st.st_ino == *noted : st.st_size == 0;
}

// The files to remove from the folder open at fd, checked (a file left aside by an ended sweep
// first, the mark last), or nothing when the folder or anything in it is not what the program
// made under the name `name`, changed since `settled`, or in use.
std::optional<std::vector<checked>> ownfiles(int fd, const std::string& name, std::time_t settled) {
    struct stat dir {};
    if (::fstat(fd, &dir) != 0 || !S_ISDIR(dir.st_mode) || dir.st_uid != ::geteuid() ||
        (dir.st_mode & 077) != 0 || dir.st_mtime > settled)
        return std::nullopt;
    const auto m = readmark(fd, dir, name, settled);
    if (!m) return std::nullopt;
    const int listfd = ::dup(fd);
    if (listfd < 0) return std::nullopt;
    DIR* d = ::fdopendir(listfd);
    if (!d) {
        ::close(listfd);
        return std::nullopt;
    }
    ::rewinddir(d); // the copy shares its position with fd, which an earlier look moved
    std::vector<checked> files;
    bool own = true;
    while (const dirent* e = ::readdir(d)) {
        const std::string file = e->d_name;
        if (file == "." || file == ".." || file == markfile) continue;
        checked c{file, {}};
        if (::fstatat(fd, file.c_str(), &c.st, AT_SYMLINK_NOFOLLOW) != 0 || c.st.st_mtime > settled) {
            own = false;
            break;
        }
        if (file == gonefile) {
            // Left by a sweep that ended before removing it: one of the files the mark notes.
            own = std::any_of(m->files.begin(), m->files.end(),
                              [&](const auto& f) { return madehere(c.st, dir, f.second); });
        } else {
            const auto it = m->files.find(file);
            own = it != m->files.end() && madehere(c.st, dir, it->second);
        }
        if (!own) break;
        files.push_back(c);
    }
    ::closedir(d);
    if (!own) return std::nullopt;
    for (const checked& c : files)
        if (!unused(fd, c.name.c_str(), c.st)) return std::nullopt;
    std::stable_partition(files.begin(), files.end(), [](const checked& c) { return c.name == gonefile; });
    files.push_back({markfile, m->self});
    return files;
}

// The file as it was checked: the same file, with the same size and last write. Its change time
// is compared where it was not moved since (a move sets it).
bool unchanged(const struct stat& now, const struct stat& was, bool movedsince) {
    return sameentry(now, was) && now.st_nlink == was.st_nlink && now.st_size == was.st_size &&
           now.st_mtim.tv_sec == was.st_mtim.tv_sec && now.st_mtim.tv_nsec == was.st_mtim.tv_nsec &&
           (movedsince ||
            (now.st_ctim.tv_sec == was.st_ctim.tv_sec && now.st_ctim.tv_nsec == was.st_ctim.tv_nsec));
}

// Removes the file as it was checked: moved to a name no one else writes and removed only when it
// is still the checked file, as it was checked; anything else (a file saved in its place, a write
// that landed meanwhile) is given back its name.
bool removechecked(int fd, const checked& c) {
    const bool move = c.name != gonefile;
    if (move) {
        struct stat before {};
        if (::fstatat(fd, c.name.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0 ||
            !unchanged(before, c.st, false) || !moveto(fd, c.name.c_str(), fd, gonefile))
            return false;
    }
    bool gone = false;
    // Looked at under a write lease, which is granted only while no one else has the file open: a
    // write begun through a descriptor opened before the move is not cut off, and one that ended
    // shows in the size and last write read after it.
    const fdcloser f{::openat(fd, gonefile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd >= 0 && ::fcntl(f.fd, F_SETLEASE, F_WRLCK) == 0) {
        // An open that looked the file up before the move reaches the lease a moment later and
        // breaks it: the file is kept for it. One that reached it only after the unlink would
        // write into a file no name leads to any more, which no one can link again; so the last
        // look comes only once the lease has stood for the settle time, long after any such open
        // (a few microseconds of the kernel's) has reached it.
        // The mark needs none: only the run that holds its folder writes it, and a held folder is
        // never swept.
        if (c.name != markfile) {
            timespec settle{0, long(std::chrono::nanoseconds(settletime).count())};
            while (::nanosleep(&settle, &settle) != 0 && errno == EINTR) {
            }
        }
        if (sweepseam()) sweepseam()(f.fd);
        struct stat now {};
        gone = ::fcntl(f.fd, F_GETLEASE) == F_WRLCK && ::fstat(f.fd, &now) == 0 &&
               unchanged(now, c.st, move) && stands(fd, gonefile, now) && ::unlinkat(fd, gonefile, 0) == 0;
        ::fcntl(f.fd, F_SETLEASE, F_UNLCK);
    }
    if (!gone && move) moveto(fd, gonefile, fd, c.name.c_str());
    return gone;
}

// An empty folder left aside by a sweep that ended after it emptied the folder and before it
// removed it: nothing in it to keep. Removing a folder fails on anything that arrived meanwhile.
bool emptyaside(int basefd, int fd, const std::string& entry, const struct stat& dir, std::time_t settled) {
    if (!S_ISDIR(dir.st_mode) || dir.st_uid != ::geteuid() || (dir.st_mode & 077) != 0 ||
        dir.st_mtime > settled)
        return false;
    const int listfd = ::dup(fd);
    if (listfd < 0) return false;
    DIR* d = ::fdopendir(listfd);
    if (!d) {
        ::close(listfd);
        return false;
    }
    ::rewinddir(d);
    bool empty = true;
    while (const dirent* e = ::readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) empty = false;
    ::closedir(d);
    return empty && stands(basefd, entry.c_str(), dir) &&
           ::unlinkat(basefd, entry.c_str(), AT_REMOVEDIR) == 0;
}

// Removes the folder found as `entry` in the base folder open at basefd when it is this program's
// folder `name` of an ended run, quiet since `settled`. A folder that is not is left as it is.
bool sweepfolder(int basefd, const std::string& entry, const std::string& name, std::time_t settled) {
    // Opened without following a link, checked and locked through that one descriptor.
    const fdcloser fd{::openat(basefd, entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    struct stat dir {};
    if (fd.fd < 0 || ::fstat(fd.fd, &dir) != 0 || ::flock(fd.fd, LOCK_EX | LOCK_NB) != 0) return false;
    const std::string aside = name + asidesuffix;
    if (entry == aside && emptyaside(basefd, fd.fd, entry, dir, settled)) return true;
    // A first look where it stands: a folder that is not the program's is not even moved.
    if (!ownfiles(fd.fd, name, settled)) return false;

    // Out of reach by its path while it is checked again and emptied: a save into the folder now
    // fails rather than lands in a folder that is going.
    if (entry != aside) {
        if (!moveto(basefd, entry.c_str(), basefd, aside.c_str())) return false;
        if (!stands(basefd, aside.c_str(), dir)) { // another folder took its place before the move
            moveto(basefd, aside.c_str(), basefd, entry.c_str());
            return false;
        }
    }
    bool gone = false;
    if (const auto files = ownfiles(fd.fd, name, settled)) {
        gone = std::all_of(files->begin(), files->end(),
                           [&](const checked& c) { return removechecked(fd.fd, c); });
        // Removing a folder fails on anything that arrived meanwhile.
        gone = gone && stands(basefd, aside.c_str(), dir) &&
               ::unlinkat(basefd, aside.c_str(), AT_REMOVEDIR) == 0;
    }
    // Given back under its name; should the name have been taken meanwhile, it stays aside for a
    // later start to look at again.
    if (!gone) moveto(basefd, aside.c_str(), basefd, name.c_str());
    return gone;
}

} // namespace

QString foldertemplate() {
    return QStringLiteral("gildfern-XXXXXX");
}

QString markname() {
    return QString::fromLatin1(markfile);
}

QString makefolder(const QString& base, QString* error) {
    QByteArray path = QFile::encodeName(base + u'/' + foldertemplate());
    if (!::mkdtemp(path.data())) { // mode 0700
        if (error)
            *error = QStringLiteral("No private folder could be made in %1: %2").arg(base, strerror(errno));
        return QString();
    }
    const QString folder = QFile::decodeName(path);
    holdfolder(folder);
    held& h = heldfolder();
    struct stat st {};
    int mark = -1;
    if (h.path == folder && ::fstat(h.fd, &st) == 0)
        mark = ::openat(h.fd, markfile, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const std::string name = QFile::encodeName(QFileInfo(folder).fileName()).toStdString();
    const bool marked =
        mark >= 0 && writeall(mark, std::string(markhead) + '\n' + folderline(st, name) + '\n');
    if (mark >= 0) ::close(mark);
    if (!marked) {
        if (error) *error = QStringLiteral("The folder %1 could not be marked as Gildfern's.").arg(folder);
        return QString();
    }
    return folder;
}

void holdfolder(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    held& h = heldfolder();
    if (h.fd >= 0) ::close(h.fd); // a folder given up for a new one is no longer held
    h.fd = fd;
    h.path = path;
}

bool isheld(const QString& path) {
    const held& h = heldfolder();
    struct stat mine {
    }, there{};
    return h.fd >= 0 && ::fstat(h.fd, &mine) == 0 &&
           ::stat(QFile::encodeName(path).constData(), &there) == 0 && sameentry(mine, there);
}

bool newfile(const QString& path) {
    const held& h = heldfolder();
    const QFileInfo f(path);
    if (h.fd < 0 || f.absolutePath() != QFileInfo(h.path).absoluteFilePath() || !isheld(h.path)) return false;
    const std::string name = QFile::encodeName(f.fileName()).toStdString();
    if (name.empty() || name.find('\n') != std::string::npos || name == markfile || name == gonefile)
        return false;
    if (!addline(h.fd, comingfile + name)) return false;
    const fdcloser file{
        ::openat(h.fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
    if (file.fd < 0) return false;
    struct stat st {};
    if (::fstat(file.fd, &st) == 0 && addline(h.fd, std::to_string(std::uint64_t(st.st_ino)) + ' ' + name))
        return true;
    ::unlinkat(h.fd, name.c_str(), 0); // made just now, still empty
    return false;
}

QStringList basefolders() {
    QStringList out;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable()) out << runtime;
    // A TMPDIR that names no folder leaves Qt's temporary path empty, which would put the
    // workbooks at the filesystem's root: the system's own temporary folder is taken instead.
    QString temp = QDir::tempPath();
    if (temp.isEmpty() || !QFileInfo(temp).isDir()) temp = QStringLiteral("/tmp");
    if (!out.contains(temp)) out << temp;
    return out;
}

namespace {

// Someone opening a file while the sweep holds a lease on it breaks the lease, which the kernel
// tells the holder with SIGIO: left at its default, that would end the program. Ignored while the
// sweep runs, when no one has asked for it.
struct sigioignored {
    struct sigaction was {};
    bool set = false;
    sigioignored() {
        struct sigaction ign {};
        ign.sa_handler = SIG_IGN;
        ::sigemptyset(&ign.sa_mask);
        set = ::sigaction(SIGIO, nullptr, &was) == 0 && was.sa_handler == SIG_DFL &&
              !(was.sa_flags & SA_SIGINFO) && ::sigaction(SIGIO, &ign, nullptr) == 0;
    }
    ~sigioignored() {
        if (set) ::sigaction(SIGIO, &was, nullptr);
    }
};

} // namespace

int sweepfolders(const QStringList& bases, std::chrono::seconds quiet) {
    const sigioignored quietsigio;
    // A folder's own name, or the name the sweep checks it under (left so by an ended sweep).
    static const QRegularExpression ours(QStringLiteral("^(gildfern-[A-Za-z0-9]{6})(\\.sweep)?$"));
    const std::time_t settled = std::time(nullptr) - std::time_t(quiet.count());
    int removed = 0;
    for (const QString& base : bases) {
        const fdcloser basefd{
            ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        if (basefd.fd < 0) continue;
        for (const QString& entry : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QRegularExpressionMatch m = ours.match(entry);
            if (!m.hasMatch()) continue;
            if (sweepfolder(basefd.fd, QFile::encodeName(entry).toStdString(),
                            QFile::encodeName(m.captured(1)).toStdString(), settled))
                ++removed;
        }
    }
    return removed;
}

void setsweepseam(std::function<void(int leasefd)> seam) {
    sweepseam() = std::move(seam);
}

int sweepfolders() {
    return sweepfolders(basefolders(), std::chrono::minutes(1));
}

} // namespace gildfern::sheet
