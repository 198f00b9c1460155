#include "app/config.h"

#include "platform/privatefiles.h"
#include "platform/regularfile.h"

#include <QStringDecoder>
#include <QStringList>
#include <map>

namespace gildfern::config {

namespace {

const QString databasekey = QStringLiteral("database/password");
const QString initialkey = QStringLiteral("login/initialpassword");

// Blanks around a name or a value, as a user sees them: every Unicode space and the
// invisible marks an editor may leave (zero-width space and joiners, the byte-order mark).
bool blank(QChar c) {
    switch (c.unicode()) {
    case 0x180E:
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
        return true;
    default:
        return c.isSpace();
    }
}

QString trimblanks(const QString& t) {
    qsizetype a = 0, b = t.size();
    while (a < b && blank(t[a]))
        ++a;
    while (b > a && blank(t[b - 1]))
        --b;
    return t.mid(a, b - a);
}

// The lines of the text, whatever ends them: CR LF, LF or CR alone.
QStringList splitlines(const QString& text) {
    QStringList lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines << text.mid(from, i - from);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        from = i + 1;
    }
    lines << text.mid(from);
    return lines;
}

struct entry {
    QString value;
    int line = 0;
};

// The settings of the file by their whole key ("section/key"), or the first fault met.
struct inifile {
    std::map<QString, entry> values;
    QString fault;
    bool found = false; // the file exists
};

QString where(const QString& path, int line) {
    return path + QStringLiteral(", line %1: ").arg(line);
}

QString knownnames() {
    return QStringLiteral("Gildfern reads only %1 and %2").arg(databasekey, initialkey);
}

inifile load(const QString& path) {
    inifile ini;
    // Read only when it is a regular file of a settings file's size, found out without waiting: a
    // named pipe would hold the start (and the one-copy lock) for ever, a link to a device or a
    // huge file would fill the memory.
    const regularfile::smallfile f = regularfile::readsmall(path);
    if (!f.found) return ini;
    ini.found = true;
    if (!f.fault.isEmpty()) {
        ini.fault = f.fault;
        return ini;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(f.bytes);
    if (utf8.hasError()) {
        ini.fault = path + QStringLiteral(" is not UTF-8 text.");
        return ini;
    }
    // Names are compared without regard to case, as the user may write "[Database]" or
    // "Password"; a name the program does not know is refused rather than passed over, since a
    // misspelt one would leave the files keyed with the built-in default.
    QString section;
    const QStringList lines = splitlines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i) + 1;
        const QString t = trimblanks(lines[i]);
        if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#')) continue;
        if (t.startsWith(u'[') && t.endsWith(u']')) {
            section = trimblanks(t.mid(1, t.size() - 2)).toLower();
            if (section == QLatin1String("general")) section.clear();
            if (!section.isEmpty() && section != QLatin1String("database") &&
                section != QLatin1String("login")) {
                ini.fault =
                    where(path, number) + QStringLiteral("the section [%1] is not one of Gildfern's. %2.")
                                              .arg(trimblanks(t.mid(1, t.size() - 2)), knownnames());
                return ini;
            }
            continue;
        }
        const qsizetype eq = t.indexOf(u'=');
        if (eq < 0) {
            ini.fault = where(path, number) +
                        QStringLiteral("\"%1\" is no setting: write name=value.").arg(t.left(80));
            return ini;
        }
        const QString key = trimblanks(t.left(eq));
        const QString whole = (section.isEmpty() ? key : section + u'/' + key).toLower();
        if (whole != databasekey && whole != initialkey) {
            ini.fault =
                where(path, number) + QStringLiteral("%1 is not a setting of Gildfern. %2.")
                                          .arg(section.isEmpty() ? key : section + u'/' + key, knownnames());
            return ini;
        }
        const QString value = trimblanks(t.mid(eq + 1));
        if (value.isEmpty()) {
            ini.fault = where(path, number) +
                        QStringLiteral("%1 is empty. Write the password, or leave the line out.").arg(whole);
            return ini;
        }
        auto [at, added] = ini.values.try_emplace(whole, entry{value, number});
        if (!added) {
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
    int line = 0; // where the file sets it; 0: the default
};

setting lookup(const inifile& ini, const QString& path, const QString& key, const QString& fallback) {
    const auto it = ini.values.find(key);
    if (it == ini.values.end()) return {fallback, QString(), 0};
    const QString& v = it->second.value;
    // Quotes are not taken off: a value quoted out of habit would otherwise become a key with
    // its quotes in it, and the files would open under none the user meant.
    for (QChar q : {u'"', u'\''})
        if (v.size() >= 2 && v.startsWith(q) && v.endsWith(q))
            return {QString(),
                    where(path, it->second.line) +
                        QStringLiteral("the value of %1 is in quotes. Values are read exactly as written, "
                                       "quotes included: write it without them.")
                            .arg(key),
                    it->second.line};
    return {v, QString(), it->second.line};
}

// The initial password must be one the password box can take: at most 12 characters, none of
// them a control character.
setting initialsetting(const inifile& ini, const QString& path) {
    setting s = lookup(ini, path, initialkey, defaultinitialpassword());
    if (!s.fault.isEmpty()) return s;
    if (s.value.size() > maxpassword)
        return {QString(),
                where(path, s.line) +
                    QStringLiteral("%1 has %2 characters, but the password box takes at most %3.")
                        .arg(initialkey)
                        .arg(s.value.size())
                        .arg(maxpassword),
                s.line};
    for (QChar c : s.value)
        if (c.category() == QChar::Other_Control)
            return {QString(),
                    where(path, s.line) + QStringLiteral("%1 holds a character that cannot be typed in the "
                                                         "password box.")
                                              .arg(initialkey),
                    s.line};
    return s;
}

} // namespace

QString inipath(const QString& programfolder) {
    return programfolder + QStringLiteral("/gildfern.ini");
}

QString defaultdatabasepassword() {
    return QStringLiteral("GF36K2-W8N4QZ7T-M5R");
}
QString defaultinitialpassword() {
    return QStringLiteral("6045");
}

checked readatstart(const QString& programfolder) {
    const QString path = inipath(programfolder);
    const inifile ini = load(path);
    QString fault = ini.fault;
    const setting key = lookup(ini, path, databasekey, defaultdatabasepassword());
    if (fault.isEmpty()) fault = key.fault;
    const setting initial = initialsetting(ini, path);
    if (fault.isEmpty()) fault = initial.fault;
    if (!fault.isEmpty())
        return {std::nullopt, fault + QStringLiteral("\n\nCorrect it and start Gildfern again.")};
    settings s;
    s.databasepassword = key.value;
    s.initialpassword = initial.value;
    if (ini.found) s.file = path;
    s.keyfromfile = key.line != 0;
    return {s, QString()};
}

namespace {
settings& held() {
    static settings s;
    return s;
}
} // namespace

const settings& run() {
    return held();
}

void use(const settings& s) {
    held() = s;
}

QString exposedwarning(const QString& programfolder) {
    const QString ini = inipath(programfolder);
    if (!privatefiles::readablebyothers(ini)) return QString();
    return ini + QStringLiteral(" can be read by other users of this computer. It may hold the database "
                                "password: make it readable only by you (mode 600).");
}

} // namespace gildfern::config
