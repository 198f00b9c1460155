#pragma once
// Another process's lock on a data file, held from a second connection for as long as the holder
// lives, with every connection opened meanwhile waiting only a short while for it.
#include "platform/db.h"

#include <QString>

namespace gildfern::testkit {

// Connections opened while one lives wait ms for a lock (instead of seconds).
class shortbusy {
  public:
    explicit shortbusy(int ms = 150);
    ~shortbusy();
    shortbusy(const shortbusy&) = delete;
    shortbusy& operator=(const shortbusy&) = delete;

  private:
    int before_;
};

class lockholder {
  public:
    enum class kind {
        writers, // BEGIN IMMEDIATE: reads go on, every write waits and fails
        all      // BEGIN EXCLUSIVE: reads fail too
    };
    lockholder(const QString& path, const QString& key, kind k);
    ~lockholder(); // rolls back: the lock goes
    lockholder(const lockholder&) = delete;
    lockholder& operator=(const lockholder&) = delete;

  private:
    db::connection c_;
};

} // namespace gildfern::testkit
