#pragma once
// The one way the program runs work beside the interface thread (the list's width pass, its read
// of another program's large write, the heap's trim): each job on a thread of its own, with a stop
// of its own, and every thread joined by its runner and by the end of the run (runend).
//
// A job's work runs with its stop, which a new start, cancel(), stop(), the destructor and the end
// of the run set; the engine hears it as the work reads or waits for a lock (db::background). The
// work hands back the call that delivers what it found; the runner makes that call on the job's
// thread, outside its locks, and never once cancel() or stop() has returned (they wait for a call
// under way). The call may only hand its result on (queue it to the window), never wait for the
// thread that cancels. The end of the run may stop a runner from another thread than its owner's:
// the jobs are kept under a lock of the runner's, taken by every call.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace gildfern {

class runner {
  public:
    // Runs on the job's thread; what it hands back is called there unless the job was stopped
    // meanwhile (empty: nothing to call).
    using work = std::function<std::function<void()>(const std::atomic<bool>& stop)>;

    runner();
    runner(const runner&) = delete;
    runner& operator=(const runner&) = delete;
    ~runner(); // as stop()

    // Stops the job started last (the new one replaces it) and starts this one; false, nothing
    // started, once the run is ending.
    bool start(work w);
    // Stops the job started last; its call is not made once this has returned.
    void cancel();
    // Stops every job and joins every thread.
    void stop();
    // Waits for the job started last to end (its call made, unless it was stopped).
    void wait();
    // A job started and not yet ended.
    bool running();

    // The threads of every runner started and not yet joined (stop() and the end of the run join
    // every one of theirs).
    static int unjoined();

  private:
    struct job {
        std::atomic<bool> stop{false};
        std::mutex lock;
        std::condition_variable idle;
        bool calling = false; // its call is being made
        std::atomic<bool> ended{false};
        std::thread thread;
        void run(const work& w);
    };
    static void cancel(job& j);
    static void join(job& j);
    void reap(); // joins the threads of the jobs that ended; under jobslock
    std::mutex jobslock;
    std::vector<std::unique_ptr<job>> jobs; // the last one is the job started last
};

} // namespace gildfern
