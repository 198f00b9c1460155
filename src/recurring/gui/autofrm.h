#pragma once
// The pre-registered rule window: the rule list of the open book with its totals, the entry
// frame that adds a rule or rewrites the listed one (with its code list and the list-code
// picker), the entries generated from the rule of the list's current row, and the list's
// spreadsheet export. Shown modally from the main window, which runs the due check after it.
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

class autofrm : public QDialog, public form {
    Q_OBJECT
  public:
    autofrm(); // the load: each opening starts in add mode with today's day and dates

    // "Create Pre-registered Inc/Exp(&R)": shows the window modally over opener.
    static void showfrom(form* opener);

    // ---- public procedures
    void activation() override;
    void firstcell() {} // cell names are computed on demand
    QString makecell(int nowcol, int nowrow) const;
    void displaygrid();     // the rule list and its row keys
    void detail_autosave(); // the entries generated from the current row's rule
    void flex_del();        // deletes the current row's rule after confirmation
    void displaycode();     // the code list for the code box's text
    void alldisplaycode();  // the code list with the groups
    void cal_shell();
    void editflex(); // loads the current row's rule into the entry frame (edit mode)
    void noedit();   // back to adding, the boxes emptied

    // ---- event steps, callable as the events run them
    void inputsave_click(); // the save (also F5)
    void Label6_click();    // also F7
    void Check1_click();
    void Toolbar1_click(int button); // 1 Delete, 2 Edit, 3 Excel, 4 Calc
    void flex_open();                // double click or Enter on the rule list
    void flex2_click();

    // ---- controls
    QLabel* Label7; // "Pre registered Inc/Exp List"
    QToolBar* Toolbar1;
    flexgrid* flex; // the rule list
    QGroupBox* Frame1;
    QLabel* Label1;        // "Item:"
    QLabel* Label2;        // "Income:"
    QLabel* Label3;        // "Expense:"
    QLabel* Label4;        // "List Code:"
    QLabel* Label5;        // "Applying Date:"
    QLabel* Label8;        // "Starting Date:"
    QLabel* Label9;        // "Ending Date:"
    QLabel* Label10;       // "Memo:"
    QLineEdit* Text1;      // item
    QLineEdit* Text2;      // income
    QLineEdit* Text3;      // expense
    QLineEdit* Text4;      // list code
    QComboBox* Combo1;     // "1 day" .. "31 day"
    datebox* Picker1;      // starting date
    datebox* Picker2;      // ending date
    QCheckBox* Check1;     // "No End Date"
    QPlainTextEdit* Text5; // memo
    QPushButton* inputsave;
    QLabel* Label6;  // "List Code (F7)"
    flexgrid* flex2; // the code list
    QGroupBox* Frame2;
    flexgrid* flex3; // the generated entries

    // ---- form state
    int autoeditmode = 0; // 0 adding, 1 rewriting the rule editnum
    // The rule key of each row of the rule list (index = grid row); 0 for a row without a rule.
    std::vector<std::int64_t> autoidx;
    int listed = 0; // rule rows 1..listed

    void done(int r) override;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildcontrols();
    void connectevents();
    void paintcolours();
    void make_auto_excel();
    void Text4_change();
    void opencodeview();
    void emptyboxes();
    std::int64_t currentrule() const; // the key of the current row's rule, 0 for none
    std::int64_t editnum = 0;         // the rule being rewritten
};

} // namespace gildfern
