#pragma once
// What the search and chart windows use of the main window: showing it again when they close
// in a free search, and its sort option.
namespace gildfern::searchmain {

// Shows the main window again (with its activation) when it is loaded.
void show();
// The main window's "Sort by recent Date"; ticked, as designed, while the main window is not
// loaded.
bool sortrecent();

} // namespace gildfern::searchmain
