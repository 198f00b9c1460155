#include "platform/regularfile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gildfern::regularfile {

namespace {

kind ofmode(mode_t m) {
    if (S_ISREG(m)) return kind::regular;
    if (S_ISDIR(m)) return kind::folder;
    if (S_ISFIFO(m)) return kind::pipe;
    if (S_ISCHR(m) || S_ISBLK(m)) return kind::device;
    if (S_ISSOCK(m)) return kind::socket;
    return kind::other;
}

} // namespace

kind at(const QString& path) {
    if (path.isEmpty()) return kind::missing;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ELOOP ? kind::loop : kind::missing;
    return ofmode(st.st_mode);
}

entry lookat(const QString& path) {
    entry e;
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0) return e;
    e.link = S_ISLNK(st.st_mode);
    e.what = e.link ? at(path) : ofmode(st.st_mode);
    return e;
}

int openread(const QString& path) {
    // The status first: a device is not even opened (an open alone may act on some).
    if (at(path) != kind::regular) {
        errno = EINVAL;
        return -1;
    }
    // Without waiting, should the path have been made a named pipe since; and looked at again.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool readable(const QString& path) {
    // Looked at, not opened: a data file may be open in the program, and closing a descriptor of
    // our own would drop the locks the engine holds on it for the whole process.
    return at(path) == kind::regular && ::access(QFile::encodeName(path).constData(), R_OK) == 0;
}

namespace {

// "1 MB" or "64 KB": the limit as a user reads it.
QString sizewords(qint64 bytes) {
    if (bytes >= (qint64(1) << 20) && bytes % (qint64(1) << 20) == 0)
        return QStringLiteral("%1 MB").arg(bytes >> 20);
    if (bytes >= 1024 && bytes % 1024 == 0) return QStringLiteral("%1 KB").arg(bytes >> 10);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QString notafile(const QString& path, const entry& e) {
    return QStringLiteral("%1 is %2, not a file.").arg(path, words(e));
}

QString toolarge(const QString& path, qint64 limit) {
    return QStringLiteral("%1 is larger than %2, more than such a file holds; it is not read.")
        .arg(path, sizewords(limit));
}

} // namespace

smallfile readsmall(const QString& path, qint64 limit) {
    smallfile f;
    const entry e = lookat(path);
    if (!e.link && e.what == kind::missing) return f;
    f.found = true;
    if (e.what != kind::regular) {
        f.fault = notafile(path, e);
        return f;
    }
    const int fd = openread(path);
    if (fd < 0) {
        const int err = errno;
        // Made something else between the look and the open: said as what it is now.
        const entry now = lookat(path);
        f.fault = now.what != kind::regular ? notafile(path, now)
                                            : QStringLiteral("%1 cannot be read: %2.")
                                                  .arg(path, QString::fromLocal8Bit(std::strerror(err)));
        return f;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > limit) {
        ::close(fd);
        f.fault = toolarge(path, limit);
        return f;
    }
    // Read to one byte past the limit at most: a file that grew since its size was read is
    // refused the same way, never held whole.
    QByteArray bytes(limit + 1, Qt::Uninitialized);
    qint64 have = 0;
    int err = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        if (n <= 0) break;
        have += n;
    }
    ::close(fd);
    if (err != 0) {
        f.fault =
            QStringLiteral("%1 cannot be read: %2.").arg(path, QString::fromLocal8Bit(std::strerror(err)));
        return f;
    }
    if (have > limit) {
        f.fault = toolarge(path, limit);
        return f;
    }
    bytes.truncate(have);
    f.bytes = std::move(bytes);
    return f;
}

QString words(kind k) {
    switch (k) {
    case kind::regular:
        return QStringLiteral("a file");
    case kind::missing:
        return QStringLiteral("missing");
    case kind::folder:
        return QStringLiteral("a folder");
    case kind::pipe:
        return QStringLiteral("a named pipe");
    case kind::device:
        return QStringLiteral("a device");
    case kind::socket:
        return QStringLiteral("a socket");
    case kind::loop:
        return QStringLiteral("a link that loops");
    case kind::other:
        break;
    }
    return QStringLiteral("a special file");
}

QString words(const entry& e) {
    if (!e.link || e.what == kind::loop) return words(e.what);
    if (e.what == kind::missing) return QStringLiteral("a link that leads nowhere");
    return QStringLiteral("a link to ") + words(e.what);
}

} // namespace gildfern::regularfile
