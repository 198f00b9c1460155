#pragma once
// A connection that belongs to the thread that opens it, made from how to open it (a plain
// value), so that no connection opened elsewhere can be handed to that thread.
#include "platform/db.h"

#include <QString>

namespace gildfern::db {

// How to open a connection: the file and its key, a plain value that holds no open connection.
// A thread that reads on a connection of its own is handed this, never a connection.
struct opening {
    QString path;
    QString key;
};

// A connection opened from an `opening` by the thread that makes it and closed when it ends. A
// type of its own, so that a connection opened elsewhere (the interface thread's) cannot stand in
// where a thread's own connection is asked for.
class ownconnection {
  public:
    // stop: as connection::open.
    explicit ownconnection(const opening& how, const std::atomic<bool>* stop = nullptr) {
        c_.open(how.path, how.key, false, stop);
    }
    ownconnection(const ownconnection&) = delete;
    ownconnection& operator=(const ownconnection&) = delete;
    connection& get() { return c_; }

  private:
    connection c_;
};

} // namespace gildfern::db
