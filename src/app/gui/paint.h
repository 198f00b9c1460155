#pragma once
// Painting widgets from colour values (red + 256 * green + 65536 * blue), and placing windows.
#include "app/md.h"

#include <QColor>

class QWidget;

namespace gildfern::paint {

QColor qcolour(colour c);
colour value(const QColor& c);

// Background of a widget (window, label, box, button, frame).
void back(QWidget* w, colour c);
// Text colour of a widget.
void fore(QWidget* w, colour c);

// Centres a top-level window, its frame included, on its screen's available area.
void centre(QWidget* w);

} // namespace gildfern::paint
