#pragma once
// The exit window: Backup (copy the data folder to the location kept in table2, then end),
// Exit (end) and Cancel (exitcancel = 1, back to the program). A click on the location picks
// another folder. Made anew for each showing.
#include "platform/gui/form.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gildfern {

class endbackup : public QDialog, public form {
    Q_OBJECT
  public:
    endbackup();
    void activation() override;

    // How the window was left when the program goes on.
    enum class left {
        cancel,       // Cancel (exitcancel = 1)
        closed,       // closed by other means (Alt+F4, the window's close; exitcancel unchanged)
        backupfailed, // closed by other means after a backup in it failed
        ended,        // Backup or Exit ended the run
    };
    // Shows the window modally over the opener. Returns only when the program goes on: after
    // Cancel, or when closed by other means (Alt+F4, the window's close); the opener decides then.
    // Backup and Exit end the run inside the window (programending()); a backup that failed keeps
    // the window open.
    static left showfrom(form* opener);

    // The folder copy into the location shown in Text1 (the window's procedure `endbackup`;
    // the class name is taken by the window). True when every file was copied and checked;
    // otherwise the failure is shown, naming the files. Files the run holds that were removed or
    // replaced under it are copied as the run holds them, and named in a message.
    bool backup();

    void bendcmm_Click();
    // Exit without a backup; when the run holds the last copy of a file removed or replaced under
    // it, the user is told so first, naming it as the user knows it (backup::userwords()): Yes makes
    // the backup (as bendcmm_Click()), No ends without it, Cancel (Esc, the box's close) goes back.
    void endcmm_Click();
    void cancelcmm_Click();
    void Text1_Click();

    QPushButton* bendcmm;
    QPushButton* endcmm;
    QPushButton* cancelcmm;
    QLabel* Label1;
    QLineEdit* Text1;

  private:
    bool cancelled = false, failed = false, ended = false;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace gildfern
