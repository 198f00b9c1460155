#pragma once
// Data files are opened only when they are regular files, and finding that out never waits: a
// named pipe opened for reading waits for a writer, a device may feed bytes for ever, a link may
// loop. What stands at a path is read from the file system's status alone, without opening it,
// and an open made after that looks again at what it opened.
#include <QByteArray>
#include <QString>

namespace gildfern::regularfile {

enum class kind { regular, missing, folder, pipe, device, socket, loop, other };

// What the path leads to, links followed: a link that loops is `loop`, one that leads to nothing
// `missing`.
kind at(const QString& path);

// What stands at the path itself: a link is not followed, but said to be one, with what it leads to.
struct entry {
    bool link = false;
    kind what = kind::missing;
};
entry lookat(const QString& path);

// Opens the path read-only, without waiting, when it leads to a regular file: the descriptor, or
// -1 when it does not (nothing is opened that is not a regular file by its status). The caller
// closes it.
int openread(const QString& path);

// A regular file that this user may read; looked at, never opened.
bool readable(const QString& path);

// The most a file read whole at start may hold (gildfern.ini, a schema file). Those are texts of a
// few kilobytes written by hand or shipped with the program; a mebibyte is hundreds of times more
// than any of them needs and still costs nothing noticeable to hold, while a file that grows without
// end (a link to /dev/zero, a huge or sparse file) is refused before it is read.
constexpr qint64 smalllimit = qint64(1) << 20;

// A small file read whole, or why it was not, in the user's words naming the path.
struct smallfile {
    bool found = false; // something stands at the path, a link that leads nowhere included
    QByteArray bytes;   // the whole file, when fault is empty
    QString fault;      // "<path> is a named pipe, not a file.", "<path> is larger than 1 MB ..."
};

// Reads a regular file of at most `limit` bytes: opened only when its status says it is one,
// without waiting, looked at again once open, its size checked before it is read and the read
// itself stopped past the limit (a file that grows meanwhile). Nothing at the path is not found
// and no fault; anything else that is no such file is a fault.
smallfile readsmall(const QString& path, qint64 limit = smalllimit);

// What a path that is no regular file is, in the user's words: "a named pipe", "a link that
// loops", "a link to a folder" (entry).
QString words(kind k);
QString words(const entry& e);

} // namespace gildfern::regularfile
