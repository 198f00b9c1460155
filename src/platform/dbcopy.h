#pragma once
// A consistent copy of a keyed data file, made also while another connection or another process
// writes it: the backups and the copies of account books are made this way.
#include "platform/db.h"

#include <QString>

namespace gildfern::db {

// Copies the data file `from` page by page into a new private file `to` (mode 0600), keyed alike.
// The source is read in one read transaction, so the copy holds one committed state; the copy is
// then opened and must pass PRAGMA integrity_check. Fails when anything stands at `to`. A journal
// left beside `to` by a copy that was cut off is removed first: it would be played back into the
// new copy. Throws db::error; on failure nothing of the copy is left.
void copyfile(const QString& from, const QString& to, const QString& key);

// The same, read through the open connection c from its file `schema` ("main", or the alias of
// a file attached to it), keyed with the connection's key: the file as the connection holds it,
// also when the name it was opened under was removed or now names another file.
void copyopen(connection& c, const QString& schema, const QString& to, const QString& key);

} // namespace gildfern::db
