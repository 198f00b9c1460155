#pragma once
// The password window. Its load prepares what every later window needs (version, fixed
// palette, master file with a repaired book list, settings file, the general colour set);
// OK checks the password and hands over to the main window; Cancel ends the program. While the
// window waits for the password, the keys of the listed books are derived on a thread; while the
// password is checked (on a thread too), the first book and its month are read (startread),
// which the main window takes when the password is right.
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

    // What the start read beside the password check, for the main window's load (once).
    std::unique_ptr<startread::ahead> takeahead();
    // Waits for the keys derived while the window waits (tests, benches).
    void waitkeys() { startkeys.wait(); }

  public slots:
    void reject() override; // Esc and the close box: as Cancel

  private:
    void derivekeys();
    db::keyderiver startkeys;
    std::unique_ptr<startread::ahead> ahead;
};

} // namespace gildfern
