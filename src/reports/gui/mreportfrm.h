#pragma once
// The monthly report window: the report grid for a year, a month and a settling day, with the
// budgets of this and the next month edited in place, the drill-down of a clicked amount to
// the search window, printing and the spreadsheet export.
#include "platform/gui/form.h"
#include "reports/budget.h"

#include <QDate>
#include <QDialog>
#include <cstdint>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolBar;

namespace gildfern {

class budgetbox;
class flexgrid;

class mreportfrm : public QDialog, public form {
    Q_OBJECT
  public:
    mreportfrm(); // the load

    // The main window's "Monthly Report": shows the window modally over opener.
    static void showfrom(form* opener);

    void activation() override;
    void reportmm();      // builds the report for the chosen year, month and settling day
    void view_yesan();    // fills the two budget columns
    void editcell();      // opens the budget editor on the grid's current cell
    void flexnext_find(); // moves the editor down its column, or closes it
    void sugung_yesan();  // saves next month's budget (column 7)
    void sugung_yesan2(); // saves this month's budget (column 6)
    void make_report_excel();
    void firstcell() {} // cell names are computed on demand

    // ---- event steps
    void Combo1_click();
    void Combo2_click();
    void Combo3_click();
    void Check1_click();
    void flex_click(int row, int col);
    void Toolbar1_click(int button);
    void printmenu_click();

    // ---- controls
    QLabel* Label3;
    QCheckBox* Check1;
    QToolBar* Toolbar1;
    QLabel* Label1;
    QComboBox* Combo1; // years from 2001 to next year
    QLabel* Label2;
    QComboBox* Combo2; // months
    QLabel* Label4;
    QComboBox* Combo3; // settling day
    flexgrid* flex;
    QLineEdit* edit; // the budget editor, hidden until a budget cell is opened
    QProgressBar* ProgressBar1;
    QLabel* info1;
    QLineEdit* info2;
    QAction* exit;
    QAction* printmenu;
    QAction* calmenu;

    // ---- read by the drill-down
    int selectcol = 0;
    int selectrow = 0;

    int year() const;
    int month() const;
    int settlingday() const;
    QDate thismonth() const; // first day of the chosen month
    QDate nextmonth() const;

    int editrow() const; // the cell the editor was last opened on
    int editcol() const;

  protected:
    void done(int r) override;

  private:
    void buildcontrols();
    void paintcolours();
    bool editable(int row, int col) const;
    bool save(int row, int col, const QString& text);
    void opendetail(int code);

    int comboready = 0;
    std::uint32_t plaincolor = 0;
    budgetbox* box = nullptr;
    // The budget months of the shown grid and their rows, columns 6 and 7: a save goes to the
    // month its cell was built for, whatever the lists show by then.
    QDate builtthis, builtnext;
    reports::budgetmonth thisbudget, nextbudget;
};

} // namespace gildfern
