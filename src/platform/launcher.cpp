#include "platform/launcher.h"

#include "platform/msgbox.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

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

bool openurl(const QUrl& url) {
    if (urlhook()) return urlhook()(url);
    // The desktop services live in the GUI application; without one there is nothing to ask.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    return QDesktopServices::openUrl(url);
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
