#pragma once
// The yearly budget report window: the budget of every named sub list in each calendar month of
// a year, edited in place (a text box laid over a month cell of a code row), printing and the
// spreadsheet export. It has no drill-down.
#include "platform/gui/form.h"
#include "reports/yearlygrid.h"

#include <QDialog>
#include <cstdint>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolBar;

namespace gildfern {

class budgetbox;
class flexgrid;

class yreportfrm2 : public QDialog, public form {
    Q_OBJECT
  public:
    yreportfrm2(); // the load

    // The main window's "Yearly Budget Report": shows the window modally over opener; each
    // opening loads it afresh.
    static void showfrom(form* opener);

    // Builds at every activation.
    void activation() override;
    void reportYY(); // builds the report of the chosen year
    void make_report_excel();
    void firstcell() {} // cell names are computed on demand

    // ---- the in-place editor
    void editcell();      // opens the box over the grid's current cell
    void flexnext_find(); // moves the box down to the next code row of its month, or hides it
    void sugung_yesan();  // saves the box into its cell and brings the figures up to date

    // ---- event steps
    void Combo1_click();
    void flex_click(int row, int col);
    void Toolbar1_click(int button);
    void printmenu_click();

    // ---- controls
    QLabel* Label3;
    QLabel* Label1;
    QComboBox* Combo1; // the years 2001 to next year
    flexgrid* flex;
    QLineEdit* edit; // the budget editor, hidden until a cell is opened
    QProgressBar* ProgressBar1;
    QToolBar* Toolbar1;
    QAction* exit;
    QAction* printmenu;
    QAction* calmenu;

    int year() const;    // 2001 + the list index of Combo1
    int editrow() const; // the cell the box was last opened on
    int editcol() const;

  protected:
    void done(int r) override;

  private:
    void buildcontrols();
    void paintcolours();
    bool editable(int row, int col) const;
    bool save(int row, int col, const QString& text);

    budgetbox* box = nullptr;
    reports::yearlygrid grid; // the figures behind the shown grid
    int builtyear = 0;
    int comboready = 0;
    std::uint32_t plaincolor = 0;
};

} // namespace gildfern
