#pragma once
// Data files are opened only when they are regular files, and finding that out never waits: a
// named pipe opened for reading waits for a writer, a device may feed bytes for ever, a link may
// loop. What stands at a path is read from the file system's status alone, without opening it,
// and an open made after that looks again at what it opened.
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

// A regular file that this user may read.
bool readable(const QString& path);

// What a path that is no regular file is, in the user's words: "a named pipe", "a link that
// loops", "a link to a folder" (entry).
QString words(kind k);
QString words(const entry& e);

} // namespace gildfern::regularfile
