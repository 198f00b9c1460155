#pragma once
// The main window's menu entries "Backup" and "How to restore backup data..".
class QWidget;

namespace gildfern {

// "Backup": the user picks a folder; the data folder is copied into that folder + "backup" +
// today as YY-MM-DD, and the location and "Backup completed!" are shown. Cancel in the folder
// dialog stops quietly; a failure is shown naming what failed. True when the copy was made.
bool backupmenu_Click(QWidget* parent);

// "How to restore backup data..": the restore instructions.
void howreapair_Click();

} // namespace gildfern
