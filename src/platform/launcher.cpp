#include "platform/launcher.h"

#include "platform/msgbox.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace gildfern::launcher {

namespace {

std::function<bool()>& calculatorhook() {
    static std::function<bool()> hook;
    return hook;
}

std::function<bool(const QUrl&)>& urlhook() {
    static std::function<bool(const QUrl&)> hook;
    return hook;
}

const QStringList& calculators() {
    static const QStringList names{QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                   QStringLiteral("galculator"), QStringLiteral("xcalc")};
    return names;
}

} // namespace

bool calculator() {
    if (calculatorhook()) return calculatorhook()();
    // An empty PATH must find nothing, not the current folder.
    if (qEnvironmentVariableIsEmpty("PATH")) return false;
    for (const auto& name : calculators()) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty()) return QProcess::startDetached(program, {});
    }
    return false;
}

void calculatorortell() {
    if (calculator()) return;
    QStringList names = calculators();
    const QString last = names.takeLast();
    msgbox::ok(QStringLiteral("No calculator could be started. The program looks for %1 or %2 on the "
                              "search path (PATH); please install one of them.")
                   .arg(names.join(QStringLiteral(", ")), last));
}

void handover(const QUrl& url, listener told, int grace) {
    struct hearing {
        listener told;
        bool ended = false;
        bool ranforeground = false; // still ran after its grace
        void tell(heard h) {
            if (ended) return;
            ended = h != heard::running;
            ranforeground = ranforeground || h == heard::running;
            if (told) told(h);
        }
    };
    auto state = std::make_shared<hearing>();
    state->told = std::move(told);
    // A program without a GUI application (a build step, a core test) has no desktop to hand to.
    // An empty PATH must find nothing, not the current folder.
    const QString opener =
        !qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || qEnvironmentVariableIsEmpty("PATH")
            ? QString()
            : QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        state->tell(heard::refused);
        return;
    }
    // Never destroyed while it runs (a QProcess destroyed would kill the opener, and with it
    // the program it runs in the foreground), past the end of this run too; let go when it ends.
    static auto* running = new std::vector<QProcess*>; // never freed: the processes stay known
    auto* p = new QProcess;
    running->push_back(p);
    const auto letgo = [p] {
        running->erase(std::remove(running->begin(), running->end(), p), running->end());
        p->deleteLater();
    };
    p->setProgram(opener);
    p->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    p->setStandardInputFile(QProcess::nullDevice());
    // What it says goes where ours goes; no pipe that nobody reads can stop it.
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(p, &QProcess::errorOccurred, p, [state, letgo](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return; // the end is told by finished
        letgo();
        state->tell(heard::refused);
    });
    QObject::connect(p, &QProcess::finished, p, [state, letgo](int code, QProcess::ExitStatus status) {
        letgo();
        // An opener that ran past its grace ran the program in the foreground, which the user then
        // closed: how that program ended says nothing of whether it took the file.
        const bool took = state->ranforeground || (status == QProcess::NormalExit && code == 0);
        state->tell(took ? heard::took : heard::refused);
    });
    QTimer::singleShot(grace, p, [state] { state->tell(heard::running); });
    p->start();
}

bool openurl(const QUrl& url, std::function<void()> refused) {
    if (urlhook()) {
        if (urlhook()(url)) return true;
        if (refused) refused();
        return false;
    }
    // A refusal told before handover() returns was known at once.
    auto atonce = std::make_shared<int>(1); // 1: still inside handover(), 2: refused there
    handover(url, [atonce, refused](heard h) {
        if (h != heard::refused) return;
        if (*atonce == 1) *atonce = 2;
        if (refused) refused();
    });
    const bool refusednow = *atonce == 2;
    *atonce = 0;
    return !refusednow;
}

bool openfile(const QString& path, std::function<void()> refused) {
    return openurl(QUrl::fromLocalFile(path), std::move(refused));
}

void setcalculatorhook(std::function<bool()> hook) {
    calculatorhook() = std::move(hook);
}

void seturlhook(std::function<bool(const QUrl&)> hook) {
    urlhook() = std::move(hook);
}

} // namespace gildfern::launcher
