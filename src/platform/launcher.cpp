#include "platform/launcher.h"

#include "platform/msgbox.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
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

bool handover(const QUrl& url) {
    // A program without a GUI application (a build step, a core test) has no desktop to hand to.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    // An empty PATH must find nothing, not the current folder.
    if (qEnvironmentVariableIsEmpty("PATH")) return false;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return false;
    auto* p = new QProcess;
    p->setProgram(opener);
    p->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    p->setStandardInputFile(QProcess::nullDevice());
    // What it says goes where ours goes; no pipe that nobody reads can stop it.
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start();
    if (!p->waitForStarted(openerpatience)) {
        delete p;
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (p->waitForFinished(50) || p->state() == QProcess::NotRunning) break;
        if (waited.elapsed() >= openerpatience) {
            // Taken: the opener runs the program in the foreground. It is left running, past
            // the end of this run too (a QProcess destroyed would kill it), and let go when it ends.
            static auto* running = new std::vector<QProcess*>; // never freed: the processes stay known
            running->push_back(p);
            QObject::connect(p, &QProcess::finished, p, [p] {
                running->erase(std::remove(running->begin(), running->end(), p), running->end());
                p->deleteLater();
            });
            return true;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    const bool took = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
    delete p;
    return took;
}

bool openurl(const QUrl& url) {
    if (urlhook()) return urlhook()(url);
    return handover(url);
}

bool openfile(const QString& path) {
    return openurl(QUrl::fromLocalFile(path));
}

void setcalculatorhook(std::function<bool()> hook) {
    calculatorhook() = std::move(hook);
}

void seturlhook(std::function<bool(const QUrl&)> hook) {
    urlhook() = std::move(hook);
}

} // namespace gildfern::launcher
