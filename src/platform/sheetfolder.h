#pragma once
// The private folders that hold written workbooks for the spreadsheet program. Each stays after
// its run (the spreadsheet program may still have a file open), held by its run with a lock; a
// later start removes the folders that it can prove this program made and that no one uses.
//
// Proof is a mark the program writes into the folder as it makes it: a file naming the folder
// itself (its device and inode, so a copy of the mark elsewhere proves nothing) and then every
// file the program wrote there (its name and inode). A folder without a mark that fits is
// never touched, whatever its name and wherever the temporary folder lies.
#include <QString>
#include <QStringList>
#include <chrono>

namespace gildfern::sheet {

// The name of such a folder in its base folder: "gildfern-" and six letters or digits.
QString foldertemplate();
// The mark's file name inside the folder.
QString markname();

// Makes a folder named by foldertemplate() in base, private to this user, holds it for the rest
// of the run and marks it as this program's. Empty on failure, with the reason in error.
QString makefolder(const QString& base, QString* error);

// Holds the folder for the rest of the run (a lock on it), so that no start removes it meanwhile.
void holdfolder(const QString& path);

// Notes in the mark of the held folder that the program wrote the file at path (in that folder).
// A file not noted there is never removed by a sweep. False when it could not be noted.
bool notefile(const QString& path);

// The base folders: the user's runtime folder when there is a usable one, and the temporary folder.
QStringList basefolders();

// Removes, in each base folder, the folders of earlier runs that this program can prove its own:
// named by foldertemplate(), real folders (not links) of this user closed to others, carrying a
// mark that names them, holding nothing but the files the mark lists (each the file the program
// wrote, with no other name), none of them changed for the quiet time, held open or locked by any
// process, and the folder held by no running copy. Anything else is left untouched. Returns how
// many folders were removed.
int sweepfolders(const QStringList& bases, std::chrono::seconds quiet);
// The same in basefolders(), quiet for a minute: at start-up.
int sweepfolders();

} // namespace gildfern::sheet
