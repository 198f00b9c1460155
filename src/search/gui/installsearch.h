#pragma once
// Hooks the search window into the report windows: a click on a report cell opens it on that
// cell's items (reports/gui/searchlink).
namespace gildfern {

void installsearch();

} // namespace gildfern
