#pragma once
// What stands in a folder under a file's name and is no file: a named pipe, links to one, to a
// device, to a folder, a link that loops; and a watchdog, so that a step that would wait on one
// for ever fails its test instead of hanging it.
#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace gildfern::testkit {

// A named pipe at path (fails the test when it cannot be made).
void makepipe(const QString& path);
// A symbolic link at link that leads to target, as written.
void makelink(const QString& target, const QString& link);

// Ends the test program with a failure naming `what` when it has not been destroyed within
// `limit`: a regression that waits on a named pipe or copies a device for ever fails at once
// rather than hang the test run (or fill the disk).
class watchdog {
  public:
    watchdog(const char* what, std::chrono::milliseconds limit);
    watchdog(const watchdog&) = delete;
    watchdog& operator=(const watchdog&) = delete;
    ~watchdog();

  private:
    std::mutex lock_;
    std::condition_variable done_;
    bool over_ = false;
    std::thread thread_;
};

} // namespace gildfern::testkit
