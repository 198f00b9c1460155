#pragma once
// The transfer between two bank accounts: the paying account pays amount + service charge, the
// receiving one gets the amount, optionally with a ledger item of the total; all in one
// transaction. Opened modally from the account register.
#include "platform/gui/form.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gildfern {

class datebox;

class zjasanbank4 : public QDialog, public form {
    Q_OBJECT
  public:
    zjasanbank4(); // the load
    static void showfrom(form* opener);
    void activation() override;
    void viewjangbu();
    void inputsave_click(); // also F5
    void opencodeview();    // F7
    void done(int r) override;

    datebox* DTPicker1;
    QLineEdit* Text9;
    QComboBox *Combo1, *Combo2;
    QLineEdit *Text11, *Text1;
    QPlainTextEdit* Text14;
    QGroupBox* Frame1;
    QCheckBox* Check2;
    QComboBox* combojangbu;
    QLineEdit* Text13;
    QPushButton* inputsave;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace gildfern
