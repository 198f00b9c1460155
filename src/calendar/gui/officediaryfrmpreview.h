#pragma once
// The start-up reminder list ("Popup Schedule"): every day whose reminder is due today, with its
// celebration titles and memo. A click on a row opens that day's page (daypagemode 1); the list
// is rebuilt when the page closes.
#include "platform/gui/form.h"

#include <QDate>
#include <QDialog>
#include <vector>

class QPushButton;

namespace gildfern {

class flexgrid;

class officediaryfrmpreview : public QDialog, public form {
    Q_OBJECT
  public:
    officediaryfrmpreview(); // the load

    flexgrid* flex;         // the hidden day "YYYY-MM-DD", "Date", "Content"
    QPushButton* inputsave; // "OK"

    std::vector<QDate> duedays; // the due day of each data row (row r at index r - 1)

    void activation() override;
    void disdayview();
    void view(int xx, const QDate& xday);
    void flex_click();

    void done(int r) override; // closing unloads the list

    // The end of the main window's load: shows the list modally when a reminder is due (the
    // caller has found one and set daypagemode to 0).
    static void showfrom(form* opener);
};

} // namespace gildfern
