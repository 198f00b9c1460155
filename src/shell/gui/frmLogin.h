#pragma once
// The password window. Its load prepares what every later window needs (version, fixed
// palette, master file with a repaired book list, settings file, the general colour set);
// OK checks the password and hands over to the main window; Cancel ends the program. While the
// window waits for the password, the keys of the listed books are derived on a thread; while the
// password is checked (on a thread too), the first book and its month are read (startread),
// which the main window takes when the password is right; those reads stop the moment the check
// finds the password wrong, so that a wrong one is told at once. Esc or the close box during the
// check ends the program before the login writes anything.
#include "platform/gui/form.h"
#include "platform/keyderiver.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gildfern {

namespace startread {
struct ahead;
}
namespace password {
class check;
}

class main;

class frmLogin : public QDialog, public form {
    Q_OBJECT
  public:
    frmLogin();
    ~frmLogin() override;
    void activation() override;

    void cmdOK_Click();
    void loginfrm_Click();

    QLabel* lblLabels1;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* loginfrm;

    // Waits for the keys derived while the window waits (tests, benches).
    void waitkeys() { startkeys.wait(); }

  public slots:
    void reject() override; // Esc and the close box: as Cancel

  private:
    void derivekeys();
    // The book list's repair; tell: a failure other than a lock is told.
    void repairbooklist(bool tell);
    void repairnow(bool tell);
    // Runs the window's events until the check has its answer, or the user leaves.
    void awaitcheck(const password::check& pending);
    db::keyderiver startkeys;
    // The main window's controls, built while the window waits for the password (not loaded, not
    // shown): the check then has the machine to itself but for the reads and the load beside it.
    std::unique_ptr<main> waitingmain;
    bool checking = false;    // OK's check is under way
    bool repairlater = false; // the book list's repair met another program's lock
    bool leaving = false;     // Esc or the close box came meanwhile
};

} // namespace gildfern
