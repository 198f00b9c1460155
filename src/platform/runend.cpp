#include "platform/runend.h"

#include "platform/db.h"
#include "platform/dbwait.h"
#include "platform/filekeys.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace gildfern::runend {

namespace {

struct entry {
    std::uint64_t id;
    const void* owner;
    std::shared_ptr<const std::function<void()>> stop;
};

// A stop being run, by which thread: its owner's remove() waits for it to return.
struct running {
    std::uint64_t id;
    const void* owner;
    std::thread::id by;
};

struct registry {
    std::mutex lock;
    std::condition_variable done;
    std::vector<entry> stops;
    std::vector<running> now;
    std::uint64_t next = 0;
};

// Never destroyed: the owners include objects that outlive the exit's destruction of statics
// (the program's state is made before any thread starts), and their destructors still remove
// their stops.
registry& reg() {
    static registry* const r = new registry;
    return *r;
}

std::atomic<bool> ending{false};

} // namespace

void add(const void* owner, std::function<void()> stop) {
    auto s = std::make_shared<const std::function<void()>>(std::move(stop));
    const std::lock_guard<std::mutex> hold(reg().lock);
    reg().stops.push_back({++reg().next, owner, std::move(s)});
}

void remove(const void* owner) {
    registry& r = reg();
    std::unique_lock<std::mutex> hold(r.lock);
    std::erase_if(r.stops, [owner](const entry& e) { return e.owner == owner; });
    // Once remove() returns, the owner may go away: a stop of its that another thread is running
    // is waited for. One that runs on this thread (the stop removing its own owner) is on the
    // stack below and returns after this.
    const std::thread::id me = std::this_thread::get_id();
    r.done.wait(hold, [&] {
        return std::none_of(r.now.begin(), r.now.end(),
                            [&](const running& n) { return n.owner == owner && n.by != me; });
    });
}

void stopall(bool forgood) {
    if (forgood) ending = true;
    db::interruptbackground();
    registry& r = reg();
    // The stops run outside the lock, one at a time: a stop may end work whose owner then removes
    // itself. Each is looked up again just before it runs, so that one removed meanwhile is not run.
    std::vector<std::uint64_t> ids;
    {
        const std::lock_guard<std::mutex> hold(r.lock);
        for (const entry& e : r.stops)
            ids.push_back(e.id);
    }
    for (const std::uint64_t id : ids) {
        std::shared_ptr<const std::function<void()>> stop;
        {
            const std::lock_guard<std::mutex> hold(r.lock);
            const auto it =
                std::find_if(r.stops.begin(), r.stops.end(), [id](const entry& e) { return e.id == id; });
            if (it == r.stops.end()) continue;
            stop = it->stop;
            r.now.push_back({id, it->owner, std::this_thread::get_id()});
        }
        struct finished {
            registry& r;
            std::uint64_t id;
            ~finished() {
                {
                    const std::lock_guard<std::mutex> hold(r.lock);
                    std::erase_if(r.now, [this](const running& n) {
                        return n.id == id && n.by == std::this_thread::get_id();
                    });
                }
                r.done.notify_all();
            }
        } mark{r, id};
        (*stop)();
    }
    // The keys derived for the run go with it, once no thread derives or uses one.
    if (forgood) db::filekeys::forget();
}

bool starting() {
    return !ending;
}

void resume() {
    ending = false;
}

} // namespace gildfern::runend
