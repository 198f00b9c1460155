#include "platform/sessionsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace gildfern::sessionsignals {

namespace {

// Made once and never freed: the exit handler reads them after every static has begun to go.
struct calls {
    std::function<void()> heard, gone, lastly;
};
calls* installed = nullptr;
int pipeends[2] = {-1, -1};
std::atomic<bool> signalled{false};

void onsignal(int) {
    // Only what a signal handler may do: one byte into the pipe, errno kept.
    const int saved = errno;
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(pipeends[1], &b, 1);
    errno = saved;
}

// The toolkit's word, given just before it exits the process, that the display connection broke.
QtMessageHandler before = nullptr;
std::atomic<bool> displaygone{false};
void onmessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (before)
        before(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    if (type == QtWarningMsg && text.startsWith(QLatin1String("The X11 connection broke")) &&
        !displaygone.exchange(true) && installed->gone)
        installed->gone();
}

void atend() {
    if (installed && installed->lastly) installed->lastly();
}

} // namespace

void install(std::function<void()> heard, std::function<void()> gone, std::function<void()> lastly) {
    if (installed) return;
    installed = new calls{std::move(heard), std::move(gone), std::move(lastly)};
    std::signal(SIGPIPE, SIG_IGN);
    before = qInstallMessageHandler(&onmessage);
    std::atexit(&atend);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeends) != 0) return;
    ::fcntl(pipeends[1], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(pipeends[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char b[16];
        [[maybe_unused]] const ssize_t n = ::read(pipeends[0], b, sizeof b);
        if (signalled.exchange(true)) return; // its ending runs already
        if (installed->heard) installed->heard();
    });
    struct sigaction sa {};
    sa.sa_handler = &onsignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        sigaction(s, &sa, nullptr);
}

bool heard() {
    return signalled.load();
}

} // namespace gildfern::sessionsignals
