#include "platform/dbwait.h"

#include "platform/dbopen.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace gildfern::db {

namespace {

std::atomic<int> busyms{5000};

// The thread that ran the program's static setup: its main thread, the one Qt's event loop runs on
// once the application object exists.
const std::thread::id mainthread = std::this_thread::get_id();

// The opens reading in the background (db::background), each with the file it reads: the lock wait
// of a write on another thread and the end of the run look them up.
std::mutex backgroundlock;
std::vector<openstate*> backgroundreads;

// What the file of `alias` on h is; nothing for a file the engine keeps in memory.
std::optional<fileid> fileof(sqlite3* h, const char* alias) {
    const char* name = sqlite3_db_filename(h, alias);
    struct stat st;
    if (!name || !*name || ::stat(name, &st) != 0) return std::nullopt;
    return fileid{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

// Whether a statement ends a transaction: the engine counts it as reading, and takes the
// connection out of its transaction before the commit waits for a lock.
bool endstransaction(sqlite3_stmt* st) {
    const char* sql = sqlite3_sql(st);
    if (!sql) return false;
    while (*sql == ' ' || *sql == '\t' || *sql == '\n' || *sql == '\r')
        ++sql;
    for (const char* word : {"COMMIT", "END", "RELEASE"})
        if (sqlite3_strnicmp(sql, word, int(std::strlen(word))) == 0) return true;
    return false;
}

// The connection writes: it holds a write transaction open, or one of its statements writes, or it
// commits one (a read-only transaction's commit never waits for a lock). Only a write waits for the
// lock a read holds.
bool writing(sqlite3* h) {
    if (!sqlite3_get_autocommit(h)) return true;
    for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st))
        if (sqlite3_stmt_busy(st) && (!sqlite3_stmt_readonly(st) || endstransaction(st))) return true;
    return false;
}

// A write of this process that waits for a lock interrupts the reads in the background of the files
// it writes, which give way to it; a read in the background of any other file goes on, and so does
// every one when the waiting connection only reads (a read waits for a writer, never for a reader).
// Its own files are looked at on its own thread, which alone attaches and detaches them.
void giveway(openstate& s) {
    if (!writing(s.h)) return;
    const std::lock_guard<std::mutex> hold(backgroundlock);
    if (backgroundreads.empty()) return;
    std::vector<fileid> files;
    if (const auto f = fileof(s.h, "main")) files.push_back(*f);
    for (const connection::watched& a : s.attached)
        if (const auto f = fileof(s.h, a.alias.toUtf8().constData())) files.push_back(*f);
    for (const openstate* r : backgroundreads)
        if (r != &s && std::find(files.begin(), files.end(), r->readsfile) != files.end())
            sqlite3_interrupt(r->h);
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

// How long a wait of ms may last on the calling thread: the window must keep painting.
int waitable(int ms) {
    return oninterfacethread() ? std::min(ms, interfacewaitms) : ms;
}

// Sleeps the count-th step of a wait of up to timeout; false: the wait is over.
bool sleepstep(int count, int timeout) {
    const int delay = waitstep(count, waitable(timeout));
    if (delay <= 0) return false;
    sqlite3_sleep(delay);
    return true;
}

// A lock held by another process or connection for a moment (its commit) is waited for, up to
// the wait the connection was opened with (less on the interface thread), by the open `arg`. A read
// in the background of the file it writes gives way at once, and so does one that began during the
// wait (a pass's next part, a fill started again): else the write's commit could wait for reads
// that take turns until its wait is over.
int waitforlock(void* arg, int count) {
    openstate& s = *static_cast<openstate*>(arg);
    giveway(s);
    return sleepstep(count, s.wait) ? 1 : 0;
}

// A wait a guard pushed, in the same steps as the engine's own busy timeout. A write that waits
// this way has the reads in the background of its files give way, as with the open's own wait.
int waitplain(void* arg, int count) {
    const pushedwait& p = *static_cast<const pushedwait*>(arg);
    if (p.on) giveway(*p.on);
    return sleepstep(count, p.rule.ms) ? 1 : 0;
}

int stoppedread(void* arg) {
    return static_cast<const pushedwait*>(arg)->rule.stop->load() ? 1 : 0;
}

int waitunlessstopped(void* arg, int count) {
    pushedwait& p = *static_cast<pushedwait*>(arg);
    if (count == 0) p.waited = 0;
    if (p.rule.stop->load() || p.waited >= p.rule.ms) return 0;
    const int delay = std::min(p.rule.ms - p.waited, 5); // the stop is looked at every 5 ms
    sqlite3_sleep(delay);
    p.waited += delay;
    return 1;
}

// The lock wait in force: the last pushed, or the open's own.
void setbusy(openstate& s) {
    if (s.waits.empty()) {
        sqlite3_busy_handler(s.h, waitforlock, &s);
        return;
    }
    pushedwait& top = *s.waits.back();
    switch (top.rule.how) {
    case lockwait::kind::none:
        sqlite3_busy_handler(s.h, nullptr, nullptr);
        break;
    case lockwait::kind::plain:
        sqlite3_busy_handler(s.h, waitplain, &top);
        break;
    case lockwait::kind::stoppable:
        sqlite3_busy_handler(s.h, waitunlessstopped, &top);
        break;
    }
}

// The stop in force on the statements: the last stoppable wait pushed. The engine looks at it every
// thousand steps of a statement's program: a stop set at any moment, before the read began too,
// ends it at once. A wait that stops nothing leaves the statements' stop as it is.
void setprogress(openstate& s) {
    for (auto w = s.waits.rbegin(); w != s.waits.rend(); ++w)
        if ((*w)->rule.how == lockwait::kind::stoppable) {
            sqlite3_progress_handler(s.h, 1000, stoppedread, w->get());
            return;
        }
    sqlite3_progress_handler(s.h, 0, nullptr, nullptr);
}

connection& opened(connection& c) {
    c.mustbeopen();
    return c;
}

} // namespace

void waitasopened(openstate& s) {
    setbusy(s);
}

void leavebackground(openstate& s) {
    const std::lock_guard<std::mutex> hold(backgroundlock);
    std::erase(backgroundreads, &s);
}

waitguard::waitguard(connection& c, lockwait w) : waitguard(c.state_, w) {}

waitguard::waitguard(const std::shared_ptr<openstate>& s, lockwait w) : state_(s) {
    if (!s || !s->h) return;
    pushed_ = s->waits.emplace_back(std::make_unique<pushedwait>(pushedwait{w, 0, s.get()})).get();
    setbusy(*s);
    if (w.how == lockwait::kind::stoppable) setprogress(*s);
}

waitguard::~waitguard() {
    const std::shared_ptr<openstate> s = state_.lock();
    if (!s || !pushed_) return;
    const auto at =
        std::find_if(s->waits.begin(), s->waits.end(), [&](const auto& w) { return w.get() == pushed_; });
    if (at == s->waits.end()) return;
    const bool stopped = (*at)->rule.how == lockwait::kind::stoppable;
    s->waits.erase(at);
    setbusy(*s);
    if (stopped) setprogress(*s);
}

// A read in the background waits for a writer as any read does, but interrupts no other read.
background::background(connection& c, const std::atomic<bool>* stop)
    : state_(c.state_),
      wait_(c, stop ? lockwait::stoppable(stop, busyms.load()) : lockwait::plain(busyms.load())) {
    const std::shared_ptr<openstate> s = state_.lock();
    if (!s) return;
    const fileid file = fileof(s->h, "main").value_or(fileid{});
    const std::lock_guard<std::mutex> hold(backgroundlock);
    s->readsfile = file;
    backgroundreads.push_back(s.get());
}

background::~background() {
    const std::shared_ptr<openstate> s = state_.lock();
    if (!s) return;
    const std::lock_guard<std::mutex> hold(backgroundlock);
    const auto at = std::find(backgroundreads.begin(), backgroundreads.end(), s.get());
    if (at != backgroundreads.end()) backgroundreads.erase(at);
}

void interruptbackground() {
    const std::lock_guard<std::mutex> hold(backgroundlock);
    for (const openstate* r : backgroundreads)
        sqlite3_interrupt(r->h);
}

nowait::nowait(connection& c) : wait_(opened(c), lockwait::none()) {}

bool oninterfacethread() {
    // Only the main thread looks at the application object: another thread's look could meet it
    // being made or ended.
    return std::this_thread::get_id() == mainthread && QCoreApplication::instance() != nullptr;
}

void setbusytimeout(int ms) {
    busyms = ms;
}
int busytimeout() {
    return busyms.load();
}

} // namespace gildfern::db
