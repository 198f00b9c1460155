#pragma once
// The month calendar: six weeks of day cells, Sunday first, each with its day number, its
// celebration titles and its memo, coloured for the other months' days, today, Sundays and
// holidays and with the colours the user gave the day. A click on a day opens its day page; the
// picture opens the celebration days; the menu exports the month. The day page and the
// celebration-day window refresh it through displaywolview (the month) and redrawgrid (one day).
#include "app/md.h"
#include "calendar/monthview.h"
#include "platform/gui/form.h"

#include <QDate>
#include <QDialog>
#include <array>

class QAction;
class QLabel;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace gildfern {

class datebox;
class flexgrid;

class officediaryfrm : public QDialog, public form {
    Q_OBJECT
  public:
    officediaryfrm(); // the load: today's month is drawn

    QToolBar* Toolbar1; // "Previous Year", "Previous Month", "Today", "Next Month", "Next Year"
    QLabel* Label2;     // "Date:"
    datebox* DTPicker3;
    QToolButton* Image35; // opens the celebration days
    flexgrid* flex;
    QMenuBar* menubar;
    QAction* exit;      // "Close(&X)"
    QAction* excelmenu; // "Change to Excel"

    QDate usernowseldate; // a date of the month drawn
    QDate usersubdate;    // the date redrawgrid refreshes
    QDate flexseld;       // the date of the day cell last clicked
    int isjumhu = 0;      // 1 while the cell being drawn lies in another month

    // Per cell (rows 1..6, columns 1..7): its date, its titles line and the back colour the month
    // drawing gave it.
    std::array<std::array<QDate, 8>, 8> celldate;
    std::array<std::array<QString, 8>, 8> celltitle;
    std::array<std::array<colour, 8>, 8> cellcolor{};

    void activation() override;
    // Draws the whole month of usernowseldate.
    void displaywolview();
    // Redraws the cell of usersubdate, when the month shows it.
    void redrawgrid();

    void Toolbar1_click(int button); // 1..5 as the buttons stand
    void DTPicker3_change();
    void flex_click();
    void Image35_click();
    void make_calendar_excel();

    void done(int r) override; // closing unloads the window

    // Shows the calendar modally over opener (the menu "&Calendar", F8, the calendar box).
    static void showfrom(form* opener);

  private:
    void drawcell(int row, int col, bool whole);
};

} // namespace gildfern
