#pragma once
// The main window's side of the calls other windows make into it (books/gui/mainlink,
// search/gui/mainaccess, assets/gui/bookframe): those windows sit below the main window and
// cannot include it, so the main window sets the calls as it loads. Each call acts on the main
// window only while it is loaded.
namespace gildfern {

void installmainlinks();

} // namespace gildfern
