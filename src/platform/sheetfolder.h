#pragma once
// The private folders that hold written workbooks for the spreadsheet program. Each stays after
// its run (the spreadsheet program may still have a file open), held by its run with a lock; a
// later start removes the folders that it can prove this program made and that no one uses.
//
// Proof is a mark the program writes into the folder as it makes it: a file naming the folder
// itself (its device, inode and name, so a copy of the mark elsewhere, or the folder under a name
// the user gave it, proves nothing) and then every file the program writes there: its name before
// the file exists, then its inode before a byte is written into it. A folder without a mark that
// fits is never touched, whatever its name and wherever the temporary folder lies.
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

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

// Whether path leads to the folder this run holds (and not to another put in its place).
bool isheld(const QString& path);

// Notes in the mark of the held folder the file at path (in that folder), makes it empty and
// private, and notes what it is: call it before anything is written there, so that a run ended
// at any point of an export leaves nothing a later start cannot remove. False, with nothing made,
// when the name is taken or could not be noted: nothing is to be written there then.
bool newfile(const QString& path);

// The base folders: the user's runtime folder when there is a usable one, and the temporary folder
// (TMPDIR, or /tmp when that names no folder).
QStringList basefolders();

// Removes, in each base folder, the folders of earlier runs that this program can prove its own:
// named by foldertemplate(), real folders (not links) of this user closed to others, carrying a
// mark that names them under that name, holding nothing but the files the mark lists (each the
// file the program made, with no other name, or, when the run ended before it noted what the file
// was, an empty one), none of them changed for the quiet time, held open or locked by any
// process, and the folder held by no running copy. Anything else is left untouched.
//
// Before it removes anything, a folder is moved aside under a name of its own and checked there,
// so that no one can save into it meanwhile by its path; each file is removed only as the very
// file that was checked, after it stood under a name no one else uses with a lease on it for a
// settle time (an open that had found it before shows by then), and the folder is given back
// under its name when anything is not as checked. Returns how many folders were removed.
int sweepfolders(const QStringList& bases, std::chrono::seconds quiet);
// The same in basefolders(), quiet for a minute: at start-up.
int sweepfolders();

// Tests: called with the descriptor that holds the lease on each file the sweep is about to remove,
// once the lease has stood its settle time, right before the last look at the file and its lease;
// nullptr removes it.
void setsweepseam(std::function<void(int leasefd)> seam);

} // namespace gildfern::sheet
