#include "ledger/widthworker.h"

#include "platform/db.h"
#include "platform/runend.h"

#include <sqlite3.h>

namespace gildfern::ledger {

namespace {
std::atomic<int> threads{0};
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

void widthworker::start(listing work, const QString& path, const QString& key, finished done) {
    cancel();
    reap();
    if (!runend::starting()) return;
    auto shared = std::make_shared<listing>(std::move(work));
    job* j = jobs.emplace_back(std::make_unique<job>()).get();
    ++threads;
    j->thread = std::thread([j, shared, path, key, done = std::move(done)] {
        bool ok = false;
        try {
            db::connection c;
            c.open(path, key);
            // The handle is known to cancel() only while the connection is open.
            struct unpublish {
                job& w;
                ~unpublish() {
                    const std::lock_guard<std::mutex> hold(w.lock);
                    w.running = nullptr;
                }
            } published{*j};
            bool go = false;
            {
                const std::lock_guard<std::mutex> hold(j->lock);
                if (!j->stop) j->running = c.handle();
                go = !j->stop;
            }
            if (go) {
                // A write waiting for this read's lock interrupts it.
                const db::background giveway(c);
                ok = shared->scanwidths(c);
            }
        } catch (...) {
            ok = false;
        }
        bool call = false;
        {
            const std::lock_guard<std::mutex> hold(j->lock);
            call = !j->stop;
            j->calling = call;
        }
        if (call) {
            // Outside the lock; cancel() waits for it to return, so that once cancel() has
            // returned `done` is not called.
            done(shared, ok);
            {
                const std::lock_guard<std::mutex> hold(j->lock);
                j->calling = false;
            }
            j->idle.notify_all();
        }
        j->ended = true;
    });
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
