#pragma once
// Settings read from gildfern.ini in the program folder. Secrets are not built into the
// code; when the file or a key is absent the default values below apply.
#include <QString>

namespace gildfern::config {

QString inipath(const QString& programfolder);

// Key shared by every data file (ini key database/password).
QString databasepassword(const QString& programfolder);
// Password stored for a new installation (ini key login/initialpassword).
QString initialpassword(const QString& programfolder);

QString defaultdatabasepassword();
QString defaultinitialpassword();

// The start-up warning when gildfern.ini, which may hold the database password in clear, can be
// read by other accounts; empty when it is missing or private.
QString exposedwarning(const QString& programfolder);

} // namespace gildfern::config
