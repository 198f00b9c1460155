/*
 * Starts a child program, reads its standard output through a pipe and, when asked, ends it with
 * SIGKILL a set time after it writes "go". A run begins with copydata, which gives the child a
 * fresh data folder. runchild then spawns the child, calls readsome until "go" appears, sleeps and
 * kills if told to, drains the pipe to its end and reaps the child. All output gathers in one
 * string that is searched whole, so a mark split over two reads is still found.
 */
#include "killrun.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace gildfern::killkit {

void copydata(const QString& from, const QString& folder) {
    QDir data(folder + QStringLiteral("/data"));
    // QFile::copy refuses to overwrite, and a journal left by an earlier run must not sit beside
    // the new copies, so the old folder goes first.
    if (data.exists() && !data.removeRecursively()) throw std::runtime_error("cannot empty the data folder");
    if (!QDir().mkpath(data.path())) throw std::runtime_error("cannot make the data folder");
    const QDir source(from + QStringLiteral("/data"));
    for (const QString& f : source.entryList(QDir::Files))
        if (!QFile::copy(source.filePath(f), data.filePath(f)))
            throw std::runtime_error("cannot copy " + f.toStdString());
}

namespace {

using clk = std::chrono::steady_clock;

// Reads what the child wrote, waiting at most until `until`; false at the end of its output.
bool readsome(int fd, std::string& out, clk::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - clk::now()).count();
    pollfd p{fd, POLLIN, 0};
    // A negative timeout would make poll wait forever; with 0, a call past the deadline still
    // takes output that is already there.
    const int r = ::poll(&p, 1, int(std::max<long long>(left, 0)));
    // The caller simply calls again with the same fixed deadline, so signals cannot stretch the
    // wait.
    if (r < 0 && errno == EINTR) return true;
    if (r <= 0) throw std::runtime_error("the child said nothing in time: " + out);
    char buf[256];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) return false;
    out.append(buf, std::size_t(n));
    return true;
}

} // namespace

childrun runchild(const char* op, const QString& folder, std::optional<std::chrono::microseconds> killafter) {
    int fds[2];
    // Several threads may spawn children at once. Without O_CLOEXEC another child could inherit
    // this write end and hold back the end of output; the dup2 copy on the child's stdout does not
    // carry the flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    const QByteArray path = QFile::encodeName(folder);
    char* argv[] = {const_cast<char*>(GILDFERN_FAULT_CHILD), const_cast<char*>(op),
                    const_cast<char*>(path.constData()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, GILDFERN_FAULT_CHILD, &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        throw std::runtime_error("cannot start " GILDFERN_FAULT_CHILD);
    }

    childrun run;
    const auto deadline = clk::now() + std::chrono::seconds(60);
    bool open = true;
    try {
        while (open && run.output.find("go\n") == std::string::npos)
            open = readsome(fds[0], run.output, deadline);
        run.wentoff = run.output.find("go\n") != std::string::npos;
        const auto go = clk::now();
        if (run.wentoff && killafter) {
            std::this_thread::sleep_for(*killafter);
            // The child is not reaped until waitpid below, so pid cannot have passed to another
            // process.
            run.killed = ::kill(pid, SIGKILL) == 0;
        }
        while (open) {
            open = readsome(fds[0], run.output, deadline);
            if (run.optime.count() == 0 && run.output.find("done") != std::string::npos)
                run.optime = std::chrono::duration_cast<std::chrono::microseconds>(clk::now() - go);
        }
    } catch (...) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(fds[0]);
        throw;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.done = run.output.find("done") != std::string::npos;
    // A kill that came after the child had ended by itself did nothing.
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.exitcode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace gildfern::killkit
