#pragma once
// The list-code editor: names the 36 group lists (the income group's name is fixed) and the
// sub lists of each, deletes a free-standing group, deletes a sub list with everything booked
// under it, and moves a sub list's bookings to another sub list. Works on the open book.
#include "platform/gui/form.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gildfern {

class flexgrid;

class codefrm : public QDialog, public form {
    Q_OBJECT
  public:
    codefrm();
    ~codefrm() override;

    QGroupBox* Frame1;
    QLabel* Label3;
    flexgrid* flex; // groups: code, name
    QPushButton* bigcodedel;
    QLineEdit* edit; // the floating group box
    QLabel* Label5;
    QLabel* Label6;
    QGroupBox* Frame2;
    QLabel* Label1;
    flexgrid* flex2;        // sub lists of editbigcode
    QPushButton* inputsav;  // move
    QPushButton* inputsave; // sub delete
    QLineEdit* edit2;       // the floating sub box
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label2;
    QLabel* Label4;

    QString editbigcode = QStringLiteral("0");
    QString bidelcode;
    QString sodelcode;
    int firstis = 0;

    void activation() override;
    void bigcode();
    void smallcode();
    // Opens the floating box over the current cell: 1 the group grid, else the sub grid.
    void editcell(int which);

    // The user's actions, as the controls run them.
    void groupentered(); // entering a cell of the group grid
    void subclicked();   // a click on the sub grid
    void namegroup();    // Enter in the group box
    void namesub();      // Enter in the sub box
    void bigcodedel_click();
    void inputsave_click();
    void inputsav_click();

    void done(int r) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class captionfit;
    captionfit* fitter;
    void closegroupbox();
    void closesubbox();
    void hidesubbuttons();
};

} // namespace gildfern
