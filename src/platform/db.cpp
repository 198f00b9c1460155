#include "platform/db.h"

#include "platform/dates.h"
#include "platform/filekeys.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <openssl/crypto.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <vector>

namespace gildfern::db {

// A read in the background that can be stopped: it waits for a lock as any read does, but no
// longer than its stop.
struct stoppable {
    const std::atomic<bool>* stop;
    int timeout;
    int waited = 0; // in the wait going on
};

namespace {

std::atomic<int> busyms{5000};

// The connections reading in the background (db::background), with the file each reads, and the
// files attached to every connection by alias (connection::attach); the lock wait of a write looks
// them up. Both under backgroundlock.
struct fileid {
    std::uint64_t device = 0, inode = 0;
    bool operator==(const fileid&) const = default;
};
struct backgroundread {
    sqlite3* h;
    fileid file;
};
std::mutex backgroundlock;
std::vector<backgroundread> backgroundreads;
std::vector<std::pair<sqlite3*, std::string>> attachedaliases;
// The lock wait of each open connection, fixed at its open (busyms then).
std::vector<std::pair<sqlite3*, int>> waits;

// What the file of `alias` on h is; nothing for a file the engine keeps in memory.
std::optional<fileid> fileof(sqlite3* h, const char* alias) {
    const char* name = sqlite3_db_filename(h, alias);
    struct stat st;
    if (!name || !*name || ::stat(name, &st) != 0) return std::nullopt;
    return fileid{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

// The connection writes: it holds a write transaction open, or one of its statements writes. Only a
// write waits for the lock a read holds.
bool writing(sqlite3* h) {
    if (!sqlite3_get_autocommit(h)) return true;
    for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st))
        if (sqlite3_stmt_busy(st) && !sqlite3_stmt_readonly(st)) return true;
    return false;
}

// A write of this process that waits for a lock interrupts the reads in the background of the files
// it writes, which give way to it; a read in the background of any other file goes on, and so does
// every one when the waiting connection only reads (a read waits for a writer, never for a reader).
void giveway(sqlite3* h) {
    if (!writing(h)) return;
    const std::lock_guard<std::mutex> hold(backgroundlock);
    if (backgroundreads.empty()) return;
    std::vector<fileid> files;
    if (const auto f = fileof(h, "main")) files.push_back(*f);
    for (const auto& [conn, alias] : attachedaliases)
        if (conn == h)
            if (const auto f = fileof(h, alias.c_str())) files.push_back(*f);
    for (const backgroundread& r : backgroundreads)
        if (r.h != h && std::find(files.begin(), files.end(), r.file) != files.end()) sqlite3_interrupt(r.h);
}

int waitof(sqlite3* h) {
    const std::lock_guard<std::mutex> hold(backgroundlock);
    for (const auto& [conn, ms] : waits)
        if (conn == h) return ms;
    return busyms.load();
}

std::atomic<std::uint64_t> committed{0};
std::function<void()> commitnotice;

int oncommit(void*) {
    ++committed;
    if (commitnotice) commitnotice();
    return 0; // the commit goes on
}

// How long the count-th wait for a lock sleeps within `timeout`, in the steps SQLite's own busy
// timeout takes; 0: the wait is over.
int waitstep(int count, int timeout) {
    static constexpr int delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static constexpr int totals[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int steps = int(sizeof(delays) / sizeof(delays[0]));
    int delay, prior;
    if (count < steps) {
        delay = delays[count];
        prior = totals[count];
    } else {
        delay = delays[steps - 1];
        prior = totals[steps - 1] + delay * (count - (steps - 1));
    }
    if (prior + delay > timeout) {
        delay = timeout - prior;
        if (delay <= 0) return 0;
    }
    return delay;
}

// A lock held by another process or connection for a moment (its commit) is waited for, up to
// the timeout the connection was opened with, by the connection `arg`. A read in the background
// of the file it writes gives way at once.
int waitforlock(void* arg, int count) {
    sqlite3* h = static_cast<sqlite3*>(arg);
    if (count == 0) giveway(h);
    const int delay = waitstep(count, waitof(h));
    if (delay <= 0) return 0;
    sqlite3_sleep(delay);
    return 1;
}

int stoppedread(void* arg) {
    return static_cast<const stoppable*>(arg)->stop->load() ? 1 : 0;
}

int waitunlessstopped(void* arg, int count) {
    stoppable* s = static_cast<stoppable*>(arg);
    if (count == 0) s->waited = 0;
    if (s->stop->load() || s->waited >= s->timeout) return 0;
    const int delay = std::min(s->timeout - s->waited, 5); // the stop is looked at every 5 ms
    sqlite3_sleep(delay);
    s->waited += delay;
    return 1;
}

std::string describe(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// The result code of the connection's last failure, extended when it extends rc: the primary
// code alone does not tell a file moved under the connection from a read-only one.
int extended(sqlite3* db, int rc) {
    if (!db) return rc;
    const int e = sqlite3_extended_errcode(db);
    return (e & 0xff) == (rc & 0xff) ? e : rc;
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
// become a new empty database where a data file was expected. h is to be closed by the caller.
int openfile(const QByteArray& p, int flags, bool create, sqlite3*& h, filekeys::salt& salt) {
    h = nullptr;
    const int rc = sqlite3_open_v2(p.constData(), &h, flags, nullptr);
    if (rc != SQLITE_OK) return rc;
    // A lock held by another process for a moment (its commit) is waited for, not reported.
    sqlite3_busy_handler(h, waitforlock, h);
    if (create) return SQLITE_OK;
    sqlite3_file* f = nullptr;
    const bool read = sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f &&
                      f->pMethods && f->pMethods->xRead(f, salt.data(), int(salt.size()), 0) == SQLITE_OK;
    if (read) return SQLITE_OK;
    sqlite3_close(h);
    h = nullptr;
    return SQLITE_NOTADB;
}

// Keys the connection, then reads its schema and sets its pragmas: a wrong key or a damaged file
// shows on that first read. By an open that can be stopped, a lock is waited for no longer than its
// stop, and the first read ends when it is stopped.
int keyandread(sqlite3* h, const char* key, int keylen, const QString& path, const std::atomic<bool>* stop) {
    stoppable stopping{stop, busyms.load()};
    if (stop) {
        sqlite3_busy_handler(h, waitunlessstopped, &stopping);
        sqlite3_progress_handler(h, 1000, stoppedread, &stopping);
    }
    struct waitasever {
        sqlite3* h;
        bool stoppable;
        ~waitasever() {
            if (!stoppable) return;
            sqlite3_progress_handler(h, 0, nullptr, nullptr);
            sqlite3_busy_handler(h, waitforlock, h);
        }
    } after{h, stop != nullptr};
    int rc = sqlite3_key(h, key, keylen);
    // Recursive triggers make a REPLACE fire the delete triggers of the rows it removes, which
    // the kept totals (schema/keptsums.sql) rely on.
    if (rc == SQLITE_OK) {
        const QByteArray first = "SELECT count(*) FROM sqlite_master; PRAGMA cache_size=-" +
                                 QByteArray::number(qint64(cachekib(QFileInfo(path).size()))) +
                                 "; PRAGMA journal_mode=DELETE; PRAGMA recursive_triggers=ON;";
        rc = sqlite3_exec(h, first.constData(), nullptr, nullptr, nullptr);
    }
    return rc;
}

// msum(x): the exact sum of money values in 128 bits, so that amounts summing past the range
// of one amount neither fail the statement (as sum() does) nor wrap. Null when no value
// counted (as sum()); an integer when the total fits, else its decimal digits as text.
// SQLite hands out aggregate memory aligned for 8 bytes only, so the 128-bit total is kept as
// bytes and copied in and out.
struct msumstate {
    unsigned char total[sizeof(moneysum::wide)];
    bool any;
};

moneysum::wide loadtotal(const msumstate& st) {
    moneysum::wide v;
    std::memcpy(&v, st.total, sizeof v);
    return v;
}

void msumstep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    auto* st = static_cast<msumstate*>(sqlite3_aggregate_context(ctx, sizeof(msumstate)));
    if (!st) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const moneysum::wide v = loadtotal(*st) + sqlite3_value_int64(argv[0]);
    std::memcpy(st->total, &v, sizeof v);
    st->any = true;
}

void msumfinal(sqlite3_context* ctx) {
    auto* st = static_cast<msumstate*>(sqlite3_aggregate_context(ctx, 0));
    if (!st || !st->any) {
        sqlite3_result_null(ctx);
        return;
    }
    const moneysum s = moneysum::fromwide(loadtotal(*st));
    if (const std::optional<money> m = s.value()) {
        sqlite3_result_int64(ctx, m->raw());
        return;
    }
    const QByteArray t = moneysum::widetext(s.raw()).toLatin1();
    sqlite3_result_text(ctx, t.constData(), t.size(), SQLITE_TRANSIENT);
}

} // namespace

// ---------------------------------------------------------------- statement

// Not "disk is full": the engine's own words are never the user's.
const char* const diskfull = "There is no space left on the disk. Free some space, then try again.";

error classify(int rc, const std::string& reason, const std::string& sql, const filewords& file) {
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return error(rc, faultkind::full, reason, sql, diskfull);
    case SQLITE_BUSY:
        return error(rc, faultkind::busy, reason, sql, file.busy);
    default:
        break;
    }
    if (rc == SQLITE_READONLY_DBMOVED) return error(rc, faultkind::gone, reason, sql, file.gone);
    return error(rc, faultkind::engine, reason, sql, file.failed);
}

notopen::notopen(const std::string& reason, const std::string& sql)
    : error(SQLITE_MISUSE, faultkind::plain, reason, sql, reason) {}

statement::statement(connection& c, const QString& sql) : conn_(&c), sql_(sql) {
    c.mustbeopen(sql);
    QByteArray u = sql.toUtf8();
    int rc = sqlite3_prepare_v2(c.handle(), u.constData(), u.size(), &st_, nullptr);
    if (rc != SQLITE_OK) {
        const std::string m = describe(c.handle(), rc);
        const int code = extended(c.handle(), rc);
        sqlite3_finalize(st_);
        st_ = nullptr;
        throw c.failure(code, m, sql.toStdString());
    }
}

statement::statement(statement&& o) noexcept
    : conn_(o.conn_), st_(o.st_), sql_(std::move(o.sql_)), names_(std::move(o.names_)) {
    o.st_ = nullptr;
}

statement::~statement() {
    sqlite3_finalize(st_);
}

void statement::fail(int rc) const {
    sqlite3* h = conn_->isopen() ? conn_->handle() : nullptr;
    throw conn_->failure(extended(h, rc), describe(h, rc), sql_.toStdString());
}

statement& statement::bindnull(int i) {
    int rc = sqlite3_bind_null(st_, i);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

statement& statement::bind(int i, std::int64_t v) {
    int rc = sqlite3_bind_int64(st_, i, v);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

statement& statement::bind(int i, const QString& v) {
    if (v.isNull()) return bindnull(i);
    QByteArray u = v.toUtf8();
    int rc = sqlite3_bind_text(st_, i, u.constData(), u.size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

statement& statement::bind(int i, const QDate& v) {
    if (!v.isValid()) return bindnull(i);
    // dates::ymd writes the same text for years 1..9999 without Qt's format parser.
    const QString t = dates::ymd(v);
    if (!t.isEmpty()) return bind(i, t);
    // A day after December 9999 is only ever a bound (the end of that month, the next day): it
    // has no "YYYY-MM-DD" text, and "10000-01-01" would sort before every year-9999 day. It is
    // bound as a text that sorts after every stored day.
    if (v.year() > 9999) return bind(i, dates::afterlastday());
    return bind(i, v.toString(QStringLiteral("yyyy-MM-dd")));
}

bool statement::next() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(st_);
    fail(rc);
}

int statement::run() {
    int rc;
    while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(st_);
        fail(rc);
    }
    return sqlite3_changes(conn_->handle());
}

void statement::reset() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

int statement::columns() const {
    return sqlite3_column_count(st_);
}

QString statement::name(int col) const {
    return QString::fromUtf8(sqlite3_column_name(st_, col));
}

void statement::buildindex() const {
    int n = columns();
    names_.reserve(n);
    for (int c = 0; c < n; ++c)
        names_.push_back(name(c));
}

int statement::index(const QString& field) const {
    if (names_.empty()) buildindex();
    // A handful of columns: a scan without allocation beats hashing a lowered copy.
    for (size_t c = 0; c < names_.size(); ++c)
        if (names_[c].compare(field, Qt::CaseInsensitive) == 0) return static_cast<int>(c);
    throw classify(SQLITE_RANGE, "no field " + field.toStdString(), sql_.toStdString(), conn_->words());
}

int statement::index(const char* field) const {
    if (names_.empty()) buildindex();
    const QLatin1String f(field);
    for (size_t c = 0; c < names_.size(); ++c)
        if (names_[c].compare(f, Qt::CaseInsensitive) == 0) return static_cast<int>(c);
    throw classify(SQLITE_RANGE, std::string("no field ") + field, sql_.toStdString(), conn_->words());
}

bool statement::isnull(int col) const {
    return sqlite3_column_type(st_, col) == SQLITE_NULL;
}

QString statement::text(int col) const {
    const unsigned char* t = sqlite3_column_text(st_, col);
    if (!t) return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st_, col));
}

std::int64_t statement::integer(int col) const {
    if (sqlite3_column_type(st_, col) == SQLITE_FLOAT)
        return static_cast<std::int64_t>(sqlite3_column_double(st_, col));
    return sqlite3_column_int64(st_, col);
}

money statement::amount(int col) const {
    return money::fromraw(integer(col));
}

std::optional<money> statement::optamount(int col) const {
    if (isnull(col)) return std::nullopt;
    return amount(col);
}

moneysum statement::total(int col) const {
    if (sqlite3_column_type(st_, col) == SQLITE_TEXT) {
        if (const auto w = moneysum::parsewide(text(col))) return moneysum::fromwide(*w);
    }
    return moneysum(amount(col));
}

std::optional<moneysum> statement::opttotal(int col) const {
    if (isnull(col)) return std::nullopt;
    return total(col);
}

QDate statement::date(int col) const {
    if (isnull(col)) return QDate();
    const QString t = text(col).left(10);
    // The stored form "YYYY-MM-DD" is read directly; Qt's format parser (slow) reads the rest.
    const QDate d = dates::fromymd(t);
    return d.isValid() ? d : QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
}

bool statement::isnull(const QString& f) const {
    return isnull(index(f));
}
QString statement::text(const QString& f) const {
    return text(index(f));
}
std::int64_t statement::integer(const QString& f) const {
    return integer(index(f));
}
money statement::amount(const QString& f) const {
    return amount(index(f));
}
std::optional<money> statement::optamount(const QString& f) const {
    return optamount(index(f));
}
moneysum statement::total(const QString& f) const {
    return total(index(f));
}
std::optional<moneysum> statement::opttotal(const QString& f) const {
    return opttotal(index(f));
}
QDate statement::date(const QString& f) const {
    return date(index(f));
}

// ---------------------------------------------------------------- connection

std::int64_t cachekib(std::int64_t filebytes) {
    return std::max<std::int64_t>(32768, filebytes / 1024 + filebytes / 4096);
}

connection::~connection() {
    close();
}

void connection::open(const QString& path, const QString& key, bool create, const std::atomic<bool>* stop) {
    close();
    if (!create) notafile(path, *words_);
    // SQLite counts every allocation under one lock of the whole process unless told not to;
    // the program reads none of those counts, and readers on several threads (a long list's
    // width pass) would queue on that lock. Said before the first open, which sets SQLite up.
    static const bool uncounted = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
    (void)uncounted;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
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
    sqlite3* h = nullptr;
    int rc = openfile(p, flags, create, h, salt);
    bool withpassword = rc == SQLITE_OK;
    bool kept = false;
    if (rc == SQLITE_OK && !create && filekeys::derivable(k)) {
        kept = filekeys::lookup(k, salt, raw);
        // A key being derived for this salt (by the key deriver or another thread's open) is
        // awaited and taken here, never derived a second time by this open; the open's stop ends
        // the wait as it ends the open's wait for a lock.
        if (!kept && !filekeys::await(k, salt, stop)) {
            sqlite3_close(h);
            throw error(SQLITE_INTERRUPT, "The file was not opened: its open was stopped.");
        }
        if (!kept) kept = filekeys::lookup(k, salt, raw);
    }
    if (kept) {
        rc = keyandread(h, raw.text, filekeys::keytext::size, path, stop);
        if (rc == SQLITE_OK) filekeys::noteopen();
        withpassword = (rc & 0xff) == SQLITE_NOTADB;
        if (withpassword) {
            sqlite3_close(h);
            rc = openfile(p, flags, create, h, salt);
            withpassword = rc == SQLITE_OK;
        }
    }
    if (withpassword) rc = keyandread(h, k.constData(), int(k.size()), path, stop);
    if (rc != SQLITE_OK) {
        const std::string m = describe(h, rc);
        const int code = extended(h, rc);
        sqlite3_close(h);
        throw classify(code, m + ": " + path.toStdString(), {}, *words_);
    }
    sqlite3_extended_result_codes(h, 0);
    sqlite3_commit_hook(h, oncommit, nullptr);
    sqlite3_create_function(h, "msum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, msumstep,
                            msumfinal);
    {
        const std::lock_guard<std::mutex> hold(backgroundlock);
        waits.emplace_back(h, busyms.load());
    }
    db_ = h;
    path_ = path;
    file_ = watch(path, QString(), words_);
    if (named_) {
        const std::lock_guard<std::mutex> hold(openlock);
        openfiles.push_back(&file_);
    }
    openid_ = ++opens;
}

void connection::swap(connection& other) {
    if (this == &other) return;
    const std::lock_guard<std::mutex> hold(openlock);
    // The files open under the user's words are known by the member that holds them.
    openfiles.erase(std::remove_if(openfiles.begin(), openfiles.end(),
                                   [&](const watched* w) { return w == &file_ || w == &other.file_; }),
                    openfiles.end());
    std::swap(db_, other.db_);
    std::swap(path_, other.path_);
    std::swap(file_, other.file_);
    std::swap(attached_, other.attached_);
    for (connection* c : {this, &other}) {
        if (c->db_ && c->named_) openfiles.push_back(&c->file_);
        c->openid_ = ++opens;
    }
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
    {
        const std::lock_guard<std::mutex> hold(backgroundlock);
        std::erase_if(waits, [this](const auto& w) { return w.first == db_; });
        std::erase_if(attachedaliases, [this](const auto& a) { return a.first == db_; });
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
    file_ = watched();
    attached_.clear();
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
    out.insert(out.end(), attached_.begin(), attached_.end());
    return out;
}

error connection::failure(int rc, const std::string& reason, const std::string& sql) const {
    if (db_ && !file_.stillthere()) return error(rc, faultkind::gone, reason, sql, words_->gone);
    for (const watched& f : attached_)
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
    for (const watched& f : attached_)
        if (locked(f.alias)) return error(e.code(), faultkind::busy, e.reason(), {}, f.words->busy);
    if (!attached_.empty() && locked(QStringLiteral("main")))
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
    attached_.push_back(std::move(w));
    {
        const std::lock_guard<std::mutex> hold(backgroundlock);
        attachedaliases.emplace_back(db_, alias.toStdString());
    }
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
    {
        const std::lock_guard<std::mutex> hold(backgroundlock);
        const std::string name = alias.toStdString();
        std::erase_if(attachedaliases, [&](const auto& a) { return a.first == db_ && a.second == name; });
    }
    attached_.erase(std::remove_if(attached_.begin(), attached_.end(),
                                   [&](const watched& f) { return f.alias == alias; }),
                    attached_.end());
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

// ---------------------------------------------------------------- transaction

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

background::background(connection& c, const std::atomic<bool>* stop) : h_(c.isopen() ? c.handle() : nullptr) {
    if (!h_) return;
    const std::optional<fileid> file = fileof(h_, "main");
    if (stop) {
        // The engine looks at the stop every thousand steps of the read's program and while it
        // waits for a lock: a stop set at any moment, before the read began too, ends it at once.
        stopping_ = std::make_unique<stoppable>(stoppable{stop, busyms.load()});
        sqlite3_progress_handler(h_, 1000, stoppedread, stopping_.get());
        sqlite3_busy_handler(h_, waitunlessstopped, stopping_.get());
    } else {
        // A background read waits for a writer as any read does, but interrupts no other read.
        sqlite3_busy_timeout(h_, busyms.load());
    }
    const std::lock_guard<std::mutex> hold(backgroundlock);
    backgroundreads.push_back({h_, file.value_or(fileid{})});
}

background::~background() {
    if (!h_) return;
    {
        const std::lock_guard<std::mutex> hold(backgroundlock);
        std::erase_if(backgroundreads, [this](const backgroundread& r) { return r.h == h_; });
    }
    sqlite3_progress_handler(h_, 0, nullptr, nullptr);
    sqlite3_busy_handler(h_, waitforlock, h_);
}

void interruptbackground() {
    const std::lock_guard<std::mutex> hold(backgroundlock);
    for (const backgroundread& r : backgroundreads)
        sqlite3_interrupt(r.h);
}

nowait::nowait(connection& c) : h_(c.handle()) {
    if (h_) sqlite3_busy_handler(h_, nullptr, nullptr);
}

nowait::~nowait() {
    if (h_) sqlite3_busy_handler(h_, waitforlock, h_);
}

std::uint64_t commits() {
    return committed.load();
}

void setcommitnotice(std::function<void()> notice) {
    commitnotice = std::move(notice);
}

void setbusytimeout(int ms) {
    busyms = ms;
}
int busytimeout() {
    return busyms.load();
}

// ---------------------------------------------------------------- LIKE patterns

QString likeliteral(const QString& text) {
    QString p;
    p.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_') p += u'\\';
        p += c;
    }
    return p;
}

} // namespace gildfern::db
