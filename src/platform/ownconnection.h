#pragma once
// A connection that belongs to the thread that opens it, made from how to open it (a plain
// value), so that no connection opened elsewhere can be handed to that thread.
#include "platform/db.h"

#include <QString>
#include <cstdint>

namespace gildfern::db {

// How to open a connection: the file and its key, a plain value that holds no open connection.
// A thread that reads on a connection of its own is handed this, never a connection. Made from
// the window's connection (beside), it also names the file that connection has open (its device
// and inode): a connection opened from it reads that file or none.
struct opening {
    QString path;
    QString key;
    std::uint64_t device = 0, inode = 0; // 0: whatever file the path names
};

// How to open, beside `c`, the file that c has open: the one place a read beside the window
// learns which file it is to read.
opening beside(const connection& c, const QString& key);

// A connection opened from an `opening` by the thread that makes it and closed when it ends. A
// type of its own, so that a connection opened elsewhere (the interface thread's) cannot stand in
// where a thread's own connection is asked for. An opening made by beside() is checked before and
// after the open: when the path no longer names the file the window reads (removed, moved or
// replaced meanwhile) the open fails as such (faultkind::gone) and nothing is read.
class ownconnection {
  public:
    // stop: as connection::open.
    explicit ownconnection(const opening& how, const std::atomic<bool>* stop = nullptr);
    ownconnection(const ownconnection&) = delete;
    ownconnection& operator=(const ownconnection&) = delete;
    connection& get() { return c_; }

  private:
    connection c_;
};

} // namespace gildfern::db
