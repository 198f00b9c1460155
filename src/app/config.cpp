#include "app/config.h"

#include "platform/privatefiles.h"

#include <QFile>
#include <QStringDecoder>
#include <map>
#include <sqlite3.h>

namespace gildfern::config {

namespace {

const QString databasekey = QStringLiteral("database/password");
const QString initialkey = QStringLiteral("login/initialpassword");

bool blank(QChar c) {
    return c == u' ' || c == u'\t';
}

QString trimblanks(const QString& t) {
    qsizetype a = 0, b = t.size();
    while (a < b && blank(t[a]))
        ++a;
    while (b > a && blank(t[b - 1]))
        --b;
    return t.mid(a, b - a);
}

struct entry {
    QString value;
    int line = 0;
};

// The settings of the file by their whole key ("section/key"), or the first fault met.
struct inifile {
    std::map<QString, entry> values;
    QString fault;
};

inifile load(const QString& path) {
    inifile ini;
    QFile f(path);
    if (!f.exists()) return ini;
    if (!f.open(QIODevice::ReadOnly)) {
        ini.fault = path + QStringLiteral(" cannot be read: ") + f.errorString() + QLatin1Char('.');
        return ini;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(f.readAll());
    if (utf8.hasError()) {
        ini.fault = path + QStringLiteral(" is not UTF-8 text.");
        return ini;
    }
    QString section;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (i == 0 && line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
        if (line.endsWith(u'\r')) line.chop(1);
        const QString t = trimblanks(line);
        if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#')) continue;
        if (t.startsWith(u'[') && t.endsWith(u']')) {
            section = trimblanks(t.mid(1, t.size() - 2));
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue; // not a setting
        const QString key = trimblanks(line.left(eq));
        const QString whole =
            section.isEmpty() || section == QLatin1String("General") ? key : section + u'/' + key;
        const int number = int(i) + 1;
        auto [at, added] = ini.values.try_emplace(whole, entry{trimblanks(line.mid(eq + 1)), number});
        if (!added && (whole == databasekey || whole == initialkey)) {
            ini.fault = path + QStringLiteral(" sets %1 twice (lines %2 and %3). Keep one of them.")
                                   .arg(whole)
                                   .arg(at->second.line)
                                   .arg(number);
            return ini;
        }
    }
    return ini;
}

struct setting {
    QString value;
    QString fault;
};

setting lookup(const QString& programfolder, const QString& key, const QString& fallback) {
    const QString path = inipath(programfolder);
    const inifile ini = load(path);
    if (!ini.fault.isEmpty()) return {QString(), ini.fault};
    const auto it = ini.values.find(key);
    if (it == ini.values.end() || it->second.value.isEmpty()) return {fallback, QString()};
    const QString& v = it->second.value;
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        return {QString(), path + QStringLiteral(": the value of %1 is in quotes. Values are read exactly as "
                                                 "written, quotes included: write it without them.")
                                      .arg(key)};
    return {v, QString()};
}

// The initial password must be one the password box can take: at most 12 characters, none of
// them a control character.
setting initialsetting(const QString& programfolder) {
    setting s = lookup(programfolder, initialkey, defaultinitialpassword());
    if (!s.fault.isEmpty()) return s;
    const QString path = inipath(programfolder);
    if (s.value.size() > maxpassword)
        return {QString(),
                path + QStringLiteral(": %1 has %2 characters, but the password box takes at most %3.")
                           .arg(initialkey)
                           .arg(s.value.size())
                           .arg(maxpassword)};
    for (QChar c : s.value)
        if (c.category() == QChar::Other_Control)
            return {QString(), path + QStringLiteral(": %1 holds a character that cannot be typed in the "
                                                     "password box.")
                                          .arg(initialkey)};
    return s;
}

QString valueof(const setting& s) {
    if (!s.fault.isEmpty()) throw error(s.fault);
    return s.value;
}

} // namespace

error::error(const QString& message) : db::error(SQLITE_ERROR, message.toStdString()) {}

QString inipath(const QString& programfolder) {
    return programfolder + QStringLiteral("/gildfern.ini");
}

QString defaultdatabasepassword() {
    return QStringLiteral("GF36K2-W8N4QZ7T-M5R");
}
QString defaultinitialpassword() {
    return QStringLiteral("6045");
}

QString databasepassword(const QString& programfolder) {
    return valueof(lookup(programfolder, databasekey, defaultdatabasepassword()));
}

QString initialpassword(const QString& programfolder) {
    return valueof(initialsetting(programfolder));
}

QString startfault(const QString& programfolder) {
    QString fault = lookup(programfolder, databasekey, defaultdatabasepassword()).fault;
    if (fault.isEmpty()) fault = initialsetting(programfolder).fault;
    return fault.isEmpty() ? QString() : fault + QStringLiteral("\n\nCorrect it and start Gildfern again.");
}

QString exposedwarning(const QString& programfolder) {
    const QString ini = inipath(programfolder);
    if (!privatefiles::readablebyothers(ini)) return QString();
    return ini + QStringLiteral(" can be read by other users of this computer. It may hold the database "
                                "password: make it readable only by you (mode 600).");
}

} // namespace gildfern::config
