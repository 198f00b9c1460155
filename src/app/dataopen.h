#pragma once
// Opening one data file with a reason for every way it can fail, so that a message can name the
// file and its cause: missing, empty, damaged, busy (another process holds a lock) or unreadable.
// A file that cannot be opened is never changed.
#include "app/config.h"
#include "platform/db.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace gildfern::dataopen {

// notafile: a named pipe, a device, a folder or a link that loops stands under the name; it is
// never opened (reason: what it is).
enum class fault { none, missing, notafile, empty, damaged, otherkey, busy, unreadable };

struct outcome {
    fault what = fault::none;
    QString reason; // for unreadable: what to do, in the user's words; for notafile: what it is
    bool ok() const { return what == fault::none; }
};

// Tables that tell a file of each kind from an empty or foreign database.
const QStringList& mastertables();
const QStringList& settingstables();
const QStringList& booktables();

// Opens path on c and checks that it holds the tables; on a fault c is left closed. stop: the
// open's waits (for a key being derived, for a lock) end as soon as it is set (connection::open).
outcome open(db::connection& c, const QString& path, const QString& key, const QStringList& tables,
             const std::atomic<bool>* stop = nullptr);

// Checks a connection that stayed open as open() checks a file it opens, without deriving the
// key again. Nothing (and c closed) when the file under its name is no longer the one it holds:
// open that one anew. On a fault c is left closed.
std::optional<outcome> reuse(db::connection& c, const QStringList& tables);

// The file and its cause in one sentence, for example path + " file is empty (0 bytes)."; a file
// that opens under no key is told with where the run's key came from (s).
QString describe(const QString& path, const outcome& o, const config::settings& s);

} // namespace gildfern::dataopen
