#pragma once
// The change-password window: the new password typed twice; when both agree it is stored
// for the next login. Loaded when opened and unloaded when closed.
#include "platform/gui/form.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gildfern {

class changpwform : public QDialog, public form {
    Q_OBJECT
  public:
    changpwform();
    void activation() override;

    // Opens the window modally over the opener and unloads it when it closes.
    static void showfrom(form* opener);

    void pwcmdOK_Click();
    void pwcmdCancel_Click();

    QLabel* Label1;
    QLineEdit* pwText1;
    QLabel* Label2;
    QLineEdit* pwText2;
    QPushButton* pwcmdOK;
    QPushButton* pwcmdCancel;
};

} // namespace gildfern
