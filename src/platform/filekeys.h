#pragma once
// The keys of the data files, derived ahead of their opens. The file format derives each file's
// page key from the database password and the file's salt (its first 16 bytes) with
// PBKDF2-HMAC-SHA1, 64,000 rounds, 32 bytes: the engine's own derivation takes most of a tenth of
// a second per open, ours a fifth of that. Derived here once (on a thread that has the time,
// db::keyderiver, or by the first open that finds none kept, connection::open), a key is kept for
// the run and handed to every later open of a file with that salt as a raw key, which the engine
// uses without deriving it: the reads beside the window open the window's file with the key its
// open kept.
// The keys are the password's equivalent: kept in memory only, in pages locked in memory and left
// out of core dumps, never logged, shown or written, and wiped when forgotten (the end of the run).
// Every copy a function makes on its way (a key derived, the password's digest) is wiped before
// it returns; a key that no locked memory can hold is not kept.
#include <QByteArray>
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>

namespace gildfern::db::filekeys {

using salt = std::array<unsigned char, 16>;
using rawkey = std::array<unsigned char, 32>;

// The text sqlite3_key takes as a raw key: x'<64 hex digits>' and a closing zero.
struct keytext {
    char text[68];
    static constexpr int size = 67;
    keytext() = default;
    keytext(const keytext&) = delete;
    keytext& operator=(const keytext&) = delete;
    ~keytext();
};

// The file's salt, its first 16 bytes; false when it has fewer or cannot be read, and at once
// when the path leads to no regular file (a named pipe is not waited on).
bool readsalt(const QString& path, salt& out);

// The page key of a file with this salt under password, as the file format derives it. False,
// with nothing in out, when stop turned true meanwhile (it is looked at every few hundred
// rounds, so that the end of a run waits for no whole derivation).
bool derive(const QByteArray& password, const salt& s, rawkey& out, const std::atomic<bool>* stop = nullptr);

// Whether a password is one the file format derives keys from: not empty (an empty one encrypts
// nothing) and not itself a raw key (x'...').
bool derivable(const QByteArray& password);

// Keeps key as the one for files with salt s under password; false when no locked memory could
// hold it (it is then not kept).
bool keep(const QByteArray& password, const salt& s, const rawkey& key);

// Derives and keeps the key of the file at path under password, unless one is kept already or
// is being derived (by another thread: that one keeps it). False when it has none now (the file
// unreadable, the password not derivable, stopped, or the key still being derived elsewhere).
bool prepare(const QString& path, const QString& password, const std::atomic<bool>* stop = nullptr);

// No key is derived twice in a run: a derivation claims its password and salt before it begins
// and settles them when it ends, kept or stopped. False from claim when the key is kept already
// or claimed by another derivation (which settles it); true obliges the caller to settle.
bool claim(const QByteArray& password, const salt& s);
void settle(const QByteArray& password, const salt& s);
// Whether the key of files with salt s under password is being derived now.
bool deriving(const QByteArray& password, const salt& s);
// Waits while the key of files with salt s under password is being derived, so that an open
// takes the key that derivation keeps rather than deriving it too (connection::open does, for
// every open). Returns at once when it is not (kept, never asked for); false when stop turned
// true before the derivation ended (it is looked at every millisecond or so).
bool await(const QByteArray& password, const salt& s, const std::atomic<bool>* stop = nullptr);
// The same for the file at path; true at once when the file cannot be read.
bool await(const QString& path, const QString& password, const std::atomic<bool>* stop = nullptr);

// The kept key for files with salt s under password, as sqlite3_key's raw key text.
bool lookup(const QByteArray& password, const salt& s, keytext& out);
// A key as sqlite3_key's raw key text.
void astext(const rawkey& key, keytext& out);

// Wipes every kept key.
void forget();

// Where the kept keys lie, for the tests: nullptr when none is kept.
const void* keptmemory();

// Counts the opens that a kept key served (connection::open), for the tests and the bench.
void noteopen();
std::uint64_t opens();
// Counts the keys prepare derived and kept in the run, for the tests and the bench.
std::uint64_t derivations();

} // namespace gildfern::db::filekeys
