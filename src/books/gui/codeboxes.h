#pragma once
// The hand-over of a picked list code. Every window with a code box registers that box under
// its codeviewmode (1 main, 2 entry editor, 3 pre-registered rules, 4 bank register, 5 card
// settlement, 6 stock, 7 insurance, 8 real estate, 9 bank transfer); the list-code picker
// writes the chosen code into the box of md().codeviewmode and runs the box's change handling
// at once, before it closes.
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace gildfern {

class form;

// Registers (or replaces) the code box of a mode. `changed` is the box's change handling when
// it is not already connected to the box's textChanged: when given, the text is written with
// the box's signals held and `changed` runs once afterwards, so it also runs when the text
// does not change. A box that is destroyed unregisters itself.
void registercodebox(int mode, QLineEdit* box, std::function<void()> changed = {});
// The registered box of a mode, or nullptr.
QLineEdit* codebox(int mode);

// Writes code into the box of mode and runs its change handling; false (nothing written) when
// the mode has no box.
bool delivercode(int mode, const QString& code);

// The opening protocol of the picker: codeviewmode = mode, the focus moves to the window's
// action button, the picker is shown modally over opener (whose activation runs when it
// closes).
void showcodeview(int mode, QWidget* actionbutton, form* opener);

} // namespace gildfern
