#pragma once
// Where a top-level window goes on the screen, counting the frame the window manager draws
// around it: the title bar of a placed window is always on the screen.
#include <QMargins>
#include <QRect>

class QWidget;

namespace gildfern::placement {

// The frame around w's client area: w's own once the window manager has framed it, else that of
// another framed window of the program (they all carry the same decorations), else a usual title
// bar and border.
QMargins framemargins(const QWidget& w);

// Puts w, at its present size, so that its frame is centred over `over` and lies inside `room`
// (the screen's available area); a frame larger than the room keeps its top-left corner in it,
// so the title bar shows.
void placeframe(QWidget& w, const QRect& over, const QRect& room);

// Centres w on its screen's available area.
void centre(QWidget& w);

} // namespace gildfern::placement
