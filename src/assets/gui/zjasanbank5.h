#pragma once
// The search over the transactions of all bank accounts, with edit, delete and export of the
// result. Opened modally from the account register.
#include "platform/gui/form.h"

#include <QDialog>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace gildfern {

class datebox;
class flexgrid;

class zjasanbank5 : public QDialog, public form {
    Q_OBJECT
  public:
    zjasanbank5(); // the load
    static void showfrom(form* opener);
    void activation() override;
    void displaygrid(); // runs the search with the criteria as they stand
    void flex_edit();
    void flex_delete(bool fromkey);
    void Toolbar2_click(int button); // 1 delete, 2 edit, 3 export, 4 calculator
    void done(int r) override;

    std::int64_t thiseditnum = 0;
    std::vector<std::int64_t> banksearchidx; // key of grid row r at r

    QCheckBox* chdate;
    datebox *Picker1, *Picker2;
    QLineEdit* searchtxt;
    QCheckBox* chcode;
    QComboBox* Combo1;
    QLineEdit* searchtxt2;
    QRadioButton *SOp1, *SOp2, *SOp3;
    QComboBox* Combo3;
    QPushButton* Command1;
    QLabel* Label7;
    flexgrid* flex;
    QToolBar* Toolbar2;

  private:
    bool isresultrow(int r) const { return r >= 1 && r <= found; }
    int found = 0;
};

} // namespace gildfern
