#pragma once
// The account register: one bank account's transactions with running balance and total, the
// entry of a new deposit or payment (optionally copied into an account book as a ledger item),
// delete, edit, transfer, search and the export. Modal; opened from the asset overview or from
// the main window's "Account" button.
#include "platform/gui/form.h"

#include <QDialog>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace gildfern {

class datebox;
class flexgrid;

class zjasanbank2 : public QDialog, public form {
    Q_OBJECT
  public:
    zjasanbank2(); // the load
    // From the overview (its bankeditnum set) and from the main window's "Account" button.
    static void showfrom(form* opener);
    static void showfrommain(form* opener); // jasanfrommain = 1 first

    void activation() override;
    void viewdisbank();
    void viewjangbu();
    void Combo1_click();
    void inputsave_click(); // also F5
    void Check2_click();
    void combojangbu_click();
    void flex_delete();
    void flex_edit();
    void Toolbar2_click(int button); // 1 delete, 2 edit, 3 export, 4 calculator
    void opencodeview();             // F7
    void done(int r) override;

    std::int64_t thiseditnum = 0;
    std::vector<std::int64_t> bankrowidx; // key of grid row r at r (entry 0 unused)

    QLabel* Label9;
    QComboBox* Combo1;
    QToolBar* Toolbar2;
    flexgrid* flex;
    QLabel* Label1;
    QGroupBox* Frame2;
    datebox* DTPicker1;
    QLineEdit *Text9, *Text11, *Text12;
    QPlainTextEdit* Text14;
    QGroupBox* Frame1;
    QCheckBox* Check2;
    QComboBox* combojangbu;
    QLineEdit* Text13;
    QPushButton *inputsave, *Command1, *Command2;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool istransactionrow(int r) const;
    int listed = 0;
};

} // namespace gildfern
