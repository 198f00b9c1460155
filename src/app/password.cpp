#include "app/password.h"

#include <optional>
#include <sodium.h>
#include <stdexcept>
#include <thread>

namespace gildfern::password {

namespace {

void startsodium() {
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
    const QByteArray p = clear.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing could not get the memory it needs");
    return QString::fromLatin1(out);
}

bool ishash(const QString& stored) {
    // A typed password has at most 12 characters; a hash string is far longer.
    return stored.startsWith(QLatin1String("$argon2")) && stored.size() > 12;
}

bool matches(const QString& stored, const QString& typed) {
    if (ishash(stored)) {
        startsodium();
        const QByteArray h = stored.toLatin1();
        const QByteArray p = typed.toUtf8();
        return crypto_pwhash_str_verify(h.constData(), p.constData(),
                                        static_cast<unsigned long long>(p.size())) == 0;
    }
    return stored.trimmed() == typed; // exact: upper and lower case distinct
}

outcome login(db::connection& master, const QString& typed, const QString& initial) {
    return check(master, typed, initial).result();
}

struct check::state {
    db::connection* master = nullptr;
    QString typed, initial;
    firstrow row;
    bool empty = false;
    bool matched = false;
    std::optional<outcome> known; // the writes are made once
    std::thread verifying;
};

check::check(db::connection& master, const QString& typed, const QString& initial)
    : s_(std::make_unique<state>()) {
    s_->master = &master;
    s_->typed = typed.trimmed();
    s_->initial = initial.trimmed();
    s_->empty = s_->typed.isEmpty();
    if (s_->empty) return; // nothing typed: nothing looked up
    s_->row = readfirst(master);
    const firstrow& r = s_->row;
    if (!r.found) {
        s_->matched = s_->typed == s_->initial;
    } else if (!r.isnull && !ishash(r.pwd)) {
        s_->matched = matches(r.pwd, s_->typed);
    } else if (!r.isnull) {
        startsodium(); // here, not on the thread
        s_->verifying = std::thread([st = s_.get(), h = r.pwd.toLatin1(), p = s_->typed.toUtf8()]() mutable {
            st->matched = crypto_pwhash_str_verify(h.constData(), p.constData(),
                                                   static_cast<unsigned long long>(p.size())) == 0;
            sodium_memzero(p.data(), std::size_t(p.size()));
        });
    }
}

check::~check() {
    if (s_->verifying.joinable()) s_->verifying.join();
}

outcome check::result() {
    if (s_->verifying.joinable()) s_->verifying.join();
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
        master.exec(QStringLiteral("UPDATE gagyebu SET pwd = ? WHERE rowid = ?"), hash(s_->typed), r.rowid);
    return outcome::accepted;
}

void change(db::connection& master, const QString& newpassword) {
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
