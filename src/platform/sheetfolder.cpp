#include "platform/sheetfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gildfern::sheet {

namespace {

// The lock of this run's folder; its descriptor stays open until the run ends.
int& heldfd() {
    static int fd = -1;
    return fd;
}

// Removes the files and links of the folder open at fd. A folder that holds a folder is not
// one this program wrote: nothing of it is removed. False when something is left.
bool emptyfolder(int fd) {
    const int listfd = ::dup(fd);
    if (listfd < 0) return false;
    DIR* d = ::fdopendir(listfd);
    if (!d) {
        ::close(listfd);
        return false;
    }
    std::vector<std::string> names;
    bool plain = true;
    while (const dirent* e = ::readdir(d)) {
        const char* name = e->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        struct stat st {};
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) plain = false;
        names.emplace_back(name);
    }
    ::closedir(d);
    if (!plain) return false;
    bool empty = true;
    for (const std::string& name : names)
        if (::unlinkat(fd, name.c_str(), 0) != 0) empty = false;
    return empty;
}

} // namespace

QString foldertemplate() {
    return QStringLiteral("gildfern-XXXXXX");
}

void holdfolder(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    if (heldfd() >= 0) ::close(heldfd()); // a folder given up for a new one is no longer held
    heldfd() = fd;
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
    const std::time_t now = std::time(nullptr);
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
                              (st.st_mode & 077) == 0;
            // A folder just made is not held yet: its (fresh) time keeps it.
            const bool settled = now - st.st_mtime >= quiet.count();
            if (mine && settled && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && emptyfolder(fd) &&
                ::rmdir(path.constData()) == 0)
                ++removed;
            ::close(fd);
        }
    }
    return removed;
}

int sweepfolders() {
    return sweepfolders(basefolders(), std::chrono::minutes(1));
}

} // namespace gildfern::sheet
