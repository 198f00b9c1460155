#include "platform/db.h"

#include "platform/dbopen.h"
#include "platform/dbwait.h"
#include "platform/filekeys.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <openssl/crypto.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <vector>

namespace gildfern::db {

namespace {

// The write transactions committed on every connection, and who is told of each (commits(),
// setcommitnotice): the whole process's, not any one connection's.
std::atomic<std::uint64_t> committed{0};
std::function<void()> commitnotice;

int oncommit(void*) {
    ++committed;
    if (commitnotice) commitnotice();
    return 0; // the commit goes on
}

// What the path names now: false when nothing.
bool identity(const QString& path, std::uint64_t& device, std::uint64_t& inode) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    device = std::uint64_t(st.st_dev);
    inode = std::uint64_t(st.st_ino);
    return true;
}

// The files open on the connections of the process that were given the user's words for them,
// so that a file attached to another connection is told in the same words.
std::mutex openlock;
std::vector<const connection::watched*> openfiles;

// Counts the opens of every connection (connection::openid).
std::atomic<std::uint64_t> opens{0};

connection::watched watch(const QString& path, const QString& alias, std::shared_ptr<const filewords> words) {
    connection::watched w;
    w.alias = alias;
    w.path = path;
    w.words = std::move(words);
    identity(path, w.device, w.inode);
    return w;
}

// Throws when the path leads to no regular file: a named pipe or a device is refused, never
// opened (the engine's open of a named pipe would wait for a writer for ever), in words that name it.
void notafile(const QString& path, const filewords& words) {
    const regularfile::kind k = regularfile::at(path);
    if (k == regularfile::kind::regular) return;
    if (k == regularfile::kind::missing)
        throw classify(SQLITE_CANTOPEN, "no such file: " + path.toStdString(), {}, words);
    throw error(SQLITE_CANTOPEN,
                (path + QStringLiteral(" is ") + regularfile::words(k) + QStringLiteral(", not a data file."))
                    .toStdString());
}

// Opens the file at p. salt: the file's first bytes, read through the engine's own handle of the
// file it opened (the path may name another file by now). A file that must hold a database (not
// create) and is too short to begin with a salt is refused as none: keyed, an empty file would
// become a new empty database where a data file was expected. The handle, s.h, closes with s.
int openfile(const QByteArray& p, int flags, bool create, openstate& s, filekeys::salt& salt) {
    if (s.h) sqlite3_close(s.h);
    s.h = nullptr;
    const int rc = sqlite3_open_v2(p.constData(), &s.h, flags, nullptr);
    if (rc != SQLITE_OK) return rc;
    // A lock held by another process for a moment (its commit) is waited for, not reported.
    waitasopened(s);
    if (create) return SQLITE_OK;
    sqlite3_file* f = nullptr;
    const bool read = sqlite3_file_control(s.h, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f &&
                      f->pMethods && f->pMethods->xRead(f, salt.data(), int(salt.size()), 0) == SQLITE_OK;
    if (read) return SQLITE_OK;
    sqlite3_close(s.h);
    s.h = nullptr;
    return SQLITE_NOTADB;
}

// Keys the connection, then reads its schema and sets its pragmas: a wrong key or a damaged file
// shows on that first read. By an open that can be stopped, a lock is waited for no longer than its
// stop, and the first read ends when it is stopped.
int keyandread(const std::shared_ptr<openstate>& s, const char* key, int keylen, const QString& path,
               const std::atomic<bool>* stop) {
    std::optional<waitguard> stopping;
    if (stop) stopping.emplace(s, lockwait::stoppable(stop, s->wait));
    sqlite3* h = s->h;
    int rc = sqlite3_key(h, key, keylen);
    // Recursive triggers make a REPLACE fire the delete triggers of the rows it removes. The book's
    // own triggers do not rely on it (schema/replaced.sql): other programs write with them off.
    if (rc == SQLITE_OK) {
        const QByteArray first = "SELECT count(*) FROM sqlite_master; PRAGMA cache_size=-" +
                                 QByteArray::number(qint64(cachekib(QFileInfo(path).size()))) +
                                 "; PRAGMA journal_mode=DELETE; PRAGMA recursive_triggers=ON;";
        rc = sqlite3_exec(h, first.constData(), nullptr, nullptr, nullptr);
    }
    return rc;
}

} // namespace

openstate::~openstate() {
    leavebackground(*this);
    if (!h) return;
    // A statement not yet finalized keeps the handle until it is; nothing of it may call back here.
    sqlite3_busy_handler(h, nullptr, nullptr);
    sqlite3_progress_handler(h, 0, nullptr, nullptr);
    sqlite3_close_v2(h);
}

std::int64_t cachekib(std::int64_t filebytes) {
    return std::max<std::int64_t>(32768, filebytes / 1024 + filebytes / 4096);
}

connection::~connection() {
    close();
}

void connection::open(const QString& path, const QString& key, bool create, const std::atomic<bool>* stop) {
    close();
    if (!create) notafile(path, *words_);
    const int flags =
        SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | (onethread_ ? SQLITE_OPEN_NOMUTEX : 0);
    const QByteArray p = path.toUtf8();
    QByteArray k = key.toUtf8();
    struct wipe {
        QByteArray& k;
        ~wipe() { OPENSSL_cleanse(k.data(), std::size_t(k.size())); }
    } wiped{k};
    // A key derived ahead for the file's salt (filekeys) is given as the raw key, which spares the
    // derivation. The salt is read from the file the engine opened, so the key is that file's;
    // should it still not fit (a key kept wrong), the file is opened with the password as any other.
    filekeys::salt salt{};
    filekeys::keytext raw;
    // Closed with the handle it holds should the open fail.
    const auto s = std::make_shared<openstate>();
    s->wait = busytimeout();
    int rc = openfile(p, flags, create, *s, salt);
    bool withpassword = rc == SQLITE_OK;
    bool kept = false;
    // A key this open derives itself, when none is kept or being derived: kept once it opened the
    // file (never one that opened nothing), so that no later open of the run derives it again, a
    // read beside the window neither; its claim settled however the open ends.
    struct ownkey {
        const QByteArray& password;
        const filekeys::salt& salt;
        bool claimed = false;
        filekeys::rawkey key{};
        void settle() {
            if (claimed) filekeys::settle(password, salt);
            claimed = false;
        }
        ~ownkey() {
            settle();
            OPENSSL_cleanse(key.data(), key.size());
        }
    } own{k, salt};
    if (rc == SQLITE_OK && !create && filekeys::derivable(k)) {
        kept = filekeys::lookup(k, salt, raw);
        if (!kept && (own.claimed = filekeys::claim(k, salt))) {
            // Our loop, several times quicker than the engine's and stopped with the open.
            if (filekeys::derive(k, salt, own.key, stop)) {
                filekeys::astext(own.key, raw);
                kept = true;
            } else if (stop && stop->load()) {
                throw error(SQLITE_INTERRUPT, "The file was not opened: its open was stopped.");
            }
        } else if (!kept) {
            // A key being derived for this salt (by the key deriver or another thread's open) is
            // awaited and taken here, never derived a second time by this open; the open's stop
            // ends the wait as it ends the open's wait for a lock.
            if (!filekeys::await(k, salt, stop))
                throw error(SQLITE_INTERRUPT, "The file was not opened: its open was stopped.");
            kept = filekeys::lookup(k, salt, raw);
        }
    }
    if (kept) {
        rc = keyandread(s, raw.text, filekeys::keytext::size, path, stop);
        if (rc == SQLITE_OK && own.claimed)
            filekeys::keep(k, salt, own.key); // after it, the settle: a claim then finds it kept
        else if (rc == SQLITE_OK)
            filekeys::noteopen();
        own.settle();
        withpassword = (rc & 0xff) == SQLITE_NOTADB;
        if (withpassword) {
            rc = openfile(p, flags, create, *s, salt);
            withpassword = rc == SQLITE_OK;
        }
    }
    if (withpassword) rc = keyandread(s, k.constData(), int(k.size()), path, stop);
    if (rc != SQLITE_OK) {
        const std::string m = describe(s->h, rc);
        const int code = extended(s->h, rc);
        throw classify(code, m + ": " + path.toStdString(), {}, *words_);
    }
    sqlite3_extended_result_codes(s->h, 0);
    sqlite3_commit_hook(s->h, oncommit, nullptr);
    addfunctions(s->h);
    state_ = s;
    db_ = s->h;
    path_ = path;
    file_ = watch(path, QString(), words_);
    if (named_) {
        const std::lock_guard<std::mutex> hold(openlock);
        openfiles.push_back(&file_);
    }
    openid_ = ++opens;
    // A file opened while the connection holds its writes (the one it held replaced) holds them too.
    if (holding_) applyhold();
}

void connection::swap(connection& other) {
    if (this == &other) return;
    const std::lock_guard<std::mutex> hold(openlock);
    // The files open under the user's words are known by the member that holds them.
    openfiles.erase(std::remove_if(openfiles.begin(), openfiles.end(),
                                   [&](const watched* w) { return w == &file_ || w == &other.file_; }),
                    openfiles.end());
    std::swap(state_, other.state_);
    std::swap(db_, other.db_);
    std::swap(path_, other.path_);
    std::swap(file_, other.file_);
    for (connection* c : {this, &other}) {
        if (c->db_ && c->named_) openfiles.push_back(&c->file_);
        c->openid_ = ++opens;
    }
    for (connection* c : {this, &other})
        if (c->db_) c->applyhold(); // the hold is the connection's, not the file's
}

void connection::releasememory() {
    if (db_) sqlite3_db_release_memory(db_);
}

void connection::close() {
    if (!db_) return;
    {
        const std::lock_guard<std::mutex> hold(openlock);
        openfiles.erase(std::remove(openfiles.begin(), openfiles.end(), &file_), openfiles.end());
    }
    state_.reset(); // its handle closes, and any guard still on it does nothing
    db_ = nullptr;
    path_.clear();
    file_ = watched();
}

sqlite3* connection::handle() const {
    mustbeopen();
    return db_;
}

void connection::mustbeopen(const QString& sql) const {
    if (!db_)
        throw notopen(words_->closed, sql.isEmpty() ? std::string("(no statement)") : sql.toStdString());
}

void connection::script(const QString& sql) {
    mustbeopen(sql.left(60));
    char* err = nullptr;
    QByteArray u = sql.toUtf8();
    int rc = sqlite3_exec(db_, u.constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const std::string m = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw failure(extended(db_, rc), m, sql.left(60).toStdString());
    }
}

std::int64_t connection::lastid() const {
    return sqlite3_last_insert_rowid(handle());
}
int connection::changes() const {
    return sqlite3_changes(handle());
}
bool connection::intransaction() const {
    return db_ && !sqlite3_get_autocommit(db_);
}
std::string connection::message() const {
    return db_ ? sqlite3_errmsg(db_) : std::string();
}

bool connection::stillthere() const {
    return db_ && file_.stillthere();
}

bool connection::watched::stillthere() const {
    std::uint64_t d = 0, i = 0;
    return identity(path, d, i) && d == device && i == inode;
}

std::vector<connection::watched> connection::files() const {
    std::vector<watched> out;
    if (!db_) return out;
    out.push_back(file_);
    out.insert(out.end(), state_->attached.begin(), state_->attached.end());
    return out;
}

void connection::holdwrites(bool held) {
    holding_ = held;
    if (db_) applyhold();
}

void connection::applyhold() {
    if (state_->writesheld == holding_) return;
    exec(holding_ ? QStringLiteral("PRAGMA query_only = 1") : QStringLiteral("PRAGMA query_only = 0"));
    state_->writesheld = holding_;
}

int connection::refusedwrites() const {
    return state_ ? state_->refused : 0;
}

error connection::failure(int rc, const std::string& reason, const std::string& sql) const {
    if (state_ && state_->writesheld && (rc & 0xff) == SQLITE_READONLY) ++state_->refused;
    if (db_ && !file_.stillthere()) return error(rc, faultkind::gone, reason, sql, words_->gone);
    if (state_)
        for (const watched& f : state_->attached)
            if (!f.stillthere()) return error(rc, faultkind::gone, reason, sql, f.words->gone);
    return classify(rc, reason, sql, *words_);
}

filewords wordsof(const QString& path) {
    std::uint64_t device = 0, inode = 0;
    const bool there = identity(path, device, inode);
    const std::lock_guard<std::mutex> hold(openlock);
    for (const connection::watched* o : openfiles)
        if (o->path == path || (there && o->device == device && o->inode == inode)) return *o->words;
    return {};
}

std::optional<error> connection::lockedfile(const error& e) {
    if (e.kind() != faultkind::busy || !isopen() || intransaction()) return std::nullopt;
    // A write that takes the file's write lock and gives it straight back, with no wait: the
    // lock another connection holds shows at once.
    const auto locked = [&](const QString& schema) {
        const nowait quick(*this);
        try {
            exec(QStringLiteral("BEGIN"));
            const std::int64_t v = scalar(QStringLiteral("PRAGMA %1.user_version").arg(schema));
            exec(QStringLiteral("PRAGMA %1.user_version = %2").arg(schema).arg(v));
            exec(QStringLiteral("ROLLBACK"));
            return false;
        } catch (const error& x) {
            if (intransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return x.code() == SQLITE_BUSY;
        }
    };
    const std::vector<watched>& attached = state_->attached;
    for (const watched& f : attached)
        if (locked(f.alias)) return error(e.code(), faultkind::busy, e.reason(), {}, f.words->busy);
    if (!attached.empty() && locked(QStringLiteral("main")))
        return error(e.code(), faultkind::busy, e.reason(), {}, words_->busy);
    return std::nullopt;
}

void connection::attach(const QString& path, const QString& alias, const QString& key) {
    mustbeopen();
    // The alias is an identifier: only our own fixed names are allowed.
    for (QChar ch : alias)
        if (!(ch.isLetterOrNumber() && ch.unicode() < 128) && ch != u'_')
            throw classify(SQLITE_MISUSE, "bad alias", {}, *words_);
    // A file open on another connection is told in its words; one removed or replaced under that
    // connection is not written behind its back.
    watched w = watch(path, alias, std::make_shared<const filewords>());
    {
        const std::lock_guard<std::mutex> hold(openlock);
        for (const watched* o : openfiles) {
            if (o->path != path && (w.inode == 0 || o->device != w.device || o->inode != w.inode)) continue;
            w.words = o->words;
            if (!o->stillthere())
                throw error(SQLITE_CANTOPEN, faultkind::gone, "attached file changed: " + path.toStdString(),
                            {}, o->words->gone);
        }
    }
    notafile(path, *w.words);
    exec(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(alias), path, key);
    const std::shared_ptr<const filewords> words = w.words;
    state_->attached.push_back(std::move(w));
    try {
        scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(alias));
    } catch (const error& e) {
        try {
            detach(alias);
        } catch (...) {
        }
        // The first read of the attached file: what it meets is that file's, told in its words.
        if (e.kind() == faultkind::busy) throw classify(e.code(), e.reason(), {}, *words);
        throw;
    } catch (...) {
        try {
            detach(alias);
        } catch (...) {
        }
        throw;
    }
}

void connection::detach(const QString& alias) {
    exec(QStringLiteral("DETACH DATABASE %1").arg(alias));
    std::erase_if(state_->attached, [&](const watched& f) { return f.alias == alias; });
}

attachment::attachment(connection& c, const QString& path, const QString& alias, const QString& key)
    : c_(c), alias_(alias) {
    c_.attach(path, alias, key);
}

attachment::~attachment() {
    // A destructor cannot report to its caller; the file stays attached until the connection
    // closes, which changes no data, so the reason goes to standard error.
    try {
        c_.detach(alias_);
    } catch (const error& e) {
        std::fprintf(stderr, "gildfern: could not detach %s: %s\n", alias_.toUtf8().constData(), e.what());
    }
}

transaction::transaction(connection& c) : c_(c) {
    c_.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

transaction::~transaction() {
    if (done_) return;
    try {
        c_.exec(QStringLiteral("ROLLBACK"));
    } catch (...) {
    }
}

void transaction::commit() {
    c_.exec(QStringLiteral("COMMIT"));
    done_ = true;
}

std::uint64_t commits() {
    return committed.load();
}

void setcommitnotice(std::function<void()> notice) {
    commitnotice = std::move(notice);
}

} // namespace gildfern::db
