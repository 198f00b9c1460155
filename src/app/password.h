#pragma once
// The login password in gagyebu.pwd (first row only), kept as a salted hash. A clear value
// found there (older files) is still accepted once and then replaced by its hash.
#include "platform/db.h"
#include "platform/secret.h"

#include <QString>
#include <atomic>
#include <memory>

namespace gildfern::password {

// A salted hash of the password (libsodium's string form, algorithm and salt included).
QString hash(const QString& clear);
// True when a stored value is a hash rather than a clear password.
bool ishash(const QString& stored);
// Checks a typed password against a stored hash or clear value (exact, case-sensitive).
bool matches(const QString& stored, const QString& typed);

enum class outcome {
    empty,    // nothing typed: not even looked up
    accepted, // the password is right
    refused,  // wrong password, or no password is set (Null)
};

// The login check. typed is trimmed of blanks at both ends. When gagyebu has no row, one is
// added holding the initial password (hashed), whatever was typed. A clear value that
// matches is replaced by its hash.
outcome login(db::connection& master, const QString& typed, const QString& initial);

// The login check in two halves, so that its slow part (the verification of a stored hash, tens
// of milliseconds) runs on a thread of its own while the interface thread reads what the start
// needs. The constructor reads the stored row (throws as the reads do) and starts the
// verification; it writes nothing. result() waits for it, then makes the login's writes as
// login() does (the row holding the initial password on a first start, the hash in place of a
// matching clear value); a check let go without result() has written nothing. The thread holds
// no connection and ends with its verification, which cannot be stopped: every owner waits for
// it (result() or the destructor), at most the one verification's time. The typed password is
// held as given (secret::held) and every copy the check makes of it is overwritten when the
// check is done with it; the held text itself when the check goes.
class check {
  public:
    check(db::connection& master, secret::held typed, const QString& initial);
    check(const check&) = delete;
    check& operator=(const check&) = delete;
    ~check();
    // Set as soon as the typed password is known to be wrong, before result() and its writes, so
    // that what runs beside the check can stop at once (a read's stop, db::background).
    const std::atomic<bool>* wrong() const;
    // True once result() waits for nothing: the verification has ended.
    bool ready() const;
    // Throws as the writes do; the outcome then is not known.
    outcome result();

  private:
    outcome finish();
    struct state;
    std::unique_ptr<state> s_;
};

// Stores a new password (trimmed) in the first row of gagyebu, adding the row when there is
// none.
void change(db::connection& master, const QString& newpassword);

} // namespace gildfern::password
