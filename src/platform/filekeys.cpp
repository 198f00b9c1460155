// SHA-1's block function (openssl/sha.h), which the library's general interface does not offer:
// deprecated there for general use, it is what PBKDF2's rounds need. Set before any of the
// library's headers decides what it deprecates.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "platform/filekeys.h"

#include "platform/regularfile.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace gildfern::db::filekeys {

namespace {

// The file format's key derivation (its defaults, which the program does not change).
constexpr int rounds = 64000;
constexpr int stopevery = 256; // rounds between looks at the stop flag: a tenth of a millisecond

// The password is known to the cache by its digest only, not by a copy of it.
using fingerprint = std::array<unsigned char, 32>;

// A secret held by a function while it runs: wiped however the function ends, so that no copy
// stays behind on the stack of the thread that ran it.
template <class T> struct onstack {
    T v{};
    onstack() = default;
    onstack(const onstack&) = delete;
    onstack& operator=(const onstack&) = delete;
    ~onstack() { sodium_memzero(&v, sizeof v); }
};

struct kept {
    fingerprint password;
    salt s;
    rawkey key;
};

// Pages of their own for the kept keys: locked, so that they are never swapped out, and left out
// of core dumps; wiped before they are given back. Memory that cannot be locked is not used.
class lockedpages {
  public:
    explicit lockedpages(std::size_t count) {
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        bytes_ = (count * sizeof(kept) + page - 1) / page * page;
        void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        if (madvise(p, bytes_, MADV_DONTDUMP) != 0 || mlock(p, bytes_) != 0) {
            munmap(p, bytes_);
            return;
        }
        base_ = static_cast<kept*>(p);
    }
    lockedpages(const lockedpages&) = delete;
    lockedpages& operator=(const lockedpages&) = delete;
    ~lockedpages() {
        if (!base_) return;
        sodium_memzero(base_, bytes_);
        munlock(base_, bytes_);
        munmap(base_, bytes_);
    }
    bool ok() const { return base_ != nullptr; }
    kept* entries() const { return base_; }
    std::size_t capacity() const { return bytes_ / sizeof(kept); }

  private:
    kept* base_ = nullptr;
    std::size_t bytes_ = 0;
};

std::mutex lock;
std::unique_ptr<lockedpages> store; // the kept keys, the first `count` slots of it
std::size_t count = 0;
std::atomic<std::uint64_t> served{0};
std::atomic<std::uint64_t> derived{0};

void digest(const QByteArray& password, fingerprint& f) {
    unsigned int n = 0;
    EVP_Digest(password.constData(), std::size_t(password.size()), f.data(), &n, EVP_sha256(), nullptr);
}

// A free slot for one more key, under lock: the store grows into new locked pages and the old
// ones are wiped. nullptr when no locked memory can be had.
kept* freeslot() {
    if (store && count < store->capacity()) return store->entries() + count;
    auto bigger = std::make_unique<lockedpages>(store ? store->capacity() * 2 : 1);
    if (!bigger->ok()) return nullptr;
    if (count > 0) std::memcpy(static_cast<void*>(bigger->entries()), store->entries(), count * sizeof(kept));
    store = std::move(bigger);
    return store->entries() + count;
}

// HMAC-SHA1 under one key, the rounds of PBKDF2. Each round hashes one 20-byte value, which
// with the key's pad before it fits one block of SHA-1 with its padding: the pads' states are
// hashed once, and a round is two runs of the block function on copies of them. Through the
// library's general interface a round costs some ten times that (its set-up and look-ups), which
// made a derivation take most of a switch to a book whose key was not kept.
class hmac {
  public:
    explicit hmac(const QByteArray& key) {
        onstack<unsigned char[SHA_CBLOCK]> k, pad;
        if (key.size() > SHA_CBLOCK)
            SHA1(reinterpret_cast<const unsigned char*>(key.constData()), std::size_t(key.size()), k.v);
        else
            std::memcpy(k.v, key.constData(), std::size_t(key.size()));
        for (int i = 0; i < SHA_CBLOCK; ++i)
            pad.v[i] = k.v[i] ^ 0x36;
        ok_ = SHA1_Init(&inner_) == 1 && SHA1_Update(&inner_, pad.v, SHA_CBLOCK) == 1;
        for (int i = 0; i < SHA_CBLOCK; ++i)
            pad.v[i] = k.v[i] ^ 0x5c;
        ok_ = ok_ && SHA1_Init(&outer_) == 1 && SHA1_Update(&outer_, pad.v, SHA_CBLOCK) == 1;
        constexpr unsigned bits = (SHA_CBLOCK + 20) * 8;
        block_[20] = 0x80;
        block_[SHA_CBLOCK - 2] = static_cast<unsigned char>(bits >> 8);
        block_[SHA_CBLOCK - 1] = static_cast<unsigned char>(bits);
    }
    hmac(const hmac&) = delete;
    hmac& operator=(const hmac&) = delete;
    ~hmac() {
        OPENSSL_cleanse(&inner_, sizeof inner_);
        OPENSSL_cleanse(&outer_, sizeof outer_);
        OPENSSL_cleanse(&work_, sizeof work_);
        OPENSSL_cleanse(block_, sizeof block_);
    }
    bool ok() const { return ok_; }
    // out = HMAC(key, a || b), any lengths.
    bool run(const unsigned char* a, std::size_t an, const unsigned char* b, std::size_t bn,
             unsigned char (&out)[20]) {
        onstack<SHA_CTX> c;
        onstack<unsigned char[20]> d;
        c.v = inner_;
        if (SHA1_Update(&c.v, a, an) != 1 || (bn > 0 && SHA1_Update(&c.v, b, bn) != 1) ||
            SHA1_Final(d.v, &c.v) != 1)
            return false;
        c.v = outer_;
        return SHA1_Update(&c.v, d.v, sizeof d.v) == 1 && SHA1_Final(out, &c.v) == 1;
    }
    // u = HMAC(key, u): one round, the value a block of its own with the padding of a message of
    // one block (the pad) and 20 bytes.
    void round(unsigned char (&u)[20]) {
        std::memcpy(block_, u, 20);
        work_ = inner_;
        SHA1_Transform(&work_, block_);
        state(work_, block_);
        work_ = outer_;
        SHA1_Transform(&work_, block_);
        state(work_, u);
    }

  private:
    // The digest a state stands for once its message ended at a block's end.
    static void state(const SHA_CTX& c, unsigned char* out) {
        for (const SHA_LONG h : {c.h0, c.h1, c.h2, c.h3, c.h4}) {
            *out++ = static_cast<unsigned char>(h >> 24);
            *out++ = static_cast<unsigned char>(h >> 16);
            *out++ = static_cast<unsigned char>(h >> 8);
            *out++ = static_cast<unsigned char>(h);
        }
    }
    SHA_CTX inner_{}, outer_{};
    // A round's state and block, wiped with the pads' states: the block past the value holds the
    // padding, written once.
    SHA_CTX work_{};
    unsigned char block_[SHA_CBLOCK]{};
    bool ok_ = false;
};

} // namespace

keytext::~keytext() {
    sodium_memzero(text, sizeof text);
}

bool readsalt(const QString& path, salt& out) {
    // Only from a regular file: a named pipe (or a link to one) would keep the read waiting for
    // a writer that never comes.
    if (regularfile::at(path) != regularfile::kind::regular) return false;
    // Through the engine's own handle of the file, never a descriptor of our own: the locks the
    // engine holds on a file belong to the whole process, and closing any other descriptor of the
    // same file would drop them all, so that another program could write the book while a read of
    // this program is still in it (or write it with us). The engine keeps its descriptor open
    // after the close for as long as another connection of the process holds a lock on the file.
    sqlite3* h = nullptr;
    const QByteArray p = QFile::encodeName(path);
    bool ok = false;
    if (sqlite3_open_v2(p.constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK) {
        sqlite3_file* f = nullptr;
        ok = sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f &&
             f->pMethods && f->pMethods->xRead(f, out.data(), int(out.size()), 0) == SQLITE_OK;
    }
    sqlite3_close(h);
    return ok;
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
    onstack<unsigned char[20]> u, t;
    for (std::uint32_t block = 1; filled < out.size() && done; ++block) {
        const unsigned char index[4] = {
            static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
            static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
        if (!h.run(s.data(), s.size(), index, sizeof index, u.v)) {
            done = false;
            break;
        }
        std::copy(std::begin(u.v), std::end(u.v), std::begin(t.v));
        for (int r = 1; r < rounds; ++r) {
            if (r % stopevery == 0 && stop && stop->load(std::memory_order_relaxed)) {
                done = false;
                break;
            }
            h.round(u.v);
            for (std::size_t i = 0; i < sizeof t.v; ++i)
                t.v[i] ^= u.v[i];
        }
        const std::size_t n = std::min(sizeof t.v, out.size() - filled);
        if (done) std::copy(t.v, t.v + n, out.begin() + std::ptrdiff_t(filled));
        filled += n;
    }
    if (!done) sodium_memzero(out.data(), out.size());
    return done;
}

bool keep(const QByteArray& password, const salt& s, const rawkey& key) {
    onstack<fingerprint> f;
    digest(password, f.v);
    const std::lock_guard<std::mutex> hold(lock);
    for (std::size_t i = 0; store && i < count; ++i) {
        kept& k = store->entries()[i];
        if (k.password == f.v && k.s == s) {
            k.key = key;
            return true;
        }
    }
    // Written in place: a kept entry built aside would leave a copy of the key where it was built.
    kept* slot = freeslot();
    if (!slot) return false;
    slot->password = f.v;
    slot->s = s;
    slot->key = key;
    ++count;
    return true;
}

bool prepare(const QString& path, const QString& password, const std::atomic<bool>* stop) {
    QByteArray p = password.toUtf8();
    bool ok = false;
    salt s{};
    keytext already;
    // A read of the salt that was held up (a file on a hung mount) finds the run stopped meanwhile.
    if (derivable(p) && readsalt(path, s) && !(stop && stop->load())) {
        if (!claim(p, s)) {
            ok = lookup(p, s, already); // kept, or being derived by another thread that keeps it
        } else {
            onstack<rawkey> key;
            if (derive(p, s, key.v, stop)) {
                ok = keep(p, s, key.v);
                if (ok) ++derived;
            }
            settle(p, s); // after keep: a claim that finds it settled finds the key kept
        }
    }
    sodium_memzero(p.data(), std::size_t(p.size()));
    return ok;
}

bool lookup(const QByteArray& password, const salt& s, keytext& out) {
    if (!derivable(password)) return false;
    onstack<fingerprint> f;
    digest(password, f.v);
    const std::lock_guard<std::mutex> hold(lock);
    for (std::size_t i = 0; store && i < count; ++i) {
        const kept& k = store->entries()[i];
        if (!(k.s == s) || CRYPTO_memcmp(k.password.data(), f.v.data(), f.v.size()) != 0) continue;
        astext(k.key, out);
        return true;
    }
    return false;
}

void astext(const rawkey& key, keytext& out) {
    static constexpr char hex[] = "0123456789abcdef";
    out.text[0] = 'x';
    out.text[1] = '\'';
    for (std::size_t j = 0; j < key.size(); ++j) {
        out.text[2 + 2 * j] = hex[key[j] >> 4];
        out.text[3 + 2 * j] = hex[key[j] & 15];
    }
    out.text[66] = '\'';
    out.text[67] = 0;
}

void forget() {
    const std::lock_guard<std::mutex> hold(lock);
    store.reset(); // wipes the pages before it gives them back
    count = 0;
}

const void* keptmemory() {
    const std::lock_guard<std::mutex> hold(lock);
    return store && count > 0 ? static_cast<const void*>(store->entries()) : nullptr;
}

namespace {

// The derivations under way, each known by its password's digest and its salt. Taken before
// `lock` where both are held, never after it.
struct inflight {
    fingerprint password;
    salt s;
};
std::mutex flightlock;
std::condition_variable settled;
std::vector<inflight> flights;

bool flying(const fingerprint& f, const salt& s) {
    return std::any_of(flights.begin(), flights.end(),
                       [&](const inflight& i) { return i.s == s && i.password == f; });
}

} // namespace

bool claim(const QByteArray& password, const salt& s) {
    if (!derivable(password)) return false;
    onstack<fingerprint> f;
    digest(password, f.v);
    const std::lock_guard<std::mutex> hold(flightlock);
    if (flying(f.v, s)) return false;
    // Under flightlock: a derivation settles only after it kept its key, so one settled meanwhile
    // is found kept here.
    keytext have;
    if (lookup(password, s, have)) return false;
    flights.push_back({f.v, s});
    return true;
}

void settle(const QByteArray& password, const salt& s) {
    onstack<fingerprint> f;
    digest(password, f.v);
    {
        const std::lock_guard<std::mutex> hold(flightlock);
        // The digest is the password's equivalent: wiped where it stood, not only let go.
        for (std::size_t i = 0; i < flights.size();) {
            if (flights[i].s == s && flights[i].password == f.v) {
                std::swap(flights[i], flights.back());
                sodium_memzero(&flights.back(), sizeof(inflight));
                flights.pop_back();
            } else {
                ++i;
            }
        }
    }
    settled.notify_all();
}

bool deriving(const QByteArray& password, const salt& s) {
    onstack<fingerprint> f;
    digest(password, f.v);
    const std::lock_guard<std::mutex> hold(flightlock);
    return flying(f.v, s);
}

bool await(const QByteArray& password, const salt& s, const std::atomic<bool>* stop) {
    if (!derivable(password)) return true;
    onstack<fingerprint> f;
    digest(password, f.v);
    std::unique_lock<std::mutex> hold(flightlock);
    // A derivation ends within a few hundred milliseconds on a busy machine, or within a
    // millisecond of its stop: it always settles. The waiter's own stop is looked at as often.
    const auto over = [&] { return !flying(f.v, s) || (stop && stop->load()); };
    if (!stop) {
        settled.wait(hold, over);
        return true;
    }
    while (!settled.wait_for(hold, std::chrono::milliseconds(1), over)) {
    }
    return !flying(f.v, s);
}

bool await(const QString& path, const QString& password, const std::atomic<bool>* stop) {
    QByteArray p = password.toUtf8();
    salt s{};
    const bool settledhere = !derivable(p) || !readsalt(path, s) || await(p, s, stop);
    sodium_memzero(p.data(), std::size_t(p.size()));
    return settledhere;
}

void noteopen() {
    ++served;
}

std::uint64_t opens() {
    return served.load();
}

std::uint64_t derivations() {
    return derived.load();
}

} // namespace gildfern::db::filekeys
