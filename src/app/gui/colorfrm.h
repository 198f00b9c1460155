#pragma once
// The colour settings window: the three colour sets on three tabs, each colour with its
// current and its default swatch. Every change is stored at once.
#include "app/colours.h"
#include "platform/gui/form.h"

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QTabWidget;

namespace gildfern {

class colorfrm : public QDialog, public form {
    Q_OBJECT
  public:
    colorfrm();
    void activation() override;

    // Opens the window modally over the opener.
    static void showfrom(form* opener);

    // Lets the user choose a new colour for entry myindex in the colour dialog and applies it.
    void callcolor(int myindex);
    // A click on the default swatch: entry i back to its default.
    void picgi1_Click(int i);
    // "Set Default" of the "Main", "Calendar" and "Assets management" tabs.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    QTabWidget* SSTab1;
    // Swatches indexed by entry number (objectNames "Picture1_<entry>", "picgi1_<entry>");
    // null where the entry is not in use.
    std::array<QLabel*, 52> Picture1{};
    std::array<QLabel*, 52> picgi1{};
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;

  private:
    void paintswatch(int i);
    void resetset(colours::colourset s);
};

} // namespace gildfern
