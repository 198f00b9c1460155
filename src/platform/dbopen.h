#pragma once
// What belongs to one open connection, kept with it and handed to the engine's callbacks as their
// user pointer; and the few calls the data layer's own files share. Only the files of the data
// layer (db*, dbcopy) include this.
#include "platform/db.h"
#include "platform/dbwait.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace gildfern::db {

// What a file is on its device, to tell two names of one file apart from two files.
struct fileid {
    std::uint64_t device = 0, inode = 0;
    bool operator==(const fileid&) const = default;
};

// A lock wait pushed by a guard (db::waitguard); the stoppable one counts its own wait.
struct pushedwait {
    lockwait rule;
    int waited = 0;          // in the wait going on
    openstate* on = nullptr; // the open it was pushed on
};

// One open of a connection: made by connection::open, it holds the handle and closes it as it
// ends (with the connection's close), and moves with the connection's file in connection::swap.
// The engine's busy and progress callbacks receive it (or a wait pushed on it), never a handle to
// look up. Guards keep it weakly: one that outlives its connection's open does nothing.
struct openstate {
    sqlite3* h = nullptr;
    // How long a lock is waited for, fixed at the open (the busy timeout then).
    int wait = 0;
    // The files attached, as they were attached (connection::attach).
    std::vector<connection::watched> attached;
    // The waits pushed by guards (db::waitguard), the last one in force; none: the open's own.
    std::vector<std::unique_ptr<pushedwait>> waits;
    // While it reads in the background (db::background): the file it reads. Under the lock of the
    // reads in the background, which a write on another thread and the end of the run look at.
    fileid readsfile;
    // While its writes are held (connection::holdwrites): the writes refused since.
    bool writesheld = false;
    int refused = 0;

    openstate() = default;
    openstate(const openstate&) = delete;
    openstate& operator=(const openstate&) = delete;
    ~openstate();
};

// The engine's words for a failure rc on h (its own message when h is open).
std::string describe(sqlite3* h, int rc);
// The result code of the connection's last failure, extended when it extends rc: the primary code
// alone does not tell a file moved under the connection from a read-only one.
int extended(sqlite3* h, int rc);

// Takes the open out of the reads in the background, before its handle closes.
void leavebackground(openstate& s);

// Sets the open's own wait on its handle: a lock held by another for a moment (its commit) is
// waited for, up to the open's wait, and a read in the background of a file it writes gives way.
void waitasopened(openstate& s);
// Adds the SQL functions of the data layer to a new handle (msum).
void addfunctions(sqlite3* h);

} // namespace gildfern::db
