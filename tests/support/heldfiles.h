#pragma once
// A file the process still holds open after its name was removed, reached through the
// descriptors that hold it.
#include <QString>

namespace gildfern::testkit {

// Overwrites with other bytes the whole of the removed file that was named path, through every
// descriptor of the process that holds it; returns how many there were.
int damageheld(const QString& path);

} // namespace gildfern::testkit
