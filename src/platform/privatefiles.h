#pragma once
// Files and folders that only this user may open: the household's data files and their copies
// are encrypted, but a wrong key or a weak one must not put them in reach of every account.
#include <QString>

namespace gildfern::privatefiles {

// Makes the folder (its parent must exist) with mode 0700; a folder already there is narrowed
// to 0700 when it belongs to this user. False when no folder stands at the path afterwards.
bool makefolder(const QString& path);

// Creates an empty file with mode 0600; fails when anything stands at the path.
bool createfile(const QString& path);

// Copies a regular file into a new file of mode 0600, flushed to the disk before it is closed;
// fails when the source is no regular file (a named pipe, a device) or anything stands at the
// target. On failure nothing is left at the target.
bool copyfile(const QString& from, const QString& to);

// A real folder (not a link) of this user that no one else can enter or read.
bool isprivatefolder(const QString& path);

// A file that some other account can read (a group or others read bit).
bool readablebyothers(const QString& path);

} // namespace gildfern::privatefiles
