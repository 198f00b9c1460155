#include "app/keptcount.h"

#include "platform/dbwait.h"
#include "platform/runend.h"

#include <exception>

namespace gildfern::booktotals {

countbeside::countbeside(db::opening how, std::function<void()> ended) : ended_(std::move(ended)) {
    if (!runend::starting()) {
        done_ = true;
        return;
    }
    runend::add(this, [this] { stop(); });
    const std::lock_guard<std::mutex> g(joining_);
    thread_ = std::thread([this, how = std::move(how)] { count(how); });
}

countbeside::~countbeside() {
    runend::remove(this);
    stop();
}

void countbeside::count(const db::opening& how) {
    std::optional<countverdict> v;
    try {
        db::ownconnection own(how, &stop_);
        // Its reads end at the stop, and give way to a write of this program on the same file.
        const db::background beside(own.get(), &stop_);
        v = countkept(own.get());
    } catch (const std::exception&) {
        v.reset();
    }
    {
        const std::lock_guard<std::mutex> g(lock_);
        if (!stop_.load()) verdict_ = v;
    }
    done_ = true;
    if (!stop_.load() && ended_) ended_();
}

std::optional<countverdict> countbeside::verdict() {
    if (!done_.load()) return std::nullopt;
    const std::lock_guard<std::mutex> g(lock_);
    return verdict_;
}

void countbeside::stop() {
    stop_ = true;
    const std::lock_guard<std::mutex> g(joining_);
    if (thread_.joinable()) thread_.join();
}

} // namespace gildfern::booktotals
