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
// What cannot be read that way (an unreadable file, one that is no regular file or larger than a
// settings file holds, found out without waiting on it, a line that is no setting, a section or name
// the program does not know, an empty value, a setting given twice, a value in single or double
// quotes, an initial password that cannot be typed in the password box) is refused with the file
// and the line, never guessed.
//
// The file is read once, at start, where it is checked: the run keeps what was read then, so an
// edit takes effect at the next start and never reaches a running window.
#include <QString>
#include <optional>

namespace gildfern::config {

QString inipath(const QString& programfolder);

QString defaultdatabasepassword();
QString defaultinitialpassword();

// The password box takes at most this many characters.
constexpr int maxpassword = 12;

// What the run uses, as gildfern.ini set it at start (the defaults where it set nothing).
struct settings {
    QString databasepassword = defaultdatabasepassword(); // key shared by every data file
    QString initialpassword = defaultinitialpassword();   // stored for a new installation
    QString file;                                         // gildfern.ini when there was one; else empty
    bool keyfromfile = false;                             // the file set database/password
};

// The one read of gildfern.ini. Without a fault there are settings; with one there are none, and
// the fault is the message that names the file and the line and ends the start.
struct checked {
    std::optional<settings> values;
    QString fault;
};
checked readatstart(const QString& programfolder);

// The settings of the run: what the start read (use), the defaults until then. Every use of a
// key or password after start reads them here, never the file.
const settings& run();
void use(const settings& s);

// The start-up warning when gildfern.ini, which may hold the database password in clear, can be
// read by other accounts; empty when it is missing or private.
QString exposedwarning(const QString& programfolder);

} // namespace gildfern::config
