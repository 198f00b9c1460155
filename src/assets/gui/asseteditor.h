#pragma once
// The editor of one transaction of a stock, insurance or real-estate register: loads the row
// whose key the register hands over, checks and rewrites it, refills the register's list and
// closes. The windows zjasancerti3, zjasaninsur3 and zjasanreal3 are this editor for their family.
#include "assets/overview.h"
#include "platform/gui/form.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gildfern {

class assetregister;
class datebox;

class asseteditor : public QDialog, public form {
    Q_OBJECT
  public:
    void activation() override; // paints, empties the boxes and loads the row
    void inputsave_click();     // also F5

    datebox* DTPicker1;
    QLineEdit *Text1, *Text2, *Text3;
    QPlainTextEdit* Text4;
    QPushButton* inputsave;

  protected:
    explicit asseteditor(assets::family f); // the load
    virtual assetregister& registerwindow() = 0;

  private:
    assets::family family_;
};

} // namespace gildfern
