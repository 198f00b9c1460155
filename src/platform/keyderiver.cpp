/*
 * Runs one step per path on a worker thread that can be stopped between files or, through the flag
 * handed to the step, within one. start, stop and wait take lock_ before touching the thread, and
 * halt ends the previous run before a new one begins.
 */
#include "platform/keyderiver.h"

#include "platform/filekeys.h"
#include "platform/runend.h"

#include <condition_variable>
#include <cstdio>

namespace gildfern::db {

struct keyderiver::shared {
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
};

keyderiver::keyderiver() : keyderiver(step(&filekeys::prepare)) {}

keyderiver::keyderiver(step each) : each_(std::move(each)) {
    runend::add(this, [this] { stop(); });
}

keyderiver::~keyderiver() {
    // The callback holds this, so it is withdrawn before the object goes.
    runend::remove(this);
    stop();
}

void keyderiver::halt() {
    // Before the first start run_ is null, so this return also guards the use below.
    if (!thread_.joinable()) return;
    const std::shared_ptr<shared> r = run_;
    r->stop = true;
    bool done = false;
    {
        std::unique_lock<std::mutex> hold(r->lock);
        done = r->ended.wait_for(hold, patience, [&] { return r->done; });
    }
    if (done) {
        thread_.join();
        return;
    }
    // Held up in the system beyond any derivation's stop: it holds only its shared part and sees
    // the stop when it comes back.
    std::fprintf(stderr, "gildfern: the key derivation is held up by a file; it is left behind\n");
    thread_.detach();
}

void keyderiver::start(std::vector<QString> paths, QString password) {
    const std::lock_guard<std::mutex> hold(lock_);
    halt();
    if (!runend::starting()) return;
    run_ = std::make_shared<shared>();
    // The thread captures copies and its own share of run_, never this, so it can outlive the
    // deriver.
    thread_ = std::thread([r = run_, each = each_, paths = std::move(paths), password = std::move(password)] {
        for (const QString& p : paths) {
            if (r->stop.load()) break;
            each(p, password, &r->stop);
        }
        {
            // Setting done under the lock keeps halt from missing the wake-up between its check
            // and its sleep.
            const std::lock_guard<std::mutex> mark(r->lock);
            r->done = true;
        }
        r->ended.notify_all();
    });
}

void keyderiver::stop() {
    const std::lock_guard<std::mutex> hold(lock_);
    halt();
}

void keyderiver::wait() {
    const std::lock_guard<std::mutex> hold(lock_);
    if (thread_.joinable()) thread_.join();
}

} // namespace gildfern::db
