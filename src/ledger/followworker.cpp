#include "ledger/followworker.h"

#include "platform/dbwait.h"
#include "platform/filekeys.h"
#include "platform/runend.h"

#include <sqlite3.h>

namespace gildfern::ledger {

void followworker::running::run(const listing::followbasis& basis, const db::opening& how,
                                const finished& done) {
    outcome found = outcome::failed;
    std::optional<listing::followread> read;
    try {
        // The book's key is kept from the window's own open: the open derives none.
        db::filekeys::prepare(how.path, how.key, &stop);
        if (!stop) {
            db::ownconnection own(how, &stop);
            // The rows written lie spread over the whole book, each read once: a small cache.
            own.get().exec(QStringLiteral("PRAGMA cache_size=-2048"));
            // A write of this process to the book interrupts the read; the stop ends it.
            const db::background giveway(own.get(), &stop);
            read = listing::readfollow(own.get(), basis);
            found = read ? outcome::read : outcome::refill;
        }
    } catch (const db::error& e) {
        read.reset();
        found = e.code() == SQLITE_BUSY || e.code() == SQLITE_LOCKED ? outcome::locked : outcome::failed;
    } catch (...) {
        read.reset();
        found = outcome::failed;
    }
    bool call = false;
    {
        const std::lock_guard<std::mutex> hold(lock);
        call = !stop;
        calling = call;
    }
    if (call) {
        // Outside the lock; cancel() waits for it to return.
        done(found, std::move(read));
        {
            const std::lock_guard<std::mutex> hold(lock);
            calling = false;
        }
        idle.notify_all();
    }
    ended = true;
}

followworker::followworker() {
    runend::add(this, [this] { stop(); });
}

followworker::~followworker() {
    runend::remove(this);
    stop();
}

void followworker::start(listing::followbasis basis, db::opening how, finished done) {
    // Under the lock from the look at the run's end to the thread's start: an end that comes
    // meanwhile stops this read too, or finds it not started.
    const std::lock_guard<std::mutex> hold(jobslock);
    if (!jobs.empty()) cancel(*jobs.back());
    reap();
    if (!runend::starting()) return;
    running* r = jobs.emplace_back(std::make_unique<running>()).get();
    r->thread = std::thread([r, basis = std::move(basis), how = std::move(how), done = std::move(done)] {
        r->run(basis, how, done);
    });
}

void followworker::cancel(running& r) {
    std::unique_lock<std::mutex> hold(r.lock);
    r.stop = true;
    r.idle.wait(hold, [&r] { return !r.calling; });
}

void followworker::cancel() {
    const std::lock_guard<std::mutex> hold(jobslock);
    if (!jobs.empty()) cancel(*jobs.back());
}

void followworker::stop() {
    const std::lock_guard<std::mutex> hold(jobslock);
    for (const std::unique_ptr<running>& r : jobs)
        cancel(*r);
    for (const std::unique_ptr<running>& r : jobs)
        if (r->thread.joinable()) r->thread.join();
    jobs.clear();
}

void followworker::wait() {
    const std::lock_guard<std::mutex> hold(jobslock);
    if (!jobs.empty() && jobs.back()->thread.joinable()) jobs.back()->thread.join();
    reap();
}

void followworker::reap() {
    for (auto it = jobs.begin(); it != jobs.end();) {
        running& r = **it;
        if (r.ended || !r.thread.joinable()) {
            if (r.thread.joinable()) r.thread.join();
            it = jobs.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace gildfern::ledger
