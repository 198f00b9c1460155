#pragma once
// Hooks the number check to a text box: on every change of its text (typed, pasted or set by
// the program) a refused text shows "Please use numbers only!" (a number past the largest amount:
// the message naming it), then the box is emptied and takes the focus.
#include "platform/numbercheck.h"

class QLineEdit;

namespace gildfern {

void numberbox(QLineEdit* box, numberform form);

} // namespace gildfern
