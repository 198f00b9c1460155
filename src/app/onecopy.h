#pragma once
// One copy of the program per data folder: a lock on a file in the data folder, held by the
// operating system for as long as the process lives (a crash releases it, so no stale lock
// blocks the next start).
#include <QString>

namespace gildfern::onecopy {

// The lock file's name in the data folder; it holds nothing and is never copied by a backup.
QString lockname();

enum class claim {
    mine,       // this process holds the data folder now
    taken,      // another process holds it
    unavailable // no lock can be made there (no data folder, a read-only medium): not checked
};

// Claims the data folder for the rest of the process (the lock is never given back). The
// second copy only opens the existing lock file: it writes nothing. When no lock can be made,
// reason (if given) says why. (tries: how often the name was found to lead elsewhere.)
claim take(const QString& datafolder, QString* reason = nullptr, int tries = 0);

// Removes the lock file this process claimed, at every end of the run, while its lock is still
// held, so that none stays behind; a copy that opened the file before must find, after its lock,
// that the name no longer leads to it, and takes the name again. Nothing when none was claimed.
void release();

// The program's start: claims the data folder of the program folder; when another copy holds it,
// says so ("Gildfern" titled box) and returns false, having touched nothing else. When no lock
// can be made on an existing data folder, an OK/Cancel box says that a second copy cannot be
// refused: OK goes on (true), Cancel ends (false).
bool startordecline(const QString& programfolder);

QString alreadyopenmessage();
// The box when the lock file cannot be locked, naming it and the cause.
QString nolockmessage(const QString& lockfile, const QString& reason);

} // namespace gildfern::onecopy
