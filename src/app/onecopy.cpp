#include "app/onecopy.h"

#include "app/datafiles.h"
#include "platform/msgbox.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gildfern::onecopy {

namespace {

// Why the lock file could not be opened or locked, in words a user can act on.
QString whynot(const QByteArray& path, int err) {
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(path.constData(), &st) != 0)
        return QStringLiteral("it is a link to a file that does not exist");
    return QString::fromLocal8Bit(std::strerror(err));
}

// The lock file this process claimed, removed at its end.
QByteArray claimed;

} // namespace

void release() {
    if (claimed.isEmpty()) return;
    ::unlink(claimed.constData()); // the lock is still held: nobody claims the file in between
    claimed.clear();
}

QString lockname() {
    return QStringLiteral("gildfern.lock");
}

QString alreadyopenmessage() {
    return QStringLiteral("Gildfern is already open on this data folder.");
}

QString nolockmessage(const QString& lockfile, const QString& reason) {
    return lockfile + QStringLiteral(" cannot be locked (") + reason +
           QStringLiteral("), so a second copy of Gildfern on this data folder cannot be refused. Two "
                          "copies open at once may undo each other's changes.\n\nPress OK to go on, or "
                          "Cancel to end.");
}

claim take(const QString& datafolder, QString* reason, int tries) {
    const QByteArray path = QFile::encodeName(datafolder + QLatin1Char('/') + lockname());
    // Not inherited by the programs this one starts (a calculator, the spreadsheet program),
    // which would otherwise keep the folder locked after this copy ended.
    int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    int err = errno;
    if (fd < 0 && errno == ENOENT) fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) fd = ::open(path.constData(), O_RDWR | O_CLOEXEC); // made meanwhile
    if (fd < 0 && errno != ENOENT) err = errno;
    if (fd < 0) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC); // a read-only folder
    if (fd < 0) {
        if (reason) *reason = whynot(path, err);
        return claim::unavailable;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        // The copy that held it removes the file at its end, still holding the lock: a lock taken
        // on a file its name no longer leads to claims nothing, and the name is taken again.
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            claimed = path; // fd stays open: the lock lives as long as the process
            return claim::mine;
        }
        ::close(fd);
        if (++tries < 5) return take(datafolder, reason, tries);
        if (reason) *reason = QStringLiteral("it keeps being removed or replaced");
        return claim::unavailable;
    }
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) return claim::taken;
    if (reason) *reason = whynot(path, why);
    return claim::unavailable;
}

bool startordecline(const QString& programfolder) {
    const QString folder = datafiles::datafolder(programfolder);
    QString reason;
    const claim c = take(folder, &reason);
    // Without a data folder there is nothing to share; the start names the missing files next.
    if (c == claim::unavailable && QFileInfo(folder).isDir()) {
        const QString lockfile = folder + QLatin1Char('/') + lockname();
        std::fprintf(stderr, "gildfern: %s cannot be locked (%s); another copy on it is not detected\n",
                     qPrintable(lockfile), qPrintable(reason));
        return msgbox::okcancel(nolockmessage(lockfile, reason), QStringLiteral("Gildfern"),
                                msgbox::icon::warning) == msgbox::answer::ok;
    }
    if (c != claim::taken) return true;
    std::fprintf(stderr, "gildfern: %s\n", qPrintable(alreadyopenmessage()));
    msgbox::ok(alreadyopenmessage(), QStringLiteral("Gildfern"));
    return false;
}

} // namespace gildfern::onecopy
