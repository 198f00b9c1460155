#include "platform/runend.h"

#include "platform/db.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace gildfern::runend {

namespace {

struct registry {
    std::mutex lock;
    std::vector<std::pair<const void*, std::function<void()>>> stops;
};

registry& reg() {
    static registry r;
    return r;
}

std::atomic<bool> ending{false};

} // namespace

void add(const void* owner, std::function<void()> stop) {
    const std::lock_guard<std::mutex> hold(reg().lock);
    reg().stops.emplace_back(owner, std::move(stop));
}

void remove(const void* owner) {
    const std::lock_guard<std::mutex> hold(reg().lock);
    std::erase_if(reg().stops, [owner](const auto& s) { return s.first == owner; });
}

void stopall(bool forgood) {
    if (forgood) ending = true;
    db::interruptbackground();
    // The stops run outside the lock: a stop may end work whose owner then removes itself.
    std::vector<std::function<void()>> run;
    {
        const std::lock_guard<std::mutex> hold(reg().lock);
        for (const auto& s : reg().stops)
            run.push_back(s.second);
    }
    for (const std::function<void()>& stop : run)
        stop();
}

bool starting() {
    return !ending;
}

void resume() {
    ending = false;
}

} // namespace gildfern::runend
