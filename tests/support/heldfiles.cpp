/*
 * Reaches a file that has no name left through the process's own entries in /proc/self/fd, and
 * writes over its content in place.
 */
#include "support/heldfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gildfern::testkit {

int damageheld(const QString& path) {
    const QByteArray removed = QFile::encodeName(QFileInfo(path).absoluteFilePath()) + " (deleted)";
    int n = 0;
    // System is needed because links to removed files count as broken, which Files alone leaves
    // out.
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files)) {
        const QByteArray fd = QFile::encodeName(QStringLiteral("/proc/self/fd/") + name);
        char target[4096];
        const ssize_t len = ::readlink(fd.constData(), target, sizeof target);
        if (len <= 0 || QByteArray(target, int(len)) != removed) continue;
        // Opening the entry makes a new descriptor on the same file, so the holder may be
        // read-only.
        const int w = ::open(fd.constData(), O_WRONLY | O_CLOEXEC);
        if (w < 0) continue;
        struct stat st {};
        if (::fstat(w, &st) == 0) {
            const std::vector<char> junk(size_t(st.st_size), '\x5a');
            if (::pwrite(w, junk.data(), junk.size(), 0) == ssize_t(junk.size())) ++n;
        }
        ::close(w);
    }
    return n;
}

} // namespace gildfern::testkit
