#pragma once
// The program's start wiring: sets the links (app/links) through which the windows below the
// shell reach the main window, the search window and the due list. The program runs it before
// its first window; the wiring test runs the same function.
namespace gildfern {

void wire();

// Every end of the session runs the program's ending: SIGTERM and SIGHUP run the exit window's
// ending without its question (the items waiting for the book waited for, a last copy backed up),
// and so does the display going away, just before the toolkit exits the process; the data
// folder's lock file goes at every end. The program's start calls it once, after wire().
void hearsessionend();
void sessionended();
void displaywent();
void processexit();

} // namespace gildfern
