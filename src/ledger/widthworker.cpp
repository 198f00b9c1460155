#include "ledger/widthworker.h"

#include "platform/db.h"
#include "platform/dbwait.h"
#include "platform/filekeys.h"

#include <malloc.h>
#include <thread>
#include <vector>

namespace gildfern::ledger {

namespace {

// One span on a connection of its own.
bool span(const widthjob& job, const db::opening& how, const std::atomic<bool>& stop, keyspan keys, int index,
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

} // namespace

// One span on this thread's connection, or the spans of the keys split over a thread each; all are
// joined before the parts are put together.
bool widthpass(const widthjob& job, const db::opening& how, const std::atomic<bool>& stop, widthresult& out) {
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
            helpers.emplace_back([&job, &how, &stop, &spans, &parts, &marks, &good, i] {
                try {
                    good[i] = span(job, how, stop, spans[i], int(i), marks, parts[i]);
                } catch (...) {
                    good[i] = false;
                }
            });
        try {
            good[0] = span(job, how, stop, spans[0], 0, marks, parts[0]);
        } catch (...) {
            good[0] = false;
        }
    }
    for (const char g : good)
        if (!g) return false;
    return !stop && mergeparts(job, parts, std::move(marks), out, &stop, int(n));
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
        // kept for a pass that may never come. A stopped pass leaves it to the next, so that a
        // stop waits for nothing.
        if (!stop) malloc_trim(0);
        return [done, result, ok] { done(std::move(*result), ok); };
    });
}

} // namespace gildfern::ledger
