#include "platform/privatefiles.h"

#include "platform/regularfile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gildfern::privatefiles {

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// Writes all of n bytes, through interruptions and short writes.
bool writeall(int fd, const char* p, ssize_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, size_t(n));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= w;
    }
    return true;
}

} // namespace

bool makefolder(const QString& path) {
    const QByteArray p = native(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::stat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // mkdir obeys the umask, and an older folder may be open to others.
    if (st.st_uid == ::geteuid() && (st.st_mode & 07777) != 0700) ::chmod(p.constData(), 0700);
    return true;
}

bool createfile(const QString& path) {
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600); // the umask may have taken the owner's bits
    ::close(fd);
    return true;
}

bool copyfile(const QString& from, const QString& to) {
    // Only a regular file: a named pipe would wait for a writer, a device may never end.
    const int in = regularfile::openread(from);
    if (in < 0) return false;
    const QByteArray target = native(to);
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    ::fchmod(out, 0600);
    bool ok = true;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!writeall(out, buf, n)) {
            ok = false;
            break;
        }
    }
    ::close(in);
    if (ok && ::fsync(out) != 0) ok = false;
    if (::close(out) != 0) ok = false;
    if (!ok) ::unlink(target.constData());
    return ok;
}

bool isprivatefolder(const QString& path) {
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

bool readablebyothers(const QString& path) {
    struct stat st {};
    return ::stat(native(path).constData(), &st) == 0 && (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

} // namespace gildfern::privatefiles
