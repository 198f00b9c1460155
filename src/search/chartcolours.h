#pragma once
// The colours of the chart's series. A series takes the colour of its code's last character, so a
// group (and a sub list, by its own character) has the same colour in every draw, whichever
// other series are drawn beside it, and the 36 code characters a book can use have 36 colours
// that differ from one another.
#include <QColor>
#include <QString>

namespace gildfern::search {

// The number of colours: one per code character.
constexpr int chartcolourcount = 36;

// Colour `index` (taken modulo the count). Consecutive indices lie far apart in hue, so that the
// few groups most books name look clearly different.
QColor chartcolour(int index);

// The colour of the series of a group or sub list code: that of the code's last character in
// the order "0".."9", "a".."z" (without regard to case); the first colour for any other code.
QColor seriescolour(const QString& code);

} // namespace gildfern::search
