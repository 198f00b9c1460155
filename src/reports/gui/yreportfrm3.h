#pragma once
// The daily report window: one calendar month by day with running sums; drill-down of a day or
// of the month, and the spreadsheet export. It has no print.
#include "platform/gui/form.h"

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

class yreportfrm3 : public QDialog, public form {
    Q_OBJECT
  public:
    yreportfrm3(); // the load
    static void showfrom(form* opener);

    void activation() override;
    void reportMMDD(const QDate& day);
    void make_report_excel();
    void firstcell() {}

    void inputsave_click(); // also F5
    void Check1_click();
    void flex_click(int row, int col);
    void Toolbar1_click(int button);

    QLabel* Label3;
    QCheckBox* Check1;
    QToolBar* Toolbar1;
    QLabel* Label1;
    datebox* DTPicker1;
    QPushButton* inputsave;
    flexgrid* flex;
    QProgressBar* ProgressBar1;
    QAction* exit;
    QAction* calmenu;

    int selectcol = 0;
    int selectrow = 0;
    int daycount = 0;

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void buildcontrols();
    void paintcolours();
};

} // namespace gildfern
