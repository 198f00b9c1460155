#pragma once
// The real-estate and other asset record window: creates an asset (the overview's realmode 1) or
// edits the asset realeditnum, then refreshes the overview and closes.
#include "platform/gui/form.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gildfern {

class datebox;

class zjasanreal1 : public QDialog, public form {
    Q_OBJECT
  public:
    zjasanreal1(); // the load
    static void showfrom(form* opener);

    void activation() override;
    void cleanfromnow();
    void textdisplay();
    void inputsave_click(); // also F5
    void done(int r) override;

    QGroupBox* Frame1;
    QComboBox* Combo1; // "Type:"
    QLineEdit *Text1, *Text2, *Text3, *Text4;
    datebox *DTPicker1, *DTPicker2;
    QPlainTextEdit* Text5;
    QPushButton* inputsave;

  private:
    bool loaded = false;
};

} // namespace gildfern
