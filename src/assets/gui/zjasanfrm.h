#pragma once
// The asset overview: the five lists of bank, card and check, stock, insurance and real-estate
// records with the totals of assets, liabilities and net assets; the hub that opens each
// family's record window and register, deletes and reorders records, and exports everything.
// Modeless; a register opened from it hides it until returnjasan.
#include "assets/overview.h"
#include "platform/gui/form.h"

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace gildfern {

class flexgrid;

class zjasanfrm : public QWidget, public form {
    Q_OBJECT
  public:
    zjasanfrm(); // the load: centred, lists filled

    // "&Assets Management" of the main window: shows the window and refills it.
    static void showfrommain();

    void activation() override; // repaints, focus to flex1

    // ---- public procedures
    void disview();      // refills the five lists, the row-to-key tables and the totals
    void disviewtotal(); // the totals panel from the last fill
    void callmain1();
    void callmain2();
    void callmain3();
    void callmain4();
    void callmain5();
    void callmain(assets::family f);
    void createrecord(assets::family f); // mode 1, the record window
    void editrecord(assets::family f);   // mode 0 with the current row's key
    void deleterecord(assets::family f, bool fromkey = false);
    void moveup(assets::family f);
    void movedown(assets::family f);
    void chexcel_click();
    flexgrid* list(assets::family f) const;
    void unpark(); // shows the overview again where it was, when a register hid it

    // The record window and register of a family. The bank family's are set by this window; the
    // card, stock, insurance and real-estate windows install theirs when they exist.
    struct familywindows {
        std::function<void(form* opener)> record;   // shown modally, in the mode set here
        std::function<void(form* opener)> registry; // shown modally, for the key set here
    };
    static void setwindows(assets::family f, familywindows w);

    // ---- controls
    std::array<QLabel*, 5> titles{};       // Label5 (bank), Label1..Label4
    std::array<QToolBar*, 5> toolbars{};   // Toolbar2 (bank), Toolbar1, Toolbar3..5
    std::array<QLabel*, 5> orderlabels{};  // Label21..Label25
    std::array<QToolButton*, 5> upcmm{};   // upcmm1..5
    std::array<QToolButton*, 5> downcmm{}; // downcmm1..5
    flexgrid *flex1, *flex2, *flex3, *flex4, *flex5;
    QLabel* Label13;                     // the totals panel
    std::array<QLabel*, 10> captions{};  // Label9, 10, 12, 11, 6, 15, 14, 7, 8, 16 in panel order
    std::array<QLineEdit*, 10> tmoney{}; // tmoney1..tmoney10
    QMenuBar* menubar;
    QAction *exit, *chexcel, *callcal;

    // ---- public variables (hand-over to the record windows and registers)
    std::int64_t cardeditnum = 0, certieditnum = 0, insureditnum = 0, realeditnum = 0, bankeditnum = 0;
    int cardmode = 0, certimode = 0, insurmode = 0, realmode = 0, bankmode = 0;
    int& modeof(assets::family f);
    std::int64_t& keyof(assets::family f);

  private:
    void buildcontrols();
    void gridkey(assets::family f, int key);
    void griddoubleclick(assets::family f);
    std::vector<std::int64_t>& keytable(assets::family f);
    void park();
    bool parked = false;

    assets::overview last; // the last fill
};

// Puts the overview back where it was and refills it; loads it (hidden) when it is not loaded.
void returnjasan();

// For a register opened outside the overview: true when the family has a record; otherwise tells
// the user to create one first, opens the family's record window in create mode over the opener
// and returns false.
bool recordsexist(assets::family f, form* opener);

} // namespace gildfern
