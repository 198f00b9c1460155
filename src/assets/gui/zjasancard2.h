#pragma once
// The card register: the purchases of one card or check account with what is due up to a chosen
// month, the entry of a purchase (full payment or monthly quotas with their settling dates), the
// quota view of the selected purchase, deletes, and the hand-over to the settlement window and the
// quota editor. Modal; opened from the asset overview or from the main window's "Card" button.
#include "assets/cardquota.h"
#include "assets/cards.h"
#include "platform/gui/form.h"

#include <QDate>
#include <QDialog>
#include <cstdint>
#include <vector>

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

class zjasancard2 : public QDialog, public form {
    Q_OBJECT
  public:
    zjasancard2();                          // the load
    static void showfrom(form* opener);     // from the overview, its cardeditnum set
    static void showfrommain(form* opener); // the main window's "Card": jasanfrommain = 1 first

    void activation() override;
    void combosavepay();
    void viewdisbank();
    void detail_card();
    void savepayday();
    void Combo1_click();
    void Combo3_click();
    void Combo4_click();
    void Command1_click(); // "Settle all"
    void DTPicker1_change();
    void DTPicker2_change();
    void inputsave_click(); // also F5
    void flex_delete(bool fromkey);
    void Toolbar1_click(int button); // 1 settle the quota, 2 edit it, 3 export
    void Toolbar2_click(int button); // 1 delete the purchase, 2 export, 3 calculator
    void done(int r) override;

    // ---- controls
    QLabel* Label1;
    QComboBox* Combo1; // card
    QComboBox* Combo3; // condition
    QComboBox* Combo4; // until
    QPushButton* Command1;
    QToolBar* Toolbar2;
    flexgrid* flex;
    QGroupBox* Frame2;
    datebox* DTPicker1;
    QLineEdit *Text1, *Text2, *Text3;
    QComboBox* Combo2; // division
    QPlainTextEdit* Text4;
    datebox* DTPicker2;
    QPushButton* inputsave;
    QLabel* Label12;
    QToolBar* Toolbar1;
    flexgrid* flex2;

    // ---- window state
    std::vector<std::int64_t> listidx; // entry r: representative row of list row r (entry 0 unused)
    std::int64_t listcard = 0;         // the card and cutoff of the last list fill
    QDate listcutoff;
    assets::untilmonths months;
    assets::cardsettling settling;
    QDate payddd;
    std::vector<QDate> payschedule; // quota i at i - 1
    int paydaymode = 1;
    int loadnow = 0;

  private:
    bool isgrouprow(int r) const;
    void setlabel12();
};

} // namespace gildfern
