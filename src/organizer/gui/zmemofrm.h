#pragma once
// The note pad: titled memos listed newest first or by a keyword, shown, added, edited and
// deleted in the entry frame, exported to a spreadsheet. Shown modeless beside the main window.
#include "organizer/notepad.h"
#include "platform/gui/form.h"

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

class flexgrid;

class zmemofrm : public QDialog, public form {
    Q_OBJECT
  public:
    zmemofrm(); // the load: every memo listed, add mode

    // The main window's "Note Pad(&C)": shows the window beside it (a second use brings it forward).
    static void showmodeless();

    // ---- public procedures
    void activation() override; // colours, the focus to the title box
    void searchlist();
    void listmemo();
    void viewmemo();
    void editflex();
    void noedit();
    void flex_del();
    void cal_shell();
    void firstcell() {} // cell names are computed on demand
    QString makecell(int nowcol, int nowrow) const;

    // ---- event steps, callable as the events run them
    void inputsave_click(); // the save (also F5)
    void Combo2_click();
    void Toolbar1_click(int button); // 1 delete, 2 edit, 3 excel, 4 calc
    void flex_click();               // a click, a double click, the current cell moving, Enter

    // ---- controls
    QGroupBox* Frame2;
    QLabel* Label2; // "Condition:"
    QComboBox* Combo2;
    QLineEdit* Text1;
    QToolBar* Toolbar2;
    QGroupBox* Frame1; // "Add memo" / "Edit"
    QLabel* Label1;    // "Title:"
    QLineEdit* txt1;
    QPlainTextEdit* txt2;
    QPushButton* inputsave;
    QPushButton* Command1; // "Reset"
    flexgrid* flex;
    QToolBar* Toolbar1;

    // ---- form state
    int editmoe = 0; // 0 add, 1 rewrite the current row's memo

    void done(int r) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void buildcontrols();
    void connectevents();
    void paintcolours();
    void fill(const std::vector<organizer::memoentry>& rows);
    std::int64_t currentkey() const; // 0 when no memo row is current
};

} // namespace gildfern
