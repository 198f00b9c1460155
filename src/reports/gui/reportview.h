#pragma once
// What the report windows share: the report grid copied into the window's grid, the grid read
// back for printing and export, the colours, and the frame of controls every report shows.
#include "reports/reportgrid.h"

#include <QStringList>
#include <vector>

class QAction;
class QCheckBox;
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
// Paints a report grid from the user colours.
void paintgrid(flexgrid* flex);

QCheckBox* detailbox(QWidget* parent); // "Select to see detail"
QToolBar* toolbar(QWidget* parent);    // button 1: the spreadsheet export
QProgressBar* progressbar(QWidget* parent);

} // namespace reportview
} // namespace gildfern
