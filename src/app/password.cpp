/*
 * Stores the login password as a libsodium hash string in the first gagyebu row and checks typed
 * text against it. The constructor of check settles the answer at once unless the row holds a
 * hash; that slow case goes to a thread. result() joins the thread, and only then does finish()
 * read matched and make the writes, on the caller's thread. Both threads share one state object:
 * matched is a plain bool protected by the join, while wrong and verified are atomics that may be
 * polled meanwhile.
 */
#include "app/password.h"

#include <optional>
#include <sodium.h>
#include <stdexcept>
#include <thread>

namespace gildfern::password {

namespace {

void startsodium() {
    // The static runs sodium_init once and keeps the answer for later calls. It returns 1 when the
    // library was already started, so only a negative value is a failure.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium cannot start");
}

// The first row of gagyebu; tables without a key are addressed by rowid.
struct firstrow {
    bool found = false;
    std::int64_t rowid = 0;
    bool isnull = true;
    QString pwd;
};

firstrow readfirst(db::connection& master) {
    firstrow r;
    db::statement s =
        master.query(QStringLiteral("SELECT rowid AS id, pwd FROM gagyebu ORDER BY rowid LIMIT 1"));
    if (s.next()) {
        r.found = true;
        r.rowid = s.integer("id");
        r.isnull = s.isnull("pwd");
        r.pwd = s.text("pwd");
    }
    return r;
}

} // namespace

QString hash(const QString& clear) {
    startsodium();
    QByteArray p = clear.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()),
                                     crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // Wiped before rc is looked at, so that the throw below leaves no clear copy behind.
    secret::wipe(p);
    if (rc != 0) throw std::runtime_error("password hashing could not get the memory it needs");
    return QString::fromLatin1(out);
}

// Both tests are needed: the clear password "$argon2" has the prefix but only 7 characters, so it
// still counts as clear.
bool ishash(const QString& stored) {
    // A typed password has at most 12 characters; a hash string is far longer.
    return stored.startsWith(QLatin1String("$argon2")) && stored.size() > 12;
}

bool matches(const QString& stored, const QString& typed) {
    if (ishash(stored)) {
        startsodium();
        const QByteArray h = stored.toLatin1();
        QByteArray p = typed.toUtf8();
        const bool same = crypto_pwhash_str_verify(h.constData(), p.constData(),
                                                   static_cast<unsigned long long>(p.size())) == 0;
        secret::wipe(p);
        return same;
    }
    // Only the stored side is trimmed here, so the caller trims typed: a stored " abc " matches
    // "abc" but not "abc ".
    return stored.trimmed() == typed; // exact: upper and lower case distinct
}

outcome login(db::connection& master, const QString& typed, const QString& initial) {
    return check(master, secret::held::copyof(typed), initial).result();
}

struct check::state {
    db::connection* master = nullptr;
    secret::held typed;
    QString initial;
    firstrow row;
    bool empty = false;
    bool matched = false;
    std::atomic<bool> wrong{false};
    // Starts true because only a stored hash needs waiting for; in the other cases ready() is true
    // at once.
    std::atomic<bool> verified{true};
    std::optional<outcome> known; // the writes are made once
    std::thread verifying;
    // A clear value stored in an older file is the password too.
    ~state() { secret::wipe(row.pwd); }
};

check::check(db::connection& master, secret::held typed, const QString& initial)
    : s_(std::make_unique<state>()) {
    s_->master = &master;
    s_->typed = typed.trimmed();
    s_->initial = initial.trimmed();
    s_->empty = s_->typed.isEmpty();
    if (s_->empty) return; // nothing typed: nothing looked up
    s_->row = readfirst(master);
    const firstrow& r = s_->row;
    if (!r.found) {
        s_->matched = s_->typed.text() == s_->initial;
    } else if (!r.isnull && !ishash(r.pwd)) {
        s_->matched = matches(r.pwd, s_->typed.text());
    } else if (!r.isnull) {
        startsodium(); // here, not on the thread
        // Must come before the thread starts: set afterwards, it could overwrite the thread's
        // true, and ready() would stay false.
        s_->verified = false;
        // The thread gets its own bytes of the hash and the password. The bare state pointer stays
        // valid because the destructor joins before s_ is freed.
        s_->verifying =
            std::thread([st = s_.get(), h = r.pwd.toLatin1(), p = s_->typed.text().toUtf8()]() mutable {
                st->matched = crypto_pwhash_str_verify(h.constData(), p.constData(),
                                                       static_cast<unsigned long long>(p.size())) == 0;
                secret::wipe(p);
                // Set before verified, so that whoever sees ready() turn true also finds wrong
                // final.
                if (!st->matched) st->wrong = true;
                st->verified = true;
            });
        // Leaves before the last line, which would read matched while the thread may be writing
        // it.
        return;
    }
    // A Null password leaves matched false, so it counts as wrong here too.
    s_->wrong = !s_->matched;
}

check::~check() {
    if (s_->verifying.joinable()) s_->verifying.join();
}

const std::atomic<bool>* check::wrong() const {
    return &s_->wrong;
}

bool check::ready() const {
    return s_->verified.load();
}

outcome check::result() {
    if (s_->verifying.joinable()) s_->verifying.join();
    // known is filled only when finish() returns; after a write that threw, another call tries
    // again.
    if (!s_->known) s_->known = finish();
    return *s_->known;
}

outcome check::finish() {
    if (s_->empty) return outcome::empty;
    db::connection& master = *s_->master;
    const firstrow& r = s_->row;
    if (!r.found) {
        master.exec(QStringLiteral("INSERT INTO gagyebu (pwd) VALUES (?)"), hash(s_->initial));
        return s_->matched ? outcome::accepted : outcome::refused;
    }
    if (r.isnull || !s_->matched) return outcome::refused;
    if (!ishash(r.pwd))
        master.exec(QStringLiteral("UPDATE gagyebu SET pwd = ? WHERE rowid = ?"), hash(s_->typed.text()),
                    r.rowid);
    return outcome::accepted;
}

void change(db::connection& master, const QString& newpassword) {
    // Hashed before the transaction opens, so the slow step, which can also throw, holds no
    // transaction.
    const QString h = hash(newpassword.trimmed());
    db::transaction tr(master);
    const firstrow r = readfirst(master);
    if (r.found)
        master.exec(QStringLiteral("UPDATE gagyebu SET pwd = ? WHERE rowid = ?"), h, r.rowid);
    else
        master.exec(QStringLiteral("INSERT INTO gagyebu (pwd) VALUES (?)"), h);
    tr.commit();
}

} // namespace gildfern::password
