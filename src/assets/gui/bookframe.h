#pragma once
// The frame "Save to account book" of the bank register and the transfer window, and what those
// windows use of the main window: its book combo, code box, ledger grid, entry boxes and sort
// order. The main window sets its side as it loads (shell/gui/mainlinks); each call on the main
// window does nothing before that and while it is not loaded.
#include <QString>
#include <functional>
#include <optional>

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
// Switches the main window to the book at position i.
void switchmainbook(int i);
// The main window's code box follows the code box of the asset window.
void setmaincode(const QString& code);
void maindisplaygrid();
struct maintexts {
    QString item, income, expense;
};
std::optional<maintexts> readmaintexts();
// The main window's "Sort by recent Date".
bool mainsortsnewest();

// The main window's side of the calls above.
struct mainhooks {
    std::function<void(int)> switchbook;
    std::function<void(const QString&)> setcode;
    std::function<void()> displaygrid;
    std::function<std::optional<maintexts>()> readtexts;
    std::function<bool()> sortsnewest;
};
void installmainhooks(mainhooks h);

} // namespace gildfern
