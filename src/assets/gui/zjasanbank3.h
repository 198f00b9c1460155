#pragma once
// The bank transaction editor: rewrites the date, payee, amount and memo of one transaction,
// handed over by the register (bankeditfrom 1) or the search (2) in their thiseditnum.
#include "platform/gui/form.h"

#include <QDialog>
#include <cstdint>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gildfern {

class datebox;

class zjasanbank3 : public QDialog, public form {
    Q_OBJECT
  public:
    zjasanbank3();
    static void showfrom(form* opener);
    void activation() override; // empties the boxes and loads the row
    void inputsave_click();     // also F5
    void done(int r) override;

    datebox* DTPicker1;
    QLineEdit *Text1, *Text2, *Text3;
    QPlainTextEdit* Text4;
    QPushButton* inputsave;

  private:
    std::int64_t key() const;
};

} // namespace gildfern
