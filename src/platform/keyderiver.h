#pragma once
// Derives the keys of a list of data files on a thread of its own (db::filekeys), so that the
// first open of each later in the run (a book switch, the list's width thread) derives none on
// the thread that opens it. A new start, stop() and the destructor stop the derivation running
// (within a millisecond) and join the thread, as does the end of the run (runend): no thread of
// the deriver outlives it, and none starts once the run is ending.
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace gildfern::db {

class keyderiver {
  public:
    keyderiver();
    keyderiver(const keyderiver&) = delete;
    keyderiver& operator=(const keyderiver&) = delete;
    ~keyderiver();

    // Derives the keys of the files at paths under password, each not kept already.
    void start(std::vector<QString> paths, QString password);
    // Stops the derivation and joins the thread.
    void stop();
    // Waits for the derivation started last to end.
    void wait();

  private:
    std::mutex lock_; // the thread, against a stop from the end of the run
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace gildfern::db
