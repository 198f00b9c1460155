#pragma once
// A box that edits one grid cell keeps Esc to itself: Esc cancels the edit, where the
// window's own Esc (a shortcut, a dialog's Cancel, a key handler) would close the window.
#include <functional>

class QWidget;

namespace gildfern {

void cancelonescape(QWidget* box, std::function<void()> cancel);

} // namespace gildfern
