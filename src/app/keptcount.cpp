#include "app/keptcount.h"

#include "platform/dbwait.h"

#include <exception>

namespace gildfern::booktotals {

countbeside::countbeside(db::opening how, std::function<void()> ended) {
    const bool started =
        counts_.start([how = std::move(how), ended = std::move(ended), done = done_,
                       found = found_](const std::atomic<bool>& stop) -> std::function<void()> {
            std::optional<countverdict> v;
            try {
                db::ownconnection own(how, &stop);
                // The count reads every item once: a page cache the size of the book (as the
                // window's connection keeps) would hold the whole book until the count ends, on
                // top of what the window holds (over 50 MB at 1,000,000 items), and it runs again
                // after every commit of another program. Read in the order it is stored, each page
                // once: a cache that holds the path down the table is all it uses.
                own.get().exec(QStringLiteral("PRAGMA cache_size=-512"));
                // Its reads end at the stop, and give way to a write of this program on the same file.
                const db::background giveway(own.get(), &stop);
                v = countkept(own.get());
            } catch (const std::exception&) {
                v.reset();
            }
            if (stop) return {};
            {
                const std::lock_guard<std::mutex> g(found->lock);
                found->verdict = v;
            }
            *done = true;
            return ended;
        });
    if (!started) *done_ = true;
}

countbeside::~countbeside() {
    stop();
}

std::optional<countverdict> countbeside::verdict() {
    if (!done_->load()) return std::nullopt;
    const std::lock_guard<std::mutex> g(found_->lock);
    return found_->verdict;
}

void countbeside::stop() {
    counts_.stop();
    *done_ = true;
}

} // namespace gildfern::booktotals
