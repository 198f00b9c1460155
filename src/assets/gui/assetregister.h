#pragma once
// The transaction register of a stock account, an insurance policy or a real estate or other
// asset: the record's deposits and payments with running balance and total, the entry of a new
// one (optionally copied into the open account book as a ledger item), delete, edit, export.
// Modal over the asset overview, which it hands back with returnjasan when it closes. The
// windows zjasancerti2, zjasaninsur2 and zjasanreal2 are this register for their family.
#include "assets/overview.h"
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

class assetregister : public QDialog, public form {
    Q_OBJECT
  public:
    void activation() override;
    void viewdisbank(); // the list of the record the overview's key names
    void viewjangbu();  // the account books, main's open book selected
    void Combo1_click();
    void combojangbu_click();
    void Check2_click();
    void inputsave_click(); // also F5
    void flex_delete();
    void flex_edit();
    void Toolbar2_click(int button); // 1 delete, 2 edit, 3 export, 4 calculator
    void opencodeview();             // F7
    void done(int r) override;

    assets::family kind() const { return family_; }
    // A transaction row of the list: 1..n (not the header, not the total row).
    bool istransactionrow(int r) const { return r >= 1 && r <= listed; }

    std::int64_t thiseditnum = 0;       // the transaction the editor opens
    std::vector<std::int64_t> transidx; // key of grid row r at r (entry 0 unused)

    QLabel* Label9;
    QComboBox* Combo1;
    QToolBar* Toolbar2;
    flexgrid* flex;
    QGroupBox* Frame2;
    datebox* DTPicker1;
    QLineEdit *Text9, *Text11, *Text12;
    QPlainTextEdit* Text14;
    QGroupBox* Frame1;
    QCheckBox* Check2;
    QLabel* Label7;
    QComboBox* combojangbu;
    QLineEdit* Text13;
    QPushButton* inputsave;

  protected:
    explicit assetregister(assets::family f); // the load
    virtual void openeditor() = 0;            // the family's editor, modal
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    assets::family family_;
    int listed = 0;
};

} // namespace gildfern
