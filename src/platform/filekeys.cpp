#include "platform/filekeys.h"

#include "platform/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <mutex>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <unistd.h>

namespace gildfern::db::filekeys {

namespace {

// The file format's key derivation (its defaults, which the program does not change).
constexpr int rounds = 64000;
constexpr int stopevery = 1024; // rounds between looks at the stop flag: under a millisecond

// The password is known to the cache by its digest only, not by a copy of it.
using fingerprint = std::array<unsigned char, 32>;

struct kept {
    fingerprint password;
    salt s;
    rawkey key;
};

std::mutex lock;
// A deque: a key kept is never moved (a move would leave a copy behind in the memory it left).
std::deque<kept> keys;
std::atomic<std::uint64_t> served{0};

fingerprint digest(const QByteArray& password) {
    fingerprint f{};
    unsigned int n = 0;
    EVP_Digest(password.constData(), std::size_t(password.size()), f.data(), &n, EVP_sha256(), nullptr);
    return f;
}

void wipe(kept& k) {
    OPENSSL_cleanse(&k, sizeof k);
}

// HMAC-SHA1 under one key, computed again and again (the rounds of PBKDF2).
class hmac {
  public:
    explicit hmac(const QByteArray& key) : mac_(EVP_MAC_fetch(nullptr, "HMAC", nullptr)) {
        if (mac_) ctx_ = EVP_MAC_CTX_new(mac_);
        char sha1[] = "SHA1";
        const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, sha1, 0),
                                     OSSL_PARAM_construct_end()};
        ok_ = ctx_ && EVP_MAC_init(ctx_, reinterpret_cast<const unsigned char*>(key.constData()),
                                   std::size_t(key.size()), params) == 1;
    }
    hmac(const hmac&) = delete;
    hmac& operator=(const hmac&) = delete;
    ~hmac() {
        EVP_MAC_CTX_free(ctx_);
        EVP_MAC_free(mac_);
    }
    bool ok() const { return ok_; }
    // out = HMAC(key, a || b); a null key to init keeps the key given first.
    bool run(const unsigned char* a, std::size_t an, const unsigned char* b, std::size_t bn,
             unsigned char (&out)[20]) {
        std::size_t n = 0;
        return EVP_MAC_init(ctx_, nullptr, 0, nullptr) == 1 && EVP_MAC_update(ctx_, a, an) == 1 &&
               (bn == 0 || EVP_MAC_update(ctx_, b, bn) == 1) &&
               EVP_MAC_final(ctx_, out, &n, sizeof out) == 1 && n == sizeof out;
    }

  private:
    EVP_MAC* mac_ = nullptr;
    EVP_MAC_CTX* ctx_ = nullptr;
    bool ok_ = false;
};

} // namespace

keytext::~keytext() {
    OPENSSL_cleanse(text, sizeof text);
}

bool readsalt(const QString& path, salt& out) {
    // Only from a regular file: a named pipe (or a link to one) would keep the read waiting for
    // a writer that never comes.
    const int fd = regularfile::openread(path);
    if (fd < 0) return false;
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += std::size_t(n);
    }
    ::close(fd);
    return got == out.size();
}

bool derivable(const QByteArray& password) {
    return !password.isEmpty() && !password.startsWith("x'") && !password.startsWith("X'");
}

bool derive(const QByteArray& password, const salt& s, rawkey& out, const std::atomic<bool>* stop) {
    // PBKDF2 (RFC 8018) with HMAC-SHA1, in a loop of our own so that a stop is seen within a few
    // hundred rounds: the library's call cannot be stopped once begun.
    hmac h(password);
    if (!h.ok()) return false;
    bool done = true;
    std::size_t filled = 0;
    for (std::uint32_t block = 1; filled < out.size() && done; ++block) {
        const unsigned char index[4] = {
            static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
            static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
        unsigned char u[20], t[20];
        if (!h.run(s.data(), s.size(), index, sizeof index, u)) {
            done = false;
            break;
        }
        std::copy(std::begin(u), std::end(u), std::begin(t));
        for (int r = 1; r < rounds; ++r) {
            if (r % stopevery == 0 && stop && stop->load(std::memory_order_relaxed)) {
                done = false;
                break;
            }
            if (!h.run(u, sizeof u, nullptr, 0, u)) {
                done = false;
                break;
            }
            for (std::size_t i = 0; i < sizeof t; ++i)
                t[i] ^= u[i];
        }
        const std::size_t n = std::min(sizeof t, out.size() - filled);
        if (done) std::copy(t, t + n, out.begin() + std::ptrdiff_t(filled));
        filled += n;
        OPENSSL_cleanse(u, sizeof u);
        OPENSSL_cleanse(t, sizeof t);
    }
    if (!done) OPENSSL_cleanse(out.data(), out.size());
    return done;
}

void keep(const QByteArray& password, const salt& s, const rawkey& key) {
    const fingerprint f = digest(password);
    const std::lock_guard<std::mutex> hold(lock);
    for (kept& k : keys)
        if (k.password == f && k.s == s) {
            k.key = key;
            return;
        }
    keys.push_back({f, s, key});
}

bool prepare(const QString& path, const QString& password, const std::atomic<bool>* stop) {
    QByteArray p = password.toUtf8();
    bool ok = false;
    salt s{};
    keytext already;
    // A read of the salt that was held up (a file on a hung mount) finds the run stopped meanwhile.
    if (derivable(p) && readsalt(path, s) && !(stop && stop->load())) {
        ok = lookup(p, s, already);
        rawkey key{};
        if (!ok && derive(p, s, key, stop)) {
            keep(p, s, key);
            ok = true;
        }
        OPENSSL_cleanse(key.data(), key.size());
    }
    OPENSSL_cleanse(p.data(), std::size_t(p.size()));
    return ok;
}

bool lookup(const QByteArray& password, const salt& s, keytext& out) {
    if (!derivable(password)) return false;
    const fingerprint f = digest(password);
    const std::lock_guard<std::mutex> hold(lock);
    for (const kept& k : keys) {
        if (!(k.s == s) || CRYPTO_memcmp(k.password.data(), f.data(), f.size()) != 0) continue;
        static constexpr char hex[] = "0123456789abcdef";
        out.text[0] = 'x';
        out.text[1] = '\'';
        for (std::size_t i = 0; i < k.key.size(); ++i) {
            out.text[2 + 2 * i] = hex[k.key[i] >> 4];
            out.text[3 + 2 * i] = hex[k.key[i] & 15];
        }
        out.text[66] = '\'';
        out.text[67] = 0;
        return true;
    }
    return false;
}

void forget() {
    const std::lock_guard<std::mutex> hold(lock);
    for (kept& k : keys)
        wipe(k);
    keys.clear();
    keys.shrink_to_fit();
}

void noteopen() {
    ++served;
}

std::uint64_t opens() {
    return served.load();
}

} // namespace gildfern::db::filekeys
