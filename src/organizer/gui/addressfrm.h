#pragma once
// The address book: every address in name order, or those whose chosen column holds a keyword,
// under ten column titles the user renames; deletes the selected address, opens the entry window
// to add or edit one, and exports the list or labels. Shown modally from the main window.
#include "organizer/addressbook.h"
#include "platform/gui/form.h"

#include <QDialog>
#include <cstdint>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QToolBar;

namespace gildfern {

class flexgrid;

class addressfrm : public QDialog, public form {
    Q_OBJECT
  public:
    addressfrm(); // the load: titles from settings row "41", the empty grid

    // The main window's "Adress Book(&A)": shows the window modally over opener.
    static void showfrom(form* opener);

    // ---- public procedures
    void activation() override; // colours, "View all" and every address listed
    void displayc();            // every address
    void search_flex();         // the addresses matching the keyword in the chosen column
    void comboaddlabel();       // Combo2 and the "Change Name(&C)" entries from the titles
    void flex_del();            // deletes the current row's address after confirmation
    void make_address_excel();
    void make_label_excel();

    // ---- event steps, callable as the events run them
    void Combo2_click();
    void Toolbar1_click(int button); // 1 add, 2 edit, 3 delete, 4 export, 5 close
    void Toolbar2_click();           // search
    void flex_dblclick();
    void emenu1_click();
    void emenu2_click();
    void chname_click(int n); // renames title n (1..10)

    // ---- controls
    QMenuBar* menubar;
    QAction* exit;
    QMenu* emenu;
    QAction *emenu1, *emenu2;
    QMenu* chname;
    QAction* chnames[organizer::naddressfields]; // chname1 .. chname10
    QGroupBox* Frame1;
    QLabel* Label1; // "Keyword:"
    QComboBox* Combo2;
    QLineEdit* Text1;
    QToolBar* Toolbar2;
    QToolBar* Toolbar1;
    flexgrid* flex;

    // ---- form state
    organizer::addresstitles addresstitle;
    QString fmsgformat;
    std::vector<std::int64_t> addressidx; // index = grid row; slot 0 unused
    int addressmode = 1;                  // 1 add, 0 edit addressmodenum
    std::int64_t addressmodenum = 0;

    void done(int r) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildcontrols();
    void connectevents();
    void paintcolours();
    void preparegrid(int n);
    void fill(const std::vector<organizer::address>& list);
    void showentry();
    std::vector<QStringList> gridrows() const;
};

} // namespace gildfern
