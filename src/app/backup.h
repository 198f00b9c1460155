#pragma once
// Backups of the data folder: each data file is copied page by page through its own keyed
// connection (a consistent copy even while the program holds it open), or through the run's own
// connection when the file it holds was removed or replaced under it; every copy is opened with
// the key and checked, and only a copy that passes replaces a file of the same name in the
// target. Other files of the target stay.
#include "app/config.h"
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace gildfern::backup {

struct result {
    QString target;      // the folder that receives data/
    QString folderfault; // set when the target or its data folder cannot be made or read
    QStringList failed;  // files (relative to the data folder) not copied or not passing the check
    // Files the run has open that were removed or replaced under it: copied through the run's
    // connection (taken), or not copied at all (lost).
    QStringList taken, lost;
    // What stands in the data folder that is no file to copy (a named pipe, a device, a socket, a
    // link to a folder or one that loops or leads nowhere), each with what it is. None is a data
    // file the run holds (those are taken above), so they do not fail the backup; they are named.
    QStringList leftout;
    bool ok() const { return folderfault.isEmpty() && failed.isEmpty() && lost.isEmpty(); }
    // The message that names what failed.
    QString failuretext() const;
    // Names the files taken through the run's connections; empty when there are none.
    QString takentext() const;
    // Names what was left out; empty when nothing was.
    QString leftouttext() const;
};

// Copies programfolder/data, with its files and sub-folders, into target/data. Only regular files
// and folders are copied: a link to a folder is not followed, and what is no regular file is
// never opened (leftout). A target that is,
// holds or lies inside the data folder (links and trailing separators resolved) is refused. The
// target is made when missing (one level: its parent must exist); target/data and the folders
// made in it are private (0700), every copy too (0600). Files named *.mdb are data files:
// copied through the database layer with key and checked with PRAGMA integrity_check; journal
// files are left out; any other file is copied as it is.
// open: the run's connections. A file of the data folder open on one of them that was removed or
// replaced under it is copied through that connection, as the run holds it, in place of whatever
// its name leads to now; but when the run holds that too (a book opened again after its file was
// put back), or an earlier connection of open took the name, it goes beside it as name.removed
// (name.removed2, ...), and taken says so.
result copydata(const QString& programfolder, const QString& target, const QString& key,
                const std::vector<db::connection*>& open = {});
// The backup of the run: its data folder with its key and every connection it has open
// (md().openconnections(): the book switched away from too, and the books kept because their
// files went).
result copyrun(const QString& target);

// The files of the run's data folder (relative to it) that the run holds although their names no
// longer lead to them (removed or replaced under it; the books kept for that too): the run holds
// their last copy, which goes when it ends unless a backup takes it.
QStringList heldonlyrun();

// A data file of the run (relative to the data folder) in the words the user knows it by: an
// account book by its name in the book list (names and files: the list's names and FileName
// values, position by position), the other files by what they hold; a file that is none of those
// by its name.
QString userwords(const QString& relative, const QString& programfolder, const std::vector<QString>& names,
                  const std::vector<QString>& files);
// heldonlyrun() in those words, with the run's book list.
QStringList heldonlyrunwords();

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
// The same, naming the files taken through the run's connections.
QString completedtext(const result& r, const config::settings& s);
// The instructions for restoring a backup by hand (with the key note).
QString restoretext(const QString& programfolder, const config::settings& s);

} // namespace gildfern::backup
