#include "support/otherprocess.h"

namespace gildfern::testkit {

namespace {

QStringList arguments(const QString& path, const QString& key, int everyms, const QString& script) {
    return {path, key, QString::number(everyms), script};
}

// The count the writer printed as it ended; -1 when it failed.
int commitsof(QProcess& p) {
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    bool ok = false;
    const int n = p.readAllStandardOutput().trimmed().toInt(&ok);
    return ok ? n : -1;
}

} // namespace

bool writeinotherprocess(const QString& path, const QString& key, const QString& script) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(GILDFERN_OTHER_WRITER), arguments(path, key, 0, script));
    return p.waitForStarted() && commitsof(p) == 1;
}

steadywriter::steadywriter(const QString& path, const QString& key, const QString& script, int everyms) {
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QStringLiteral(GILDFERN_OTHER_WRITER), arguments(path, key, everyms, script));
}

steadywriter::~steadywriter() {
    stop();
}

int steadywriter::stop() {
    if (stopped) return result;
    stopped = true;
    if (!writer.waitForStarted()) return result;
    writer.closeWriteChannel(); // the writer stops at the end of its input
    result = commitsof(writer);
    return result;
}

heldwrite::heldwrite(const QString& path, const QString& key, const QString& script) {
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QStringLiteral(GILDFERN_OTHER_WRITER), arguments(path, key, -1, script));
    // Its first line says that it holds the transaction; nothing within a minute: it failed.
    while (writer.waitForReadyRead(60000))
        if (writer.canReadLine()) {
            holding = writer.readLine().trimmed() == "held";
            break;
        }
}

heldwrite::~heldwrite() {
    release();
}

bool heldwrite::release() {
    if (released) return result;
    released = true;
    if (!writer.waitForStarted()) return false;
    writer.closeWriteChannel(); // the writer commits at the end of its input
    result = holding && commitsof(writer) == 1;
    return result;
}

} // namespace gildfern::testkit
