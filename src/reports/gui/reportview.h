#pragma once
// What the report windows share: the report grid copied into the window's grid, the grid read
// back for printing and export, the colours, and the frame of controls every report shows.
#include "platform/gui/form.h"
#include "reports/drillrow.h"
#include "reports/reportgrid.h"
#include "reports/reportprint.h"
#include "reports/reportsheet.h"
#include "reports/settlingperiod.h"

#include <QStringList>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QLayout;
class QDialog;
class QMenuBar;
class QProgressBar;
class QToolBar;
class QWidget;

namespace gildfern {

class flexgrid;

namespace reportview {

// Clears the grid and shows the report: the format, the texts, the shaded rows, column 0
// hidden, the header centred and column 1 merging equal neighbours. Drawing is off meanwhile.
void show(flexgrid* flex, const reports::reportgrid& g);
// Sets an empty grid of one row for a format.
void showempty(flexgrid* flex, const QString& format, int cols);
// The grid's texts, row 0 the header titles with their blanks as the format gives them.
std::vector<QStringList> rows(const flexgrid* flex);
// The sub codes of column 0, index = grid row.
std::vector<QString> codes(const flexgrid* flex);
// What a click on an amount cell of the grid asks the drill-down for; the total income and total
// expense rows stand `incomefromend` and `expensefromend` rows from the grid's end.
reports::drillrow drillrowat(const flexgrid* flex, int row, int col, int incomefromend = 3,
                             int expensefromend = 2);
// Fills a year list with 2001 to next year and chooses this year; a clock before 2001 still
// leaves 2001 to choose.
void fillyears(QComboBox* years);
// Paints a report grid from the user colours.
void paintgrid(flexgrid* flex);

QCheckBox* detailbox(QWidget* parent); // "Select to see detail"
QToolBar* toolbar(QWidget* parent);    // button 1: the spreadsheet export
QProgressBar* progressbar(QWidget* parent);
flexgrid* grid(QWidget* parent); // "flex", without the focus rectangle
QFont captionfont();             // Tahoma 9.75

// The menu bar: "Close(&X)" closes the window, "Print(&P)" (only when printmenu is given) and
// "Calculate" opens the calculator.
QMenuBar* menubar(QDialog* w, QAction*& exit, QAction** printmenu, QAction*& calmenu);
// Lays a report window out: the menu bar, a top row of the caption widgets, a stretch and the
// choice widgets, then the progress bar, the grid taking the room, and an optional bottom row.
void arrange(QDialog* w, QMenuBar* bar, std::initializer_list<QWidget*> left,
             std::initializer_list<QWidget*> right, QProgressBar* progress, flexgrid* flex,
             QLayout* bottom = nullptr);

// Names and titles a report window and gives it the minimise and close buttons.
void framewindow(QDialog* w, const QString& name, const QString& title);
// Shows a report window maximised and modal over its opener, then unloads it.
template <class T> void showmaximized(form* opener) {
    T& w = forms::get<T>();
    w.setWindowState(Qt::WindowMaximized);
    forms::showmodal(w, opener);
    forms::unload<T>();
}

// After a build that failed, inside its catch: the grid keeps only its header row, the title
// says that no report was built, info (when given) is emptied, and the user is told why. So the
// window never shows a newly chosen period over the figures of the last one.
void buildfailed(flexgrid* flex, QLabel* title, QLineEdit* info = nullptr);

// The stored settling day; day 1, after telling the user, when it cannot be read.
int loadsettlingday(db::connection& setup);

// Ticks the detail box as stored (unticked when the setting cannot be read).
void loaddetail(QCheckBox* box, reports::detailoption which);
// Stores the detail box's tick, saying so when it cannot.
void savedetail(const QCheckBox* box, reports::detailoption which);
// Stores the settling day, saying so when it cannot.
void savesettlingday(int day);

// Hands the grid to the spreadsheet under the caption with the book's name; says so and makes
// nothing when the groups cannot be read.
void exportgrid(const reports::sheetlayout& l, const QString& caption, const flexgrid* flex);
// Prints the grid under the caption with the book's name, or says there is no data to print.
void printgrid(const reports::printlayout& l, const QString& caption, const flexgrid* flex, QWidget* parent);

} // namespace reportview
} // namespace gildfern
