#pragma once
// Derives the keys of a list of data files on a thread of its own (db::filekeys), so that the
// first open of each later in the run (a book switch, the list's width thread) derives none on
// the thread that opens it. A new start, stop() and the destructor stop the derivation running
// (within a millisecond) and join the thread, as does the end of the run (runend), and none
// starts once the run is ending. Its files are opened only when they are regular files and
// without waiting (filekeys::readsalt); a thread held up in a call of the system all the same (a
// file on a mount that no longer answers) is waited for a moment only, then let go: it holds
// nothing of the deriver's and, once back, sees the stop and keeps nothing. The interface thread
// and the end of the run never wait on a file.
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace gildfern::db {

class keyderiver {
  public:
    // What is done for each file (filekeys::prepare); stop turns true when the derivation is to end.
    using step =
        std::function<bool(const QString& path, const QString& password, const std::atomic<bool>* stop)>;
    // How long a stop waits for a thread that does not end before it lets it go.
    static constexpr std::chrono::milliseconds patience{250};

    keyderiver();
    explicit keyderiver(step each);
    keyderiver(const keyderiver&) = delete;
    keyderiver& operator=(const keyderiver&) = delete;
    ~keyderiver();

    // Derives the keys of the files at paths under password, each not kept already.
    void start(std::vector<QString> paths, QString password);
    // Stops the derivation and joins the thread (or lets it go, above).
    void stop();
    // Waits for the derivation started last to end (tests and benches: it waits without bound).
    void wait();

  private:
    // What the thread shares with the deriver: it may outlive the deriver when let go.
    struct shared;
    void halt(); // under lock_

    std::mutex lock_; // the thread, against a stop from the end of the run
    step each_;
    std::shared_ptr<shared> run_;
    std::thread thread_;
};

} // namespace gildfern::db
