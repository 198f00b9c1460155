#pragma once
// Celebration day management: the list of celebration days in the order of entry, an entry frame
// that adds one or edits the loaded one, delete after confirmation, the list's export and the
// calculator. Opened from the month calendar, which redraws its month when this window closes.
#include "platform/gui/form.h"

#include <QDialog>
#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace gildfern {

class flexgrid;

class officediaryfrmsub2 : public QDialog, public form {
    Q_OBJECT
  public:
    officediaryfrmsub2(); // the load

    QToolBar* Toolbar1; // Delete, Edit, Excel, Calc
    flexgrid* flex;
    QLabel* Label6;       // "Assign the last day of every month as the 31st"
    QToolButton* Image36; // CLOSE
    QGroupBox* Frame1;    // "Add" or "Edit"
    QLabel *Label1, *Label2, *Label3, *Label4;
    QLineEdit* Text1;  // title
    QCheckBox* Check1; // "Repeat every year"
    QLineEdit* Text2;  // year
    QComboBox* Combo1; // months
    QComboBox* Combo2; // days
    QGroupBox* Frame3;
    QRadioButton *op1, *op2; // "Weekday", "Holiday"
    QPushButton* inputsave;  // "Add" or "Edit"

    int gieditmode = 0; // 0 add, 1 edit
    // The key of each listed row (row r at index r; index 0 unused).
    std::vector<std::int64_t> memdayidx;

    void activation() override;
    void displayc();
    void editflex();
    void noedit();
    void flex_del();
    void cal_shell();
    void edittoggle();
    void Check1_click();
    void inputsave_click();
    void Toolbar1_click(int button); // 1..4 as the buttons stand
    void make_memday_excel();

    void done(int r) override; // closing unloads the window and redraws the calendar's month

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool datarow() const;
    std::optional<std::int64_t> editkey; // the row that editflex loaded
};

} // namespace gildfern
