#pragma once
// The record of a card or check account: company, name, number, expiry, settling day, demand
// period, paying bank account, limits, issue date and memo. Modal; opened from the asset overview
// in its card mode (1 create, 0 edit the record cardeditnum).
#include "platform/gui/form.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gildfern {

class datebox;

class zjasancard1 : public QDialog, public form {
    Q_OBJECT
  public:
    zjasancard1(); // the load: lists filled, this year, "Jan", "1 day", the first bank account
    static void showfrom(form* opener);

    void activation() override;
    void cleanfromnow();
    void textdisplay();
    void inputsave_click(); // also F5
    void Combo7_click();    // first day of the demand period -> its last day
    void Combo8_click();    // last day -> first day
    void done(int r) override;

    QGroupBox* Frame1;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8;
    QPlainTextEdit* Text9;
    QComboBox *Combo1, *Combo2, *Combo3, *Combo4, *Combo5, *Combo6, *Combo7, *Combo8;
    datebox* DTPicker1;
    QPushButton* inputsave;

  private:
    int loadready = 0;
};

} // namespace gildfern
