#pragma once
// The private folders that hold written workbooks for the spreadsheet program. Each stays after
// its run (the spreadsheet program may still have a file open), held by its run with a lock; the
// next start removes the folders that no running copy holds.
#include <QString>
#include <QStringList>
#include <chrono>

namespace gildfern::sheet {

// The name of such a folder in its base folder: "gildfern-" and six letters or digits.
QString foldertemplate();

// Holds the folder for the rest of the run (a lock on it), so that no start removes it meanwhile.
void holdfolder(const QString& path);

// The base folders: the user's runtime folder when there is a usable one, and the temporary folder.
QStringList basefolders();

// Removes, in each base folder, the folders of earlier runs: only folders named by
// foldertemplate(), real folders (not links) of this user closed to others, unchanged for the
// quiet time and held by no running copy. Their files (and links, not what they point to) go; a
// folder that holds a folder is left whole. Returns how many folders were removed.
int sweepfolders(const QStringList& bases, std::chrono::seconds quiet);
// The same in basefolders(), quiet for a minute: at start-up.
int sweepfolders();

} // namespace gildfern::sheet
