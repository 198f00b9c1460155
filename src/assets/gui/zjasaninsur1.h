#pragma once
// The insurance policy record window: creates a policy (the overview's insurmode 1) or edits the
// policy insureditnum, then refreshes the overview and closes.
#include "platform/gui/form.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gildfern {

class datebox;

class zjasaninsur1 : public QDialog, public form {
    Q_OBJECT
  public:
    zjasaninsur1(); // the load
    static void showfrom(form* opener);

    void activation() override;
    void cleanfromnow();
    void textdisplay();
    void inputsave_click(); // also F5
    void done(int r) override;

    QGroupBox* Frame1;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9;
    QPlainTextEdit* Text10;
    QComboBox *Combo1, *Combo2, *Combo3, *Combo4;
    datebox *DTPicker1, *DTPicker2;
    QPushButton* inputsave;

  private:
    bool moves = false; // the lists' and pickers' focus moves, on from the end of the load
};

} // namespace gildfern
