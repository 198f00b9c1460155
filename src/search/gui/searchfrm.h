#pragma once
// The search window: the free search over the open book (modeless, the main window hidden while
// it is open) and the list of a report's drill-down (modal over the report). Either way the result
// grid lists ledger items that can be edited, deleted, printed and exported.
#include "platform/gui/form.h"
#include "search/drilldown.h"
#include "search/foundcells.h"
#include "search/freesearch.h"

#include <QDialog>
#include <cstdint>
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

namespace gildfern {

class datebox;
class flexgrid;

class searchfrm : public QDialog, public form {
    Q_OBJECT
  public:
    searchfrm(); // the load
    ~searchfrm() override;

    // The main window's "Search(&S)" and its toolbar button: searchfrmmode 0, the main window
    // hidden, this window shown modeless (as it was left when it was only hidden).
    static void openfrommain(QWidget* mainwindow);

    // Repaints from the user colours; in a drill-down rebuilds its list.
    void activation() override;

    // ---- public procedures used by other windows
    // The free search with the options as they are set.
    void displaygrid();
    // The drill-down list that searchfrmmode names (1..10); any other value does nothing.
    void displaygrid_detail();
    // Fills the result grid with the items, their keys (searchidx) and the heading Label7.
    void showlist(std::vector<search::founditem> rows, const QString& heading);

    // ---- event steps, callable as the events run them
    void Combo1_click(); // refills the sub lists of the chosen group
    void Combo2_click();
    void Command1_click(); // also F5
    void flex_edit();      // double click, Enter, toolbar button 2
    void flex_delete();    // Delete key, toolbar button 1
    void Toolbar2_click(int button);
    void printmenu_click();
    void exit_click();

    // The ledger key of the item the entry editor is to open.
    std::int64_t editfrmnum = 0;
    // The ledger key of each item row of the grid (index = grid row; entry 0 unused).
    std::vector<std::int64_t> searchidx;

    // ---- controls
    QLabel* Label7; // the heading of the list
    QToolBar* Toolbar2;
    flexgrid* flex; // the result grid
    QGroupBox* Frame1;
    QCheckBox* chdate;
    QLabel* Label1;
    datebox* Picker1;
    QLabel* Label2;
    datebox* Picker2;
    QGroupBox* Frame2;
    QLabel* Label3;
    QLineEdit* searchtxt; // item text
    QGroupBox* Frame3;
    QCheckBox* chcode;
    QLabel* Label4;
    QComboBox* Combo1; // group list
    QLabel* Label5;
    QComboBox* Combo2; // sub list
    QGroupBox* Frame4;
    QLabel* Label6;
    QLineEdit* searchtxt2; // amount
    QRadioButton* SOp1;    // "Income"
    QRadioButton* SOp2;    // "Expense"
    QRadioButton* SOp3;    // "Inc+Exp"
    QLabel* Label8;
    QComboBox* Combo3;     // condition
    QPushButton* Command1; // search
    QLabel* Label9;        // the entry editor's code list and its title
    flexgrid* flex2;
    QAction* exit;
    QAction* printmenu;

    // The options as set in the boxes.
    // The options as set; none when a date box holds a text that gives no date (it was told).
    std::optional<search::options> readoptions() const;

  public slots:
    void done(int r) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildcontrols();
    void buildkeys();
    void connectevents();
    void paintcolours();
    void flexkey(int key);
    bool itemrow(int r) const; // a row of an item: not the titles, not the total row
    void showcodelist(bool on);
    void refreshafterdelete(std::int64_t idx);
    void tellrefusal(search::refusal why); // its message; a refused amount is emptied
    void make_search_excel();
    std::vector<QStringList> gridtexts() const; // every row, the titles first

    // Lists a drill-down request's items with its caption; a failing statement changes nothing.
    void showrequest(const search::drilldown::request& r);
    // The drill-down members, one per request code.
    void displaygrid_detail_mm();
    void displaygrid_detail_yy();
    void displaygrid_detail_mm_all();
    void displaygrid_detail_yy_all();
    void displaygrid_detail_yy_right();
    void displaygrid_detail_yy_all_right();
    void displaygrid_detail_mm_user();
    void displaygrid_detail_mm_user_all();
    void displaygrid_detail_mmdd();
    void displaygrid_detail_mmdd_all();

    std::vector<QString> sublistcodes; // the code of each Combo2 entry (entry 0 unused)
    int searchready = 0;               // 0 while the load fills the lists
    search::foundcells listed;         // the listed items, their texts made as the grid draws them
};

} // namespace gildfern
