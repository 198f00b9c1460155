#pragma once
// How a report window opens the search window on the items of a clicked cell (the mode in
// md().searchfrmmode). The search window sits above the reports (its drill-down reads the report
// windows), so it sets the opening at the program's start (search/gui/installsearch); until then
// a click opens nothing.
#include <functional>

namespace gildfern {

class form;

namespace searchlink {

// Shows the search window modally over the report window.
void open(form* opener);
void install(std::function<void(form*)> opener);

} // namespace searchlink
} // namespace gildfern
