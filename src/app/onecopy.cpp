#include "app/onecopy.h"

#include "app/datafiles.h"
#include "platform/msgbox.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace gildfern::onecopy {

QString lockname() {
    return QStringLiteral("gildfern.lock");
}

QString alreadyopenmessage() {
    return QStringLiteral("Gildfern is already open on this data folder.");
}

claim take(const QString& datafolder) {
    const QByteArray path = QFile::encodeName(datafolder + QLatin1Char('/') + lockname());
    // Not inherited by the programs this one starts (a calculator, the spreadsheet program),
    // which would otherwise keep the folder locked after this copy ended.
    int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) fd = ::open(path.constData(), O_RDWR | O_CLOEXEC); // made meanwhile
    if (fd < 0) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);                  // a read-only folder
    if (fd < 0) return claim::unavailable;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) return claim::mine; // fd stays open: the lock lives as long as the process
    const int why = errno;
    ::close(fd);
    return why == EWOULDBLOCK ? claim::taken : claim::unavailable;
}

bool startordecline(const QString& programfolder) {
    const QString folder = datafiles::datafolder(programfolder);
    const claim c = take(folder);
    if (c == claim::unavailable)
        std::fprintf(stderr, "gildfern: %s cannot be locked; another copy on it is not detected\n",
                     qPrintable(folder));
    if (c != claim::taken) return true;
    std::fprintf(stderr, "gildfern: %s\n", qPrintable(alreadyopenmessage()));
    msgbox::ok(alreadyopenmessage(), QStringLiteral("Gildfern"));
    return false;
}

} // namespace gildfern::onecopy
