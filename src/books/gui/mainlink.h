#pragma once
// What the windows of the account books and list codes call in the main window: its refill
// procedures and the key of the ledger row it hands to the entry editor. The main window sits
// above every other window, so it sets these calls as it loads (shell/gui/mainlinks); each call
// does nothing before that and while the main window is not loaded.
#include <cstdint>
#include <functional>

class QLineEdit;

namespace gildfern::mainlink {

void jangbuviewcombo();  // refill the book combo, keep the position, reopen that book
void jangbuviewcombo2(); // refill the book combo, open the first book
void displaygrid();
void sbarchang();
void alldisplaycode();
std::int64_t editfrmnum();
// The main window's code box and its change step, for a picked code when the main window has
// not registered its box itself.
QLineEdit* codebox(std::function<void()>& changed);

// The main window's side of the calls above.
struct hooks {
    std::function<void()> jangbuviewcombo, jangbuviewcombo2, displaygrid, sbarchang, alldisplaycode;
    std::function<std::int64_t()> editfrmnum;
    std::function<QLineEdit*(std::function<void()>&)> codebox;
};
void install(hooks h);

} // namespace gildfern::mainlink
