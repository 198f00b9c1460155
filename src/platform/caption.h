#pragma once
// Stored texts (names the user typed) on buttons, labels with a buddy, check boxes, radio
// buttons, menu entries and tab titles. Those controls read "&" as the mark of a keyboard
// shortcut: "road tolls & ferry" would show as "road tolls _ferry" and take Alt+F. A stored text
// goes into such a caption through this, so that it shows as typed.
#include <QString>

namespace gildfern {

// The text with every "&" doubled: shown as typed, with no keyboard shortcut.
QString ascaption(const QString& stored);

} // namespace gildfern
