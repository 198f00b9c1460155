#pragma once
// The quota editor: one quota's settling date and shares (and setting a settled quota back to not
// settled) with the purchase's date, payee and memo, which go to every quota of the purchase.
// Modal over the card register, for the quota selected in its quota view.
#include "assets/cardquota.h"
#include "platform/gui/form.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gildfern {

class datebox;

class zjasancard3 : public QDialog, public form {
    Q_OBJECT
  public:
    zjasancard3();
    static void showfrom(form* opener);
    void activation() override; // empties the boxes and loads the quota
    void inputsave_click();     // also F5

    datebox *DTPicker2, *DTPicker1;
    QLineEdit *Text1, *Text2, *Text3;
    QPlainTextEdit* Text4;
    QCheckBox* Check1;
    QPushButton* inputsave;

  private:
    std::optional<assets::quotarow> held; // the row loaded at the activation
};

} // namespace gildfern
