#pragma once
// The card settlement: the quotas handed over by the card register in a "To be settled list" and
// a "Not to be settled list", each row given a paying bank account and a list code of the open
// account book with a date, and the settle, which marks the listed quotas settled and writes each
// row's bank payment and ledger expense in one transaction. Modal over the card register.
#include "assets/cardsettle.h"
#include "platform/gui/form.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;

namespace gildfern {

class datebox;
class flexgrid;

class zjasancard4 : public QDialog, public form {
    Q_OBJECT
  public:
    zjasancard4(); // the load: books, picker, bank list, the lists by settlemode
    static void showfrom(form* opener);

    void activation() override;
    void viewonecard();
    void viewallcard();
    void alldisplaycode();
    void displaycode();
    void jangok_click();
    void jangcancle_click();
    void bankok_click();
    void bankcancle_click();
    void combojangbu_click();
    void inputsave_click(); // also F5
    void selectflexok();
    void flexmove();     // flex -> flex3
    void flexmove2();    // flex3 -> flex
    void opencodeview(); // F7 and Image2
    void done(int r) override;

    flexgrid *flex, *flex3, *flex2;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label7, *Label8, *Label9;
    QGroupBox* Frame1;
    datebox* DTPicker1;
    QComboBox* combojangbu;
    QLineEdit* Text4;
    QPushButton *jangok, *jangcancle, *bankok, *bankcancle, *inputsave;
    QComboBox* Combo1;
    QToolButton *Image2, *Image35;
    QToolBar* Toolbar2;

    std::vector<assets::settlerow> tosettle, aside; // the rows of flex and flex3

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showlists();
    bool isdatarow(int r) const { return r >= 1 && size_t(r) <= tosettle.size(); }
    bool flextotal = true; // flex shows its total row (not after its last row moved out)
    bool longtitles = false;
};

} // namespace gildfern
