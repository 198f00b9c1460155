#pragma once
// The chart window: income and expense of the open book by month of a year or by day of a month,
// for all groups or for the sub lists of one group, in eleven chart types; prints the chart as a
// picture on a landscape page.
#include "platform/gui/form.h"
#include "search/chartseries.h"

#include <QDialog>
#include <memory>
#include <vector>

class QAction;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace gildfern {

namespace search {
class chartpainter;
}

class chartfrm : public QDialog, public form {
    Q_OBJECT
  public:
    chartfrm(); // the load
    ~chartfrm() override;

    // The main window's "View Graph(&G)" and its toolbar button: the main window hidden, this
    // window shown modeless.
    static void openfrommain(QWidget* mainwindow);
    // Shows the window modeless (from a free search, which has hidden itself).
    static void openmodeless();

    // Paints the fixed colours, refills the group list and draws all groups.
    void activation() override;

    // ---- the builds: the sums of the chosen year (and month), then "View all" drawn
    void biggraph();
    void smallgraph();
    void daybiggraph();
    void daysmallgraph();
    // ---- the views of the last build: every series, or the one chosen in Combo2
    void viewbiggraph();
    void viewsamllgraph();
    void dayviewbiggraph();
    void dayviewsamllgraph();
    // Prints the chart as a picture on a landscape page of the default printer; with no printer,
    // or when it prints nothing, the user is told.
    void PrintChart();

    // ---- event steps, callable as the events run them
    void Command1_click(); // the draw; also a choice in Combo1
    void Combo2_click();
    void Combo3_click();
    void ox1_click();
    void chartprint_click();
    void exit_click();

    // 1 after a draw of the groups, 2 after a draw of one group's sub lists, 0 before any draw.
    int graphmode = 0;
    // The last build and what the chart shows.
    const search::chartbuild& lastbuild() const { return graphdata; }
    const search::chartview& shown() const { return view; }
    search::chartpainter& painter() { return *drawer; }

    // ---- controls
    QLabel* Label1;
    QComboBox* Combo4; // year
    QCheckBox* ox1;    // "Month:"
    QComboBox* Combo5; // month
    QLabel* Label6;
    QComboBox* Combo1; // group list
    QLabel* Label3;
    QComboBox* Combo2; // series
    QLabel* Label4;
    QComboBox* Combo3; // chart type
    QPushButton* Command1;
    QChartView* chart1;
    QAction* exit;
    QAction* chartprint;

  public slots:
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void buildcontrols();
    int year() const;
    void afterbuild(); // fills Combo2 and draws "View all"
    void showview();   // draws the view of Combo2's choice
    void render();

    std::vector<QString> bigcodes; // the group code of each Combo1 entry (entry 0 unused)
    search::chartbuild graphdata;
    search::chartview view;
    std::unique_ptr<search::chartpainter> drawer;
};

} // namespace gildfern
