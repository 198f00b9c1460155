#pragma once
// The length limit of a text box whose text is stored. Qt counts the limit in UTF-16 units, so a
// pasted character outside the basic plane (an emoji) can be cut in half at the limit; half a
// character cannot be stored and would read back as a different one, so the half is dropped.
#include <QString>

class QLineEdit;

namespace gildfern {

// Sets the box's maximum length and keeps its text free of half characters.
void limitlength(QLineEdit* box, int maxlength);

// The text without half characters (a surrogate without its partner).
QString wholecharacters(const QString& text);

} // namespace gildfern
