#pragma once
// Settings read from gildfern.ini in the program folder. Secrets are not built into the
// code; when the file or a key is absent the default values below apply.
//
// The file is read exactly as written, not as a list or an escaped text: "[section]" lines
// open a section, "name=value" lines set a setting of it, lines that begin with ";" or "#" are
// comments. Lines may end in CR LF, LF or CR alone. Sections and names are compared without
// regard to case; blanks around them and around the value (Unicode spaces and invisible marks
// included) are left out. A value holds every other character up to the end of its line, commas,
// semicolons and backslashes included. A setting may also be written whole
// ("database/password=...") before the first section or under [General].
// What cannot be read that way (an unreadable file, a line that is no setting, a section or name
// the program does not know, an empty value, a setting given twice, a value in quotes, an initial
// password that cannot be typed in the password box) is refused with the file and the line,
// never guessed.
#include "platform/db.h"

#include <QString>

namespace gildfern::config {

// A setting that gildfern.ini holds in a form that is refused. A database error too, so that
// a file edited while the program runs is reported where a data file fails to open.
class error : public db::error {
  public:
    explicit error(const QString& message);
};

QString inipath(const QString& programfolder);

// Key shared by every data file (ini key database/password). Throws config::error.
QString databasepassword(const QString& programfolder);
// Password stored for a new installation (ini key login/initialpassword). Throws config::error.
QString initialpassword(const QString& programfolder);

QString defaultdatabasepassword();
QString defaultinitialpassword();

// The password box takes at most this many characters.
constexpr int maxpassword = 12;

// The start-up check of gildfern.ini: empty when both settings can be used as written; else the
// message that names the file and the setting and ends the start.
QString startfault(const QString& programfolder);

// The start-up warning when gildfern.ini, which may hold the database password in clear, can be
// read by other accounts; empty when it is missing or private.
QString exposedwarning(const QString& programfolder);

} // namespace gildfern::config
