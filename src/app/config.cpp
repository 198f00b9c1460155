#include "app/config.h"

#include "platform/privatefiles.h"

#include <QSettings>

namespace gildfern::config {

namespace {

QString read(const QString& programfolder, const QString& key, const QString& fallback) {
    QSettings ini(inipath(programfolder), QSettings::IniFormat);
    QString v = ini.value(key).toString();
    return v.isEmpty() ? fallback : v;
}

} // namespace

QString inipath(const QString& programfolder) { return programfolder + QStringLiteral("/gildfern.ini"); }

QString defaultdatabasepassword() { return QStringLiteral("GF36K2-W8N4QZ7T-M5R"); }
QString defaultinitialpassword() { return QStringLiteral("6045"); }

QString databasepassword(const QString& programfolder) {
    return read(programfolder, QStringLiteral("database/password"), defaultdatabasepassword());
}

QString exposedwarning(const QString& programfolder) {
    const QString ini = inipath(programfolder);
    if (!privatefiles::readablebyothers(ini)) return QString();
    return ini + QStringLiteral(" can be read by other users of this computer. It may hold the database "
                                "password: make it readable only by you (mode 600).");
}

QString initialpassword(const QString& programfolder) {
    return read(programfolder, QStringLiteral("login/initialpassword"), defaultinitialpassword());
}

} // namespace gildfern::config
