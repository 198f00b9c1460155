#include "ledger/widthworker.h"

#include "platform/db.h"
#include "platform/runend.h"

#include <sqlite3.h>

namespace gildfern::ledger {

namespace {
std::atomic<int> threads{0};
}

// The pass's own connection on its thread. Made, it is known to cancel() (unless the job was
// stopped meanwhile); destroyed, it is withdrawn from cancel() in the destructor's body, which
// runs before any member is destroyed: the connection closes after that whatever the order of
// the members, so cancel() never interrupts a closed handle.
class widthworker::reader {
  public:
    reader(job& j, const db::opening& how) : job_(j), own_(how) {
        const std::lock_guard<std::mutex> hold(job_.lock);
        if (!job_.stop) job_.running = own_.get().handle();
    }
    reader(const reader&) = delete;
    reader& operator=(const reader&) = delete;
    ~reader() {
        const std::lock_guard<std::mutex> hold(job_.lock);
        job_.running = nullptr;
    }

    // False when stopped before it read, or when the read failed or was interrupted.
    bool scan(listing& work) {
        {
            const std::lock_guard<std::mutex> hold(job_.lock);
            if (job_.stop) return false;
        }
        // A write waiting for this read's lock interrupts it.
        const db::background giveway(own_.get());
        return work.scanwidths(own_);
    }

  private:
    job& job_;
    db::ownconnection own_;
};

void widthworker::job::run(const std::shared_ptr<listing>& work, const db::opening& how,
                           const finished& done) {
    bool ok = false;
    try {
        reader r(*this, how);
        ok = r.scan(*work);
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
    if (j.running) sqlite3_interrupt(j.running);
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
