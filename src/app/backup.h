#pragma once
// Backups of the data folder: each data file is copied page by page through its own keyed
// connection (a consistent copy even while the program holds it open), every copy is opened
// with the key and checked, and only a copy that passes replaces a file of the same name in
// the target. Other files of the target stay.
#include "app/config.h"
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace gildfern::backup {

struct result {
    QString target;      // the folder that receives data/
    QString folderfault; // set when the target or its data folder cannot be made or read
    QStringList failed;  // files (relative to the data folder) not copied or not passing the check
    bool ok() const { return folderfault.isEmpty() && failed.isEmpty(); }
    // The message that names what failed.
    QString failuretext() const;
};

// Copies programfolder/data, with its files and sub-folders, into target/data. A target that is,
// holds or lies inside the data folder (links and trailing separators resolved) is refused. The
// target is made when missing (one level: its parent must exist); target/data and the folders
// made in it are private (0700), every copy too (0600). Files named *.mdb are data files:
// copied through the database layer with key and checked with PRAGMA integrity_check; journal
// files are left out; any other file is copied as it is.
result copydata(const QString& programfolder, const QString& target, const QString& key);

// The exit window's default location: programfolder + "/backup".
QString defaultfolder(const QString& programfolder);
// The exit window's location from table2 (settings file); the row is added, or its Null
// location filled, with the default.
QString exitfolder(db::connection& setup, const QString& programfolder);
// Stores a picked location in table2 (adds the row when the table is empty).
void storeexitfolder(db::connection& setup, const QString& folder);

// The menu backup's target: the picked folder + "backup" + the day as YY-MM-DD.
QString menutarget(const QString& picked, const QDate& day);
// Said with every backup made with a database key other than the default: the copies open
// only with that key, kept in gildfern.ini. Empty for the default key. The key itself is never
// written anywhere near the copies.
QString keynote(const config::settings& s);
// The message after a menu backup that worked (with the key note).
QString completedtext(const QString& target, const config::settings& s);
// The instructions for restoring a backup by hand (with the key note).
QString restoretext(const QString& programfolder, const config::settings& s);

} // namespace gildfern::backup
