#pragma once
// The yearly report window: the report grid over the twelve settling months of a year, the
// year and the shared settling day, the drill-down of a clicked amount to the search window,
// printing and the spreadsheet export.
#include "platform/gui/form.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QToolBar;

namespace gildfern {

class flexgrid;

class yreportfrm : public QDialog, public form {
    Q_OBJECT
  public:
    yreportfrm(); // the load

    // The main window's "Yearly Report": shows the window modally over opener; each opening
    // loads it afresh.
    static void showfrom(form* opener);

    // Builds when the refresh flag asks for it (the first activation, and after a drill-down
    // list changed an item).
    void activation() override;
    void reportYY(); // builds the report for the chosen year and settling day
    void make_report_excel();
    void firstcell() {} // cell names are computed on demand

    // ---- event steps
    void Combo1_click();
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
    QComboBox* Combo1; // the years 2001 to next year
    QLabel* Label4;
    QComboBox* Combo3; // "1 day" .. "31 day"
    flexgrid* flex;
    QProgressBar* ProgressBar1;
    QLabel* info1;
    QLabel* info2; // the periods of the twelve months, wrapped
    QAction* exit;
    QAction* printmenu;
    QAction* calmenu;

    // ---- read by the drill-down: the last clicked amount cell
    int selectcol = 0;
    int selectrow = 0;

    int year() const;        // 2001 + the list index of Combo1
    int settlingday() const; // the list index of Combo3 + 1

  private:
    void buildcontrols();
    void paintcolours();
    void opendetail(int code);

    int comboready = 0;
    bool building = false;
};

} // namespace gildfern
