#pragma once
#include "assets/bankbook.h"

#include <optional>

// The frame "Save to account book" of the bank register and the transfer window. What those
// windows use of the main window (its book combo, code box, ledger grid, entry boxes and sort
// order) they reach through app/links.

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QWidget;

namespace gildfern {

struct bookframe {
    QGroupBox* frame; // Frame1
    QCheckBox* check; // Check2 "Save to account book"
    QComboBox* books; // combojangbu
    QLineEdit* code;  // Text13
};
bookframe makebookframe(QWidget* parent);
// Enables the book list and the code box on white when on, else disables them.
void setbookframeenabled(const bookframe& b, bool on);
// The account books in display order with the main window's open book selected (no switch).
void fillbooks(QComboBox* books);
// Selects the main window's open book, or none while no book is open (after a switch to a book
// that could not be opened), as the main window's combo does; runs no switch.
void showopenbook(QComboBox* books);
// A choice in the book list: the main window switches to that book, then the list shows the book
// that is open, none when the chosen one could not be opened.
void choosebook(QComboBox* books);
// The code of the ledger copy checked against the book open in the main window, the one that
// receives the item. Empty when the check could not run: that is told, and the caller writes
// nothing.
std::optional<assets::codecheck> checkcopycode(const QLineEdit* code);

} // namespace gildfern
