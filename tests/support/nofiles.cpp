/*
 * Makes pipes and links for tests, and ends the process when a step overstays its limit. The
 * watchdog's thread sleeps on a condition until the destructor sets over_ under the lock, wakes it
 * and joins it.
 */
#include "support/nofiles.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace gildfern::testkit {

void makepipe(const QString& path) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

void makelink(const QString& target, const QString& link) {
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0)
        << link.toStdString();
}

// The name is copied into the thread's own string. thread_ is the last member, so what the thread
// uses exists before it starts.
watchdog::watchdog(const char* what, std::chrono::milliseconds limit)
    : thread_([this, name = std::string(what), limit] {
          std::unique_lock<std::mutex> hold(lock_);
          if (done_.wait_for(hold, limit, [this] { return over_; })) return;
          std::fprintf(stderr, "watchdog: %s did not end within %lld ms\n", name.c_str(),
                       static_cast<long long>(limit.count()));
          std::fflush(stderr);
          // Ends at once, without running destructors or exit handlers.
          std::_Exit(3);
      }) {}

watchdog::~watchdog() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        over_ = true;
    }
    done_.notify_all();
    thread_.join();
}

} // namespace gildfern::testkit
