#pragma once
// The real main window on a generated book, as the program's start leaves it, for the benches
// that time its actions.
#include "common/genbook.h"

#include <QApplication>
#include <QDate>

namespace gildfern {
class main;
}

namespace gildfern::bench {

// Opens the book's folder with `today` as the date, the money pattern of whole amounts and the
// due list left out of what is timed (it is never shown), and shows the main window.
main& openmain(QApplication& app, const generatedbook& book, const QDate& today);

// Closes the main window and ends the run as the program ends it: the window is destroyed (not
// left to a later turn of the event loop) and every thread of the run is stopped and joined before
// the state record it reads goes.
void closemain();

} // namespace gildfern::bench
