#include "ledger/widthworker.h"

#include "platform/db.h"

#include <sqlite3.h>

namespace gildfern::ledger {

widthworker::~widthworker() {
    cancel();
    for (const std::unique_ptr<job>& j : jobs)
        if (j->thread.joinable()) j->thread.join();
}

void widthworker::start(listing work, const QString& path, const QString& key, finished done) {
    cancel();
    reap();
    auto shared = std::make_shared<listing>(std::move(work));
    job* j = jobs.emplace_back(std::make_unique<job>()).get();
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
            {
                const std::lock_guard<std::mutex> hold(j->lock);
                if (!j->stop) j->running = c.handle();
            }
            if (j->running) {
                // A write waiting for this read's lock interrupts it.
                const db::background giveway(c);
                ok = shared->scanwidths(c);
            }
        } catch (...) {
            ok = false;
        }
        {
            // Under the lock: once cancel() has returned, `done` is not called.
            const std::lock_guard<std::mutex> hold(j->lock);
            if (!j->stop) done(shared, ok);
        }
        j->ended = true;
    });
}

void widthworker::cancel() {
    if (jobs.empty()) return;
    job& j = *jobs.back();
    const std::lock_guard<std::mutex> hold(j.lock);
    j.stop = true;
    if (j.running) sqlite3_interrupt(j.running);
}

void widthworker::wait() {
    if (!jobs.empty() && jobs.back()->thread.joinable()) jobs.back()->thread.join();
    reap();
}

void widthworker::reap() {
    for (auto it = jobs.begin(); it != jobs.end();) {
        job& j = **it;
        if (j.ended || !j.thread.joinable()) {
            if (j.thread.joinable()) j.thread.join();
            it = jobs.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace gildfern::ledger
