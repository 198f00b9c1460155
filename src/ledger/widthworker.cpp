#include "ledger/widthworker.h"

#include "platform/db.h"
#include "platform/runend.h"

#include <sqlite3.h>

namespace gildfern::ledger {

namespace {
std::atomic<int> threads{0};
}

// A connection of the pass on its thread. Made, it is known to cancel() (unless the job was
// stopped meanwhile); destroyed, it is withdrawn from cancel() in the destructor's body, which
// runs before any member is destroyed: the connection closes after that whatever the order of
// the members, so cancel() never interrupts a closed handle.
class widthworker::reader {
  public:
    reader(job& j, const db::opening& how) : job_(j), own_(how) {
        const std::lock_guard<std::mutex> hold(job_.lock);
        if (!job_.stop) job_.running.push_back(own_.get().handle());
    }
    reader(const reader&) = delete;
    reader& operator=(const reader&) = delete;
    ~reader() {
        const std::lock_guard<std::mutex> hold(job_.lock);
        std::erase(job_.running, own_.get().handle());
    }

    // reads(connection); false when stopped before it read, or when the read failed or was
    // interrupted.
    template <class F> bool read(F&& reads) {
        {
            const std::lock_guard<std::mutex> hold(job_.lock);
            if (job_.stop) return false;
        }
        // A write waiting for this read's lock interrupts it.
        const db::background giveway(own_.get());
        return reads(own_);
    }

  private:
    job& job_;
    db::ownconnection own_;
};

void widthworker::job::run(const std::shared_ptr<listing>& work, const db::opening& how,
                           const finished& done) {
    bool ok = false;
    try {
        const int parts = work->widthparts();
        ok = parts > 1 ? split(*work, how, parts) : single(*work, how);
    } catch (...) {
        ok = false;
    }
    bool call = false;
    {
        const std::lock_guard<std::mutex> hold(lock);
        call = !stop;
        calling = call;
    }
    if (call) {
        // Outside the lock; cancel() waits for it to return, so that once cancel() has returned
        // `done` is not called.
        done(work, ok);
        {
            const std::lock_guard<std::mutex> hold(lock);
            calling = false;
        }
        idle.notify_all();
    }
    ended = true;
}

bool widthworker::job::single(listing& work, const db::opening& how) {
    reader r(*this, how);
    return r.read([&work](db::ownconnection& own) { return work.scanwidths(own); });
}

// Every part's connection is opened at once, so that their keys are derived side by side; the
// spans are read on this thread's and handed to the others, which wait for them holding no lock
// on the book. All are joined before the parts are put together.
bool widthworker::job::split(listing& work, const db::opening& how, int parts) {
    const std::size_t n = std::size_t(parts);
    std::vector<listing::widthpart> found(n);
    std::vector<char> good(n, 0); // each written by its part's thread alone
    std::vector<std::thread> helpers;
    bool published = false;
    try {
        for (std::size_t i = 1; i < n; ++i)
            helpers.emplace_back(
                [this, &work, &how, &found, &good, i] { good[i] = part(work, how, i, found[i]); });
        reader r(*this, how);
        std::vector<span> keys;
        r.read([&](db::ownconnection& own) {
            keys = work.splitkeys(own.get(), parts);
            return true;
        });
        const bool any = !keys.empty();
        const span first = any ? keys.front() : span();
        publish(std::move(keys));
        published = true;
        good[0] = any && r.read([&](db::ownconnection& own) {
            return work.scanpart(own.get(), first.first, first.second, found[0]);
        });
    } catch (...) {
        good[0] = false;
    }
    if (!published) publish({}); // the other parts wait no longer
    for (std::thread& t : helpers)
        t.join();
    std::size_t used = 0;
    {
        const std::lock_guard<std::mutex> hold(lock);
        used = spans.size();
    }
    if (used == 0) return false;
    found.resize(used); // fewer keys than parts: the parts past them read nothing
    for (std::size_t i = 0; i < used; ++i)
        if (!good[i]) return false;
    return work.mergeparts(found);
}

bool widthworker::job::part(const listing& work, const db::opening& how, std::size_t i,
                            listing::widthpart& out) {
    try {
        reader r(*this, how);
        span keys;
        {
            std::unique_lock<std::mutex> hold(lock);
            idle.wait(hold, [this] { return stop || spansknown; });
            if (stop || spans.empty()) return false;
            if (i >= spans.size()) return true;
            keys = spans[i];
        }
        return r.read(
            [&](db::ownconnection& own) { return work.scanpart(own.get(), keys.first, keys.second, out); });
    } catch (...) {
        return false;
    }
}

void widthworker::job::publish(std::vector<span> found) {
    {
        const std::lock_guard<std::mutex> hold(lock);
        spans = std::move(found);
        spansknown = true;
    }
    idle.notify_all();
}

int widthworker::unjoined() {
    return threads.load();
}

widthworker::widthworker() {
    runend::add(this, [this] { stop(); });
}

widthworker::~widthworker() {
    // Everything is torn down here, in this order, whatever order the members are declared in.
    runend::remove(this);
    stop();
}

void widthworker::start(listing work, db::opening how, finished done) {
    cancel();
    reap();
    if (!runend::starting()) return;
    job* j = jobs.emplace_back(std::make_unique<job>()).get();
    ++threads;
    j->thread = std::thread([j, shared = std::make_shared<listing>(std::move(work)), how = std::move(how),
                             done = std::move(done)] { j->run(shared, how, done); });
}

void widthworker::cancel(job& j) {
    std::unique_lock<std::mutex> hold(j.lock);
    j.stop = true;
    for (sqlite3* h : j.running)
        sqlite3_interrupt(h);
    j.idle.notify_all(); // parts waiting for their keys stop waiting
    j.idle.wait(hold, [&j] { return !j.calling; });
}

void widthworker::join(job& j) {
    if (!j.thread.joinable()) return;
    j.thread.join();
    --threads;
}

void widthworker::cancel() {
    if (!jobs.empty()) cancel(*jobs.back());
}

void widthworker::stop() {
    for (const std::unique_ptr<job>& j : jobs)
        cancel(*j);
    for (const std::unique_ptr<job>& j : jobs)
        join(*j);
    jobs.clear();
}

void widthworker::wait() {
    if (!jobs.empty()) join(*jobs.back());
    reap();
}

void widthworker::reap() {
    for (auto it = jobs.begin(); it != jobs.end();) {
        job& j = **it;
        if (j.ended || !j.thread.joinable()) {
            join(j);
            it = jobs.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace gildfern::ledger
