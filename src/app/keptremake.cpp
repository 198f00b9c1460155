#include "app/keptremake.h"

#include "platform/dbwait.h"

#include <exception>
#include <sqlite3.h>

namespace gildfern::booktotals {

remakebeside::remakebeside(db::opening how, std::optional<countverdict> distrust,
                           std::function<void()> ended) {
    const bool started =
        remakes_.start([how = std::move(how), distrust, ended = std::move(ended), done = done_,
                        found = found_](const std::atomic<bool>& stop) -> std::function<void()> {
            outcome o;
            try {
                db::ownconnection own(how, &stop);
                // The remake reads every item once, in stored order, and writes a row a day: a
                // page cache the size of the book (as the window's connection keeps) would hold
                // the whole book on top of what the window holds. What it writes fits in this.
                own.get().exec(QStringLiteral("PRAGMA cache_size=-4096"));
                // Gives way to a write of the window's own on the same file, and ends at the stop.
                const db::background giveway(own.get(), &stop);
                if (distrust) takecount(own.get(), *distrust);
                int failure = 0;
                o.how = tidy(own.get(), false, &failure);
                o.failure = failure;
                // Interrupted (a write of the window's, the stop): not a file that cannot be written.
                if (o.how == upkeep::cannot && failure == SQLITE_INTERRUPT) o = outcome{};
            } catch (const std::exception&) {
                o = outcome{};
            }
            if (stop) return {};
            {
                const std::lock_guard<std::mutex> g(found->lock);
                found->o = o;
            }
            *done = true;
            return ended;
        });
    if (!started) *done_ = true;
}

remakebeside::~remakebeside() {
    stop();
}

remakebeside::outcome remakebeside::result() {
    const std::lock_guard<std::mutex> g(found_->lock);
    return found_->o;
}

void remakebeside::stop() {
    remakes_.stop();
    *done_ = true;
}

} // namespace gildfern::booktotals
