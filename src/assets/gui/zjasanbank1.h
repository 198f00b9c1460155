#pragma once
// The bank account record window: creates an account (the overview's bankmode 1) or edits the
// account bankeditnum, then refreshes the overview and closes.
#include "platform/gui/form.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gildfern {

class zjasanbank1 : public QDialog, public form {
    Q_OBJECT
  public:
    zjasanbank1();
    static void showfrom(form* opener);

    void activation() override;
    void cleanfromnow();
    void textdisplay();
    void inputsave_click(); // also F5
    void done(int r) override;

    QGroupBox* Frame1;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text6, *Text7, *Text8;
    QComboBox* Combo1; // "Include to asset:"
    QPlainTextEdit* Text10;
    QPushButton* inputsave;
};

} // namespace gildfern
