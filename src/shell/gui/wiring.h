#pragma once
// The program's start wiring: sets the links (app/links) through which the windows below the
// shell reach the main window, the search window and the due list. The program runs it before
// its first window; the wiring test runs the same function.
namespace gildfern {

void wire();

} // namespace gildfern
