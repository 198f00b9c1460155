#pragma once
// A screen with a window manager (Xvfb with openbox) on a display no one else uses, for the tests
// that run the program where the offscreen platform cannot stand in: its windows found through X
// and answered with xdotool, everything started stopped at the end.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>
#include <optional>
#include <vector>

namespace gildfern::desktoptest {

inline QString tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Ends a process this test started: politely first, then for good.
inline void stop(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(2000)) {
        p.kill();
        p.waitForFinished(2000);
    }
}

// The program folder is the binary's own folder: the built program is copied into a fresh one
// under `under`. Its path, or empty when it could not be made.
inline QString programcopy(const QString& under, const QString& built) {
    const QString folder = under + QStringLiteral("/program");
    const QString binary = folder + QStringLiteral("/gildfern");
    if (!QDir().mkpath(folder) || !QFile::copy(built, binary) ||
        !QFile::setPermissions(binary, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QString();
    return folder;
}

// Polls until the step gives a value or the time runs out.
template <class T> std::optional<T> waitfor(int ms, const std::function<std::optional<T>()>& step) {
    QElapsedTimer t;
    t.start();
    do {
        if (std::optional<T> v = step()) return v;
        QThread::msleep(50);
    } while (t.elapsed() < ms);
    return std::nullopt;
}

// A screen of the given size with a window manager on it, on a display no one else uses.
class desktop {
  public:
    explicit desktop(const QString& home) : home_(home) {}
    ~desktop() {
        stop(wm_);
        stop(server_);
    }

    // Empty on success, else what failed.
    QString start(int width, int height) {
        // The server picks a free display itself and writes its number on its output. It must
        // not reset when its last client leaves (its default): until openbox is connected, each
        // poll below is such a client, and a reset cuts off a client that is still connecting
        // (openbox, slow to start on a loaded machine, then ends) and clears the root window.
        // What the server and openbox say goes to files: kept for a failure, and never a pipe
        // that nobody reads and that would stop them once full.
        server_.setStandardErrorFile(log("Xvfb"));
        server_.start(tool("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                     QStringLiteral("-noreset"), QStringLiteral("-screen"),
                                     QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                                     QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server_.waitForStarted(5000)) return QStringLiteral("Xvfb did not start");
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (!out.contains('\n') && t.elapsed() < 10000 && server_.state() == QProcess::Running)
            if (server_.waitForReadyRead(200)) out += server_.readAllStandardOutput();
        if (!out.contains('\n')) return QStringLiteral("Xvfb gave no display") + said();
        display_ = QStringLiteral(":") + QString::fromLatin1(out.trimmed());

        wm_.setProcessEnvironment(environment());
        wm_.setProcessChannelMode(QProcess::MergedChannels);
        wm_.setStandardOutputFile(log("openbox"));
        wm_.start(tool("openbox"), {QStringLiteral("--sm-disable")});
        if (!wm_.waitForStarted(5000)) return QStringLiteral("openbox did not start") + said();
        // Done when openbox has taken the screen, or has ended: no use waiting then.
        const auto up = waitfor<bool>(30000, [&]() -> std::optional<bool> {
            if (run({tool("xprop"), QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QLatin1String("window id")))
                return true;
            if (wm_.waitForFinished(0) || wm_.state() == QProcess::NotRunning) return false;
            return std::nullopt;
        });
        if (up && *up) return QString();
        return QStringLiteral("openbox did not take the screen %1").arg(display_) + said();
    }

    // The display goes away under the programs on it: the server ends.
    void endserver() {
        stop(wm_);
        stop(server_);
    }

    // How openbox stands and what it and the server said, for a failure message.
    QString said() {
        QString s;
        if (wm_.state() == QProcess::NotRunning && wm_.exitStatus() == QProcess::CrashExit)
            s += QStringLiteral("; openbox crashed");
        else if (wm_.state() == QProcess::NotRunning && !wm_.program().isEmpty())
            s += QStringLiteral("; openbox ended with exit code %1").arg(wm_.exitCode());
        else if (wm_.state() == QProcess::Running)
            s += QStringLiteral("; openbox is running");
        if (server_.state() != QProcess::Running) s += QStringLiteral("; Xvfb ended");
        for (const char* name : {"openbox", "Xvfb"}) {
            QFile f(log(name));
            const QString text =
                f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed() : QString();
            s += QStringLiteral("\n%1 said: %2")
                     .arg(QLatin1String(name), text.isEmpty() ? QStringLiteral("-") : text);
        }
        return s;
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), display_);
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), home_);
        e.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return e;
    }

    // Runs an X tool to its end and gives its output.
    QString run(QStringList args) const {
        QProcess p;
        p.setProcessEnvironment(environment());
        const QString program = args.takeFirst();
        p.start(program, args);
        if (!p.waitForFinished(5000)) {
            stop(p);
            return QString();
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QString xdotool(const QStringList& args) const { return run(QStringList{tool("xdotool")} + args); }

  private:
    QString log(const char* name) const {
        return home_ + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".log");
    }

    QString home_;
    QString display_;
    QProcess server_, wm_;
};

struct window {
    QString id;
    QString name;
};

// The program's windows that are shown.
inline std::vector<window> shownwindows(const desktop& d, qint64 pid) {
    std::vector<window> out;
    const QString ids = d.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--pid"), QString::number(pid)});
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out.push_back({id, d.xdotool({QStringLiteral("getwindowname"), id}).trimmed()});
    return out;
}

} // namespace gildfern::desktoptest
