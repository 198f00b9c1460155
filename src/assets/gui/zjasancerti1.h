#pragma once
// The stock account record window: creates an account (the overview's certimode 1) or edits the
// account certieditnum, then refreshes the overview and closes.
#include "platform/gui/form.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gildfern {

class datebox;

class zjasancerti1 : public QDialog, public form {
    Q_OBJECT
  public:
    zjasancerti1(); // the load
    static void showfrom(form* opener);

    void activation() override;
    void cleanfromnow();
    void textdisplay();
    void inputsave_click(); // also F5
    void done(int r) override;

    QGroupBox* Frame1;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6;
    datebox* DTPicker1;
    QPlainTextEdit* Text7;
    QPushButton* inputsave;

  private:
    bool loaded = false;
};

} // namespace gildfern
