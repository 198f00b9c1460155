#pragma once
// The diary: the entry of the picker's day (title, text, weather) on the left, stepped by day and
// month; the entries of that month, or of a keyword search, on the right; delete and export.
// Shown modeless beside the main window.
#include "organizer/diary.h"
#include "platform/gui/form.h"

#include <QDate>
#include <QDialog>
#include <vector>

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

class zilgifrm : public QDialog, public form {
    Q_OBJECT
  public:
    zilgifrm(); // the load: today's entry and month

    // The main window's "Diary(&B)": shows the window beside it (a second use brings it forward).
    static void showmodeless();

    // ---- public procedures
    void activation() override; // colours only
    void listilgi();            // the picker's month
    void viewilgi();            // the picker's day into the boxes
    void searchlist();          // the entries matching the keyword
    void insertdate();          // the save (also F5)
    void flex_del();            // deletes the current row's day after confirmation
    void cal_shell();
    void firstcell() {} // cell names are computed on demand
    QString makecell(int nowcol, int nowrow) const;

    // ---- event steps, callable as the events run them
    void datechange();               // the user changed the picker's date
    void Toolbar1_click(int button); // 1 previous month, 2 previous day, 3 today, 4 next day, 5 next month
    void Toolbar2_click(int button); // 1 delete, 2 export, 3 calculator
    void Combo2_click();
    void flex_click(); // a click, the current cell moving, or Enter on the list

    // ---- controls
    QToolBar* Toolbar1;
    QLabel* Label3; // "Date:"
    datebox* DTPicker3;
    QComboBox* ImageCombo1; // the nine weathers
    QLabel* Label4;         // "Title:"
    QLineEdit* txt1;
    QPlainTextEdit* txt2;
    QPushButton* inputsave;
    QGroupBox* Frame2;
    QLabel* Label1; // "Condition:"
    QComboBox* Combo2;
    QLineEdit* Text1;
    QToolBar* Toolbar3;
    QLabel* Label2; // the list's caption
    QToolBar* Toolbar2;
    flexgrid* flex;

    // ---- form state
    QDate userseldateilgi; // a day of the month the list was last built for

    void done(int r) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void buildcontrols();
    void connectevents();
    void paintcolours();
    void setpicker(const QDate& d); // without the date-change steps
    void loadday();                 // the picker's day into the boxes, weather and button caption
    void fill(const std::vector<organizer::diaryentry>& rows, bool withyear);
    bool settingdate = false;
};

} // namespace gildfern
