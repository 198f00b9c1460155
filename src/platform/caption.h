#pragma once
// Stored texts (names the user typed) on buttons, labels with a buddy, check boxes, radio
// buttons, menu entries and tab titles. Those controls read "&" as the mark of a keyboard
// shortcut: "road tolls & ferry" would show as "road tolls _ferry" and take Alt+F. A stored text
// goes into such a caption through this, so that it shows as typed.
#include <QString>
#include <functional>

namespace gildfern {

// The text with every "&" doubled: shown as typed, with no keyboard shortcut.
QString ascaption(const QString& stored);

// The text a control `room` pixels wide shows for `before`, a stored `name` and `after` (as
// advance(text) measures a text shown): whole when it fits; else the name cut at its end with
// "…", the texts around it whole ("Del [Household goods and re…]"); where even that cannot fit,
// the whole text cut at its end with "…". A character is never split. The text as shown: a
// button's caption takes it through ascaption.
QString fitcaption(const QString& before, const QString& name, const QString& after, double room,
                   const std::function<double(const QString&)>& advance);

} // namespace gildfern
