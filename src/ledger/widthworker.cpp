#include "ledger/widthworker.h"

#include "platform/db.h"
#include "platform/dbwait.h"
#include "platform/filekeys.h"
#include "platform/runend.h"

#include <algorithm>
#include <condition_variable>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace gildfern::ledger {

namespace {

// A connection of the pass's own, read in the background. The book's key is derived first unless
// it is kept already or being derived elsewhere, hearing the stop as it derives; the open then takes
// the key kept (awaiting a derivation under way rather than deriving it again), and its waits end
// at the stop too.
struct passconnection {
    db::ownconnection own;
    db::background giveway;
    passconnection(const db::opening& how, const std::atomic<bool>& stop)
        : own(prepared(how, stop), &stop), giveway(own.get(), &stop) {}
    static const db::opening& prepared(const db::opening& how, const std::atomic<bool>& stop) {
        db::filekeys::prepare(how.path, how.key, &stop);
        return how;
    }
};

// What the pass's threads are handed once the keys are split and the marks made (or the pass is
// given up): each thread opens its connection meanwhile.
struct passplan {
    std::mutex lock;
    std::condition_variable told;
    bool ready = false;
    bool go = false;
    std::vector<keyspan> spans;
    std::optional<passmarks> marks;

    // Waits for the plan; false when the pass is given up.
    bool waitforplan() {
        std::unique_lock<std::mutex> hold(lock);
        told.wait(hold, [this] { return ready; });
        return go;
    }
    // Told once: what a thread still opening its connection finds is what was told first.
    void tell(bool going) {
        {
            const std::lock_guard<std::mutex> hold(lock);
            if (ready) return;
            ready = true;
            go = going;
        }
        told.notify_all();
    }
};

// Opens a connection for the pass, its page cache small: the pass reads each page once, and a
// cache the size of the book (as the window's connection keeps) would only hold, in each of the
// parts, its share of the book until the pass ends. A write of this process to the book
// interrupts its read; the job's stop ends it.
std::unique_ptr<passconnection> openforpass(const db::opening& how, const std::atomic<bool>& stop,
                                            int parts) {
    if (stop) return nullptr;
    auto c = std::make_unique<passconnection>(how, stop);
    c->own.get().exec(QStringLiteral("PRAGMA cache_size=-%1").arg(passcachekib(parts)));
    return c;
}

} // namespace

// One span on this thread's connection, or the spans of the keys split over a thread each; all are
// joined before the parts are put together. The threads open their connections while this one
// splits the keys and makes the marks.
bool widthpass(const widthjob& job, const db::opening& how, const std::atomic<bool>& stop, widthresult& out) {
    const std::size_t wanted = std::size_t(std::max(job.parts, 1));
    passplan plan;
    std::vector<widthpart> parts(wanted);
    std::vector<char> good(wanted, 0); // each written by its part's thread alone
    {
        std::vector<std::thread> helpers;
        struct joined {
            passplan& handed;
            std::vector<std::thread>& t;
            ~joined() {
                handed.tell(false); // unless told already: no thread waits for ever
                for (std::thread& h : t)
                    h.join();
            }
        } joinall{plan, helpers};
        for (std::size_t i = 1; i < wanted; ++i)
            helpers.emplace_back([&job, &how, &stop, &plan, &parts, &good, i, wanted] {
                try {
                    const std::unique_ptr<passconnection> c = openforpass(how, stop, int(wanted));
                    if (!plan.waitforplan() || !c || stop) return;
                    // Fewer spans than threads: the keys are fewer than the parts.
                    if (i >= plan.spans.size()) {
                        good[i] = true;
                        return;
                    }
                    good[i] = scanspan(c->own.get(), job, plan.spans[i], int(i), *plan.marks, parts[i]);
                } catch (...) {
                    good[i] = false;
                }
            });
        try {
            const std::unique_ptr<passconnection> c = openforpass(how, stop, int(wanted));
            if (!c) return false;
            plan.spans = wanted > 1 ? splitkeys(c->own.get(), int(wanted)) : std::vector<keyspan>{allkeys};
            if (plan.spans.empty()) return false;
            plan.marks.emplace(job, int(plan.spans.size()), &stop);
            if (plan.marks->cut()) return false;
            plan.tell(true);
            good[0] = scanspan(c->own.get(), job, plan.spans[0], 0, *plan.marks, parts[0]);
        } catch (...) {
            good[0] = false;
        }
    }
    const std::size_t n = plan.spans.size();
    if (n == 0 || n > wanted) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!good[i]) return false;
    parts.resize(n);
    return !stop && mergeparts(job, parts, std::move(*plan.marks), out, &stop, int(n));
}

int passcachekib(int spans) {
    constexpr int whole = 2048, least = 256;
    return std::max(least, whole / std::max(spans, 1));
}

void widthworker::start(widthjob job, db::opening how, finished done) {
    jobs.start([job = std::move(job), how = std::move(how), done = std::move(done),
                gate = onepass](const std::atomic<bool>& stop) -> std::function<void()> {
        auto result = std::make_shared<widthresult>();
        bool ok = false;
        {
            // A pass holds what it found of every listed entry until it ends: one cut short by
            // this one ends first (within milliseconds of its stop), so that two never hold it at
            // once.
            const std::lock_guard<std::mutex> alone(*gate);
            try {
                ok = !stop && widthpass(job, how, stop, *result);
            } catch (...) {
                ok = false;
            }
        }
        // The memory the pass's threads took (each has its own arena) goes back to the system, not
        // kept for a pass that may never come; a stopped pass's too, outside the gate (the next
        // pass waits for none): a pass cut by the next one (a switch, another start date) leaves
        // the marks it made in arenas the next pass's threads may not use, and switches in a row
        // between two long lists held 30 MB more at 1,000,000 items. Not once the run is ending,
        // whose stop would wait for it.
        if (runend::starting()) malloc_trim(0);
        return [done, result, ok] { done(std::move(*result), ok); };
    });
}

} // namespace gildfern::ledger
