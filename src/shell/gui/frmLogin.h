#pragma once
// The password window. Its load prepares what every later window needs (version, fixed
// palette, master file with a repaired book list, settings file, the general colour set);
// OK checks the password and hands over to the main window; Cancel ends the program.
#include "platform/gui/form.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gildfern {

class frmLogin : public QDialog, public form {
    Q_OBJECT
  public:
    frmLogin();
    void activation() override;

    void cmdOK_Click();
    void loginfrm_Click();

    QLabel* lblLabels1;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* loginfrm;

  public slots:
    void reject() override; // Esc and the close box: as Cancel
};

} // namespace gildfern
