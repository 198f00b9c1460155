#pragma once
// The one way up: what the windows below the shell, and the opening of an account book, reach in
// the windows above them (the main window, the search window, the due list), which they may not
// include. The program's start sets the links once before any window opens (shell/gui/wiring);
// a call before that is a wiring fault and ends the run naming the call (a test program makes it
// fail the running test instead). The main window's calls decide for themselves what to do while
// it is not loaded, as each says below.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QLineEdit;

namespace gildfern {

class form;

// The entry boxes of the main window: item, income, expense.
struct maintexts {
    QString item, income, expense;
};

class links {
  public:
    virtual ~links() = default;

    // --- The main window. While it is not loaded a refill or switch does nothing and a reading
    // answers as said.
    virtual void jangbuviewcombo() = 0;  // refill the book combo, keep the position, reopen that book
    virtual void jangbuviewcombo2() = 0; // refill the book combo, open the first book
    virtual void sbarchang() = 0;
    virtual void alldisplaycode() = 0;
    // The key of the ledger row handed to the entry editor; 0 while not loaded.
    virtual std::int64_t editfrmnum() = 0;
    // The code box and its change step, for a picked code when the main window has not
    // registered its box itself; null while not loaded.
    virtual QLineEdit* codebox(std::function<void()>& changed) = 0;
    // Switches to the book at a position of the book list (none when it is the open one).
    virtual void switchbook(int position) = 0;
    // The code box follows the code box of an asset window.
    virtual void setcode(const QString& code) = 0;
    // None while not loaded.
    virtual std::optional<maintexts> readtexts() = 0;
    // "Sort by recent Date"; none while not loaded. The box is ticked in its design, which is
    // what the search windows take then; the asset lists take the oldest first then.
    virtual std::optional<bool> sortrecent() = 0;
    // Shows the main window again, with its activation.
    virtual void showmain() = 0;
    // Asked before the open book is left, opened anew or initialised: the items handed over with F5
    // land first, waited for as a switch waits. False when one of them is still held for the open
    // book (the user told): the book stays open. True while the main window is not loaded.
    [[nodiscard]] virtual bool leavebook() = 0;

    // --- The search window: shown modally over a report window on the items of its clicked
    // cell (the mode in md().searchfrmmode).
    virtual void opensearch(form* opener) = 0;

    // --- The due check of a book's opening (md().autocheck): whether pre-registered items are
    // due, and the due list that shows them.
    virtual bool isautodue() = 0;
    virtual void showautofrmsave() = 0;
};

// Links of which every call is a wiring fault: the links until the program's start sets its own,
// and the base of a test's or a benchmark's links that answer only the calls it expects. A call
// answers as the main window does while it is not loaded, after the fault.
class unsetlinks : public links {
  public:
    void jangbuviewcombo() override;
    void jangbuviewcombo2() override;
    void sbarchang() override;
    void alldisplaycode() override;
    std::int64_t editfrmnum() override;
    QLineEdit* codebox(std::function<void()>& changed) override;
    void switchbook(int position) override;
    void setcode(const QString& code) override;
    std::optional<maintexts> readtexts() override;
    std::optional<bool> sortrecent() override;
    void showmain() override;
    // No fault: before the main window is wired no item can have been handed over.
    bool leavebook() override;
    void opensearch(form* opener) override;
    bool isautodue() override;
    void showautofrmsave() override;
};

// The links set last; an unsetlinks before the first.
links& up();
// Sets the links (null: back to unset); returns the ones set before (null at first).
links* setlinks(links* l);
// What a call of unset links does: by default it ends the run naming the call; a test program
// sets a handler that fails the running test. Returns the handler set before.
using unsetcallhandler = std::function<void(const char* call)>;
unsetcallhandler setunsetcallhandler(unsetcallhandler handler);

} // namespace gildfern
