#pragma once
// The due list window. In add mode (autoviewmode 0) it lists the entries the pre-registered
// rules still lack and posts them on OK; Esc does not close it then. In view mode (1) it shows
// the entries generated in the month of its date picker; its button and Esc close it. Both
// modes list the rules still due later in the current month underneath.
#include "platform/gui/form.h"
#include "recurring/duelist.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace gildfern {

class datebox;
class flexgrid;

class autofrmsave : public QDialog, public form {
    Q_OBJECT
  public:
    autofrmsave(); // the load

    QLabel* Label2;         // "Date:"
    datebox* Picker1;       // the month of the view
    QLabel* Label7;         // heading of flex
    flexgrid* flex;         // add mode: the due entries; view mode: the month's generated entries
    QLabel* Label1;         // heading of flex2
    flexgrid* flex2;        // the rules still due later this month
    QPushButton* inputsave; // "OK" (add mode) or "Close"

    // The due entry of each data row of flex in add mode: row r is entry r - 1.
    std::vector<recurring::listentry> autosaveidx;

    void activation() override;
    // Add mode: the due entries and the rules still due this month.
    void displaygrid();
    // View mode: the picked month's generated entries and the rules still due this month.
    void displaygrid2();
    void inputsave_click();
    void Picker1_change();

    void reject() override; // Esc and closing: view mode only
    void done(int r) override;

    // The due check's window (md().showautofrmsave): in add mode shown only when the list has
    // entries; over the active window, whose activation runs when it closes.
    static void showdue();
    // "View Pre-registered Inc/Exp": view mode over opener.
    static void showview(form* opener);
};

} // namespace gildfern
