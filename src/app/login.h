#pragma once
// What the login prepares before a password is asked.
#include "platform/db.h"

#include <QString>

namespace gildfern::login {

// The version text of this release.
QString version();

// Repairs the book list of the master file: adds the default book ("master", "Sample") when
// no row has FileName "master", and gives every row without a display order (bigo Null) its
// own num as display order. One transaction. False when another program holds the file locked:
// the lock is met at once, nothing is written and the repair is for later. Any other failure is
// thrown.
bool repairbooklist(db::connection& master);

} // namespace gildfern::login
