#pragma once
// The end of the run when nobody is there to answer: the session ends (a logout, a shutdown) or
// the display went away. It is the exit window's ending without its question: a file whose last
// copy only the run holds (removed or replaced under it) is kept by a backup into the exit
// window's location, the usual backup folder when that cannot be read, and what was done is
// written to standard error, the one place that needs no answer.
#include <QString>

namespace gildfern::unattended {

// Makes that backup when the run holds a last copy. True when none was needed or it was made.
bool keeplastcopy();

// Says on standard error what the run could not keep (an item not saved, a copy not made).
void say(const QString& what);

} // namespace gildfern::unattended
