#include "platform/runner.h"

#include "platform/runend.h"

namespace gildfern {

namespace {
std::atomic<int> threads{0};
}

void runner::job::run(const work& w) {
    std::function<void()> found;
    try {
        if (!stop) found = w(stop);
    } catch (...) {
        found = nullptr; // the work says a failure in what it hands back; nothing else goes out
    }
    bool call = false;
    {
        const std::lock_guard<std::mutex> hold(lock);
        call = !stop && found;
        calling = call;
    }
    if (call) {
        // Outside the lock; cancel() waits for it to return.
        found();
        {
            const std::lock_guard<std::mutex> hold(lock);
            calling = false;
        }
        idle.notify_all();
    }
    ended = true;
}

runner::runner() {
    runend::add(this, [this] { stop(); });
}

runner::~runner() {
    runend::remove(this);
    stop();
}

bool runner::start(work w) {
    // Under the lock from the look at the run's end to the thread's start: an end that comes
    // meanwhile stops this job too, or finds it not started.
    const std::lock_guard<std::mutex> hold(jobslock);
    if (!jobs.empty()) cancel(*jobs.back());
    reap();
    if (!runend::starting()) return false;
    job* j = jobs.emplace_back(std::make_unique<job>()).get();
    ++threads;
    j->thread = std::thread([j, w = std::move(w)] { j->run(w); });
    return true;
}

void runner::cancel(job& j) {
    std::unique_lock<std::mutex> hold(j.lock);
    j.stop = true;
    j.idle.wait(hold, [&j] { return !j.calling; });
}

void runner::join(job& j) {
    if (!j.thread.joinable()) return;
    j.thread.join();
    --threads;
}

void runner::cancel() {
    const std::lock_guard<std::mutex> hold(jobslock);
    if (!jobs.empty()) cancel(*jobs.back());
}

void runner::stop() {
    const std::lock_guard<std::mutex> hold(jobslock);
    for (const std::unique_ptr<job>& j : jobs)
        cancel(*j);
    for (const std::unique_ptr<job>& j : jobs)
        join(*j);
    jobs.clear();
}

void runner::wait() {
    const std::lock_guard<std::mutex> hold(jobslock);
    if (!jobs.empty()) join(*jobs.back());
    reap();
}

bool runner::running() {
    const std::lock_guard<std::mutex> hold(jobslock);
    return !jobs.empty() && !jobs.back()->ended;
}

void runner::reap() {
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

int runner::unjoined() {
    return threads.load();
}

} // namespace gildfern
