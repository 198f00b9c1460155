#pragma once
// The entry editor: changes one ledger item of the open book (date, item, income or expense,
// sub code) with the checks of the main window's entry panel, refreshes the window that opened
// it (editfrmmode 1 the main window, 2 the search window) and closes.
#include "books/ledgeritem.h"
#include "platform/gui/form.h"

#include <QDialog>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gildfern {

class datebox;

class editfrm : public QDialog, public form {
    Q_OBJECT
  public:
    editfrm();

    QLabel* Label1;
    datebox* DTPicker1;
    QLabel* Label2;
    QLineEdit* Text1; // item
    QLabel* Label3;
    QLineEdit* Text2; // income
    QLabel* Label4;
    QLineEdit* Text3; // expense
    QLabel* Label5;
    QLineEdit* Text4; // code
    QPushButton* inputsave;

    void activation() override;
    // Loads the row handed over by the opener.
    void vieweditc();
    // Fill the search window's code grid (mode 2): the named groups, or the named sub lists
    // that begin with the code box's text.
    void alldisplaycode();
    void displaycode();
    // The save ("Edit(F5)").
    void save();
    // F7: the list-code picker for this window's code box.
    void opencodeview();

    void done(int r) override;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void codechanged();
    void showlistagain(const QString& failed);
    std::int64_t editidx = 0;
    // The item as it was loaded: the save writes only over that (another program may write the
    // book while this window is open).
    std::optional<books::ledgeritem> loaded;
    int codeready = 0;
};

} // namespace gildfern
