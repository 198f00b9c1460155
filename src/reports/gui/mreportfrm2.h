#pragma once
// The customized report window: the report grid over a chosen date range, the calendar year of
// its start and all time, built on "Report(F5)"; drill-down, printing and the export.
#include "platform/gui/form.h"

#include <QDate>
#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolBar;

namespace gildfern {

class datebox;
class flexgrid;

class mreportfrm2 : public QDialog, public form {
    Q_OBJECT
  public:
    mreportfrm2(); // the load
    static void showfrom(form* opener);

    void activation() override;
    void viewflexformat(int building);
    void reportmm(const QDate& s, const QDate& e);
    void make_report_excel();
    void firstcell() {}

    void inputsave_click(); // also F5
    void Check1_click();
    void flex_click(int row, int col);
    void Toolbar1_click(int button);
    void printmenu_click();

    QLabel* Label3;
    QCheckBox* Check1;
    QToolBar* Toolbar1;
    QLabel* Label1;
    datebox* DTPicker1;
    QLabel* Label4;
    QLabel* Label2;
    datebox* DTPicker2;
    QPushButton* inputsave;
    flexgrid* flex;
    QProgressBar* ProgressBar1;
    QAction* exit;
    QAction* printmenu;
    QAction* calmenu;

    int selectcol = 0;
    int selectrow = 0;
    // The period the grid shows: the pickers at the last build (at loading before any build).
    // The drill-down, the print header and the export heading read it, not the pickers, which
    // may have been moved since.
    QDate builtstart, builtend;

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void buildcontrols();
    void paintcolours();
};

} // namespace gildfern
