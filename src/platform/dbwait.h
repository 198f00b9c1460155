#pragma once
// How a connection meets a lock another connection or process holds, and whether its statements
// end at a stop: a wait pushed for a guard's life and the one below it back when the guard ends,
// never set and restored by hand.
#include "platform/db.h"

#include <atomic>
#include <memory>

namespace gildfern::db {

// A way to meet a lock.
struct lockwait {
    enum class kind {
        none,      // reported at once (SQLITE_BUSY)
        plain,     // waited for up to ms (on the interface thread at most interfacewaitms), in the
                   // engine's own steps; a write has the reads in the background give way
        stoppable, // waited for up to ms, and no longer than stop; the statements end at the stop too
    };
    kind how = kind::plain;
    int ms = 0;
    const std::atomic<bool>* stop = nullptr;

    static lockwait none() { return {kind::none, 0, nullptr}; }
    static lockwait plain(int ms) { return {kind::plain, ms, nullptr}; }
    static lockwait stoppable(const std::atomic<bool>* stop, int ms) { return {kind::stoppable, ms, stop}; }
};

struct openstate;
struct pushedwait;

// A lock wait in force on a connection for the guard's life; when it ends, the wait below it (the
// connection's own when none) is back. Guards end in the reverse order of their making. On a
// connection that is not open, or one closed meanwhile, it does nothing.
class waitguard {
  public:
    waitguard(connection& c, lockwait w);
    waitguard(const std::shared_ptr<openstate>& s, lockwait w);
    waitguard(const waitguard&) = delete;
    waitguard& operator=(const waitguard&) = delete;
    ~waitguard();

  private:
    std::weak_ptr<openstate> state_;
    pushedwait* pushed_ = nullptr;
};

// A connection that reads in the background for as long as the guard lives: a write of this
// process on another connection that finds the same file locked interrupts its statement (which
// then fails with SQLITE_INTERRUPT) rather than waiting for it to end; a lock wait on any other
// file, or of a read, leaves it alone. stop: the read's own stop, looked at by the engine as it
// reads and as it waits for a lock, so that a stop set at any moment (before the read began too)
// ends the read within a millisecond or so. The connection and the stop must stay for the guard's
// life.
class background {
  public:
    explicit background(connection& c, const std::atomic<bool>* stop = nullptr);
    background(const background&) = delete;
    background& operator=(const background&) = delete;
    ~background();

  private:
    std::weak_ptr<openstate> state_;
    waitguard wait_;
};

// Interrupts the statement of every read in the background (the end of the run).
void interruptbackground();

// A connection whose reads, for the guard's life, report a file locked by another process at
// once (SQLITE_BUSY) rather than waiting for it: a read that a paint asks for must not hang the
// window. Throws db::notopen on a connection that is not open.
class nowait {
  public:
    explicit nowait(connection& c);

  private:
    waitguard wait_;
};

// The longest the interface thread (the one that runs the program's event loop) waits for another
// process's lock, whatever wait the connection was opened with or a guard pushed: a window that
// waits longer stops painting and taking keys. A stoppable wait keeps its own length. Other threads
// wait the whole wait.
constexpr int interfacewaitms = 30;
// The longest a save of an item typed into the window waits for another process's commit or lock,
// in all: a save that meets one is held and tried again while the window goes on taking keys, so
// a key pressed meanwhile is never kept waiting longer than this (and the save's own commit).
constexpr int savewaitms = 15;

// Whether the calling thread runs the program's event loop: the main thread, once the application
// object exists.
bool oninterfacethread();

// How long every connection opened from now on waits for another process's lock before it
// reports one, in milliseconds (a few seconds; tests shorten it).
void setbusytimeout(int ms);
int busytimeout();

} // namespace gildfern::db
