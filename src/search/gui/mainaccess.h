#pragma once
// What the search and chart windows use of the main window: showing it again when they close
// in a free search, and its sort option. The main window sets these as it loads
// (shell/gui/mainlinks).
#include <functional>

namespace gildfern::searchmain {

// Shows the main window again (with its activation) when it is loaded.
void show();
// The main window's "Sort by recent Date"; ticked, as designed, while the main window is not
// loaded.
bool sortrecent();

// The main window's side of the calls above.
struct hooks {
    std::function<void()> show;
    std::function<bool()> sortrecent;
};
void install(hooks h);

} // namespace gildfern::searchmain
