#include "support/readback.h"

#include "platform/sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QProcess>
#include <QRegularExpression>

namespace gildfern::testkit {

QString output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::vector<pdfword> pdfwords(const QString& pdf) {
    std::vector<pdfword> all;
    static const QRegularExpression re(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    for (auto m = re.globalMatch(
             output(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
         m.hasNext();) {
        const auto hit = m.next();
        all.push_back({hit.captured(4), hit.captured(1).toDouble(), hit.captured(3).toDouble(),
                       hit.captured(2).toDouble()});
    }
    return all;
}

pdfword firstword(const std::vector<pdfword>& all, const QString& text) {
    for (const pdfword& w : all)
        if (w.text == text) return w;
    return {};
}

xlsxsheet readxlsx(const QString& path) {
    xlsxsheet s;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(GILDFERN_SOURCE_DIR "/tests/platform/readxlsx.py"), path});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        s.failure = QStringLiteral("readxlsx.py failed (needs /usr/bin/python3 with openpyxl): ") +
                    p.errorString() + QStringLiteral("\n") + QString::fromUtf8(p.readAllStandardError());
        return s;
    }
    QJsonParseError err;
    s.json = QJsonDocument::fromJson(p.readAllStandardOutput(), &err).object();
    if (err.error != QJsonParseError::NoError)
        s.failure = QStringLiteral("readxlsx.py wrote no readable JSON: ") + err.errorString();
    else if (s.json.isEmpty())
        s.failure = QStringLiteral("readxlsx.py reported nothing");
    return s;
}

recordingopener::recordingopener() {
    sheet::setopener([this](const QString& path) {
        opened << path;
        return answer;
    });
}

recordingopener::~recordingopener() {
    sheet::setopener({});
    for (const QString& f : opened) {
        QFile::remove(f);
        QDir().rmdir(QFileInfo(f).path()); // only when nothing else is left in it
    }
}

} // namespace gildfern::testkit
