#include "ledger/widthworker.h"

#include "platform/db.h"
#include "platform/dbwait.h"
#include "platform/filekeys.h"
#include "platform/runend.h"

#include <malloc.h>

namespace gildfern::ledger {

namespace {
std::atomic<int> threads{0};
}

void widthworker::running::run(const widthjob& job, const db::opening& how, const finished& done,
                               std::mutex& onepass) {
    widthresult result;
    bool ok = false;
    {
        // A pass holds what it found of every listed entry until it ends: one cut short by this
        // one ends first (within milliseconds of its stop), so that two never hold it at once.
        const std::lock_guard<std::mutex> alone(onepass);
        try {
            ok = !stop && pass(job, how, result);
        } catch (...) {
            ok = false;
        }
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
        done(std::move(result), ok);
        {
            const std::lock_guard<std::mutex> hold(lock);
            calling = false;
        }
        idle.notify_all();
    }
    // The memory the pass's threads took (each has its own arena) goes back to the system, not
    // kept for a pass that may never come. A stopped pass leaves it to the next, so that a stop
    // waits for nothing.
    if (!stop) malloc_trim(0);
    ended = true;
}

bool widthworker::running::span(const widthjob& job, const db::opening& how, keyspan keys, int index,
                                passmarks& marks, widthpart& out) {
    // The book's key is derived here unless it is kept already or being derived elsewhere,
    // hearing the stop as it derives; the open then takes the key kept (awaiting a derivation
    // under way rather than deriving it again), and its waits end at the stop too.
    db::filekeys::prepare(how.path, how.key, &stop);
    if (stop) return false;
    db::ownconnection own(how, &stop);
    // The pass reads each page once: a page cache the size of the book (as the window's connection
    // keeps) would only hold, in each of the parts, its share of the book until the pass ends.
    own.get().exec(QStringLiteral("PRAGMA cache_size=-2048"));
    // A write of this process to the book interrupts the read; the job's stop ends it.
    const db::background giveway(own.get(), &stop);
    return scanspan(own.get(), job, keys, index, marks, out);
}

// One span on this thread's connection, or the spans of the keys split over a thread each; all are
// joined before the parts are put together.
bool widthworker::running::pass(const widthjob& job, const db::opening& how, widthresult& out) {
    std::vector<keyspan> spans{allkeys};
    if (job.parts > 1) {
        db::filekeys::prepare(how.path, how.key, &stop);
        if (stop) return false;
        db::ownconnection own(how, &stop);
        const db::background giveway(own.get(), &stop);
        spans = splitkeys(own.get(), job.parts);
        if (spans.empty()) return false;
    }
    const std::size_t n = spans.size();
    std::vector<widthpart> parts(n);
    passmarks marks(job, int(n), &stop);
    if (marks.cut()) return false;
    std::vector<char> good(n, 0); // each written by its part's thread alone
    {
        std::vector<std::thread> helpers;
        struct joined {
            std::vector<std::thread>& t;
            ~joined() {
                for (std::thread& h : t)
                    h.join();
            }
        } joinall{helpers};
        for (std::size_t i = 1; i < n; ++i)
            helpers.emplace_back([this, &job, &how, &spans, &parts, &marks, &good, i] {
                try {
                    good[i] = span(job, how, spans[i], int(i), marks, parts[i]);
                } catch (...) {
                    good[i] = false;
                }
            });
        try {
            good[0] = span(job, how, spans[0], 0, marks, parts[0]);
        } catch (...) {
            good[0] = false;
        }
    }
    for (const char g : good)
        if (!g) return false;
    return !stop && mergeparts(job, parts, std::move(marks), out, &stop);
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

void widthworker::start(widthjob job, db::opening how, finished done) {
    // Under the lock from the look at the run's end to the thread's start: an end that comes
    // meanwhile stops this job too, or finds it not started.
    const std::lock_guard<std::mutex> hold(jobslock);
    if (!jobs.empty()) cancel(*jobs.back());
    reap();
    if (!runend::starting()) return;
    running* r = jobs.emplace_back(std::make_unique<running>()).get();
    ++threads;
    r->thread = std::thread([r, job = std::move(job), how = std::move(how), done = std::move(done),
                             gate = onepass] { r->run(job, how, done, *gate); });
}

void widthworker::cancel(running& r) {
    std::unique_lock<std::mutex> hold(r.lock);
    r.stop = true;
    r.idle.wait(hold, [&r] { return !r.calling; });
}

void widthworker::join(running& r) {
    if (!r.thread.joinable()) return;
    r.thread.join();
    --threads;
}

void widthworker::cancel() {
    const std::lock_guard<std::mutex> hold(jobslock);
    if (!jobs.empty()) cancel(*jobs.back());
}

void widthworker::stop() {
    const std::lock_guard<std::mutex> hold(jobslock);
    for (const std::unique_ptr<running>& r : jobs)
        cancel(*r);
    for (const std::unique_ptr<running>& r : jobs)
        join(*r);
    jobs.clear();
}

void widthworker::wait() {
    const std::lock_guard<std::mutex> hold(jobslock);
    if (!jobs.empty()) join(*jobs.back());
    reap();
}

void widthworker::reap() {
    for (auto it = jobs.begin(); it != jobs.end();) {
        running& r = **it;
        if (r.ended || !r.thread.joinable()) {
            join(r);
            it = jobs.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace gildfern::ledger
