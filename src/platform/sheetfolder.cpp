#include "platform/sheetfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gildfern::sheet {

namespace {

const char* const markfile = ".gildfern-export";
const char* const markhead = "gildfern export folder";

// The lock of this run's folder; its descriptor stays open until the run ends.
struct held {
    int fd = -1;
    QString path;
};
held& heldfolder() {
    static held h;
    return h;
}

std::string folderline(const struct stat& st) {
    return std::to_string(std::uint64_t(st.st_dev)) + ' ' + std::to_string(std::uint64_t(st.st_ino));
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

// The files a mark lists, by name with their inode; nothing when the folder's mark is missing,
// not the program's, or names another folder.
std::optional<std::map<std::string, ino_t>> readmark(int dirfd, const struct stat& dir, std::time_t settled) {
    const int fd = ::openat(dirfd, markfile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1 &&
        st.st_size < (1 << 20) && st.st_mtime <= settled) {
        char buf[4096];
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
            text.append(buf, size_t(n));
    }
    ::close(fd);
    std::map<std::string, ino_t> files;
    size_t at = 0;
    int line = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) return std::nullopt; // cut short: not a whole mark
        const std::string l = text.substr(at, end - at);
        at = end + 1;
        if (line == 0 && l != markhead) return std::nullopt;
        if (line == 1 && l != folderline(dir)) return std::nullopt;
        if (line >= 2) {
            const size_t space = l.find(' ');
            if (space == std::string::npos || space == 0 || space + 1 == l.size()) return std::nullopt;
            char* stop = nullptr;
            const unsigned long long ino = std::strtoull(l.c_str(), &stop, 10);
            if (stop != l.c_str() + space) return std::nullopt;
            files[l.substr(space + 1)] = ino_t(ino);
        }
        ++line;
    }
    if (line < 2) return std::nullopt;
    return files;
}

// No process has the file open or locked: a write lease is granted only on a file that no other
// descriptor has open. Where leases cannot be taken, that cannot be proved.
bool unused(int dirfd, const char* name, ino_t ino) {
    const int fd = ::openat(dirfd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool free = ::fstat(fd, &st) == 0 && st.st_ino == ino && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
    if (free) ::fcntl(fd, F_SETLEASE, F_UNLCK);
    ::close(fd);
    return free;
}

// The files to remove from the folder open at fd (the mark last), or nothing when anything in it
// is not what the program wrote there, changed since `settled`, or in use.
std::optional<std::vector<std::string>> ownfiles(int fd, const struct stat& dir, std::time_t settled) {
    const auto listed = readmark(fd, dir, settled);
    if (!listed) return std::nullopt;
    const int listfd = ::dup(fd);
    if (listfd < 0) return std::nullopt;
    DIR* d = ::fdopendir(listfd);
    if (!d) {
        ::close(listfd);
        return std::nullopt;
    }
    std::vector<std::string> names;
    bool own = true;
    while (const dirent* e = ::readdir(d)) {
        const char* name = e->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || std::strcmp(name, markfile) == 0)
            continue;
        struct stat st {};
        const auto it = listed->find(name);
        // Written by the program and not given another name since: a hard link to it would
        // keep its data, but a name the user gave it is the user's.
        if (it == listed->end() || ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_ino != it->second || st.st_uid != ::geteuid() || st.st_nlink != 1 ||
            st.st_mtime > settled) {
            own = false;
            break;
        }
        names.emplace_back(name);
    }
    ::closedir(d);
    if (!own) return std::nullopt;
    for (const std::string& name : names)
        if (!unused(fd, name.c_str(), listed->at(name))) return std::nullopt;
    names.emplace_back(markfile);
    return names;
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
    const bool marked = mark >= 0 && writeall(mark, std::string(markhead) + '\n' + folderline(st) + '\n');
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

bool notefile(const QString& path) {
    const held& h = heldfolder();
    const QFileInfo f(path);
    if (h.fd < 0 || f.absolutePath() != QFileInfo(h.path).absoluteFilePath()) return false;
    const std::string name = QFile::encodeName(f.fileName()).toStdString();
    if (name.empty() || name.find('\n') != std::string::npos || name == markfile) return false;
    struct stat st {};
    if (::fstatat(h.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return false;
    const int mark = ::openat(h.fd, markfile, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (mark < 0) return false;
    const bool ok = writeall(mark, std::to_string(std::uint64_t(st.st_ino)) + ' ' + name + '\n');
    ::close(mark);
    return ok;
}

QStringList basefolders() {
    QStringList out;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable()) out << runtime;
    if (!out.contains(QDir::tempPath())) out << QDir::tempPath();
    return out;
}

int sweepfolders(const QStringList& bases, std::chrono::seconds quiet) {
    static const QRegularExpression ours(QStringLiteral("^gildfern-[A-Za-z0-9]{6}$"));
    const std::time_t settled = std::time(nullptr) - std::time_t(quiet.count());
    int removed = 0;
    for (const QString& base : bases) {
        for (const QString& name : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (!ours.match(name).hasMatch()) continue;
            const QByteArray path = QFile::encodeName(base + u'/' + name);
            // Opened without following a link, checked and locked through that one descriptor.
            const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) continue;
            struct stat st {};
            const bool mine = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
                              (st.st_mode & 077) == 0 && st.st_mtime <= settled;
            if (mine && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                if (const auto files = ownfiles(fd, st, settled)) {
                    bool empty = true;
                    for (const std::string& file : *files)
                        if (::unlinkat(fd, file.c_str(), 0) != 0) empty = false;
                    if (empty && ::rmdir(path.constData()) == 0) ++removed;
                }
            }
            ::close(fd);
        }
    }
    return removed;
}

int sweepfolders() {
    return sweepfolders(basefolders(), std::chrono::minutes(1));
}

} // namespace gildfern::sheet
