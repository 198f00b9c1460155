#pragma once
// A box that shows an amount is as wide as the widest figure it can hold, so that no digit is
// ever cut, whatever the amount and whichever form the program writes it in.
#include "platform/numbercheck.h"

#include <QString>

class QLineEdit;

namespace gildfern {

// The widest text an amount box is given: the amount of the greatest size, negative, as the
// display pattern with two decimals shows it ("-922,337,203,685,477.58") or as an edit box
// shows it (plain digits and four decimals), whichever is wider in the box's font.
QString widestfigure(const QLineEdit* box);
// The width the box needs to show `text` whole, its frame and margins included.
int figurewidth(const QLineEdit* box, const QString& text);

// Keeps the box at least as wide as widestfigure(box), now and whenever its font changes.
void figurebox(QLineEdit* box);
// An amount box the user types into: the number check of numberbox and the width of figurebox.
void amountbox(QLineEdit* box, numberform form);

} // namespace gildfern
