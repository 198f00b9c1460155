#pragma once
// A write to a data file by another process, as the user's own script, a sync or a restore makes
// one while the program runs: a child of the test opens the file, runs the statements in one
// transaction and ends.
#include <QString>

namespace gildfern::testkit {

// True when the child committed the statements (a script without values).
bool writeinotherprocess(const QString& path, const QString& key, const QString& script);

} // namespace gildfern::testkit
