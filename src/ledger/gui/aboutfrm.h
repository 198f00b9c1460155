#pragma once
// The about window: the product name and version, a short description and the maker line, whose
// click opens the maker's home page. Fixed colours, not the user's. Made anew for each showing.
#include "platform/gui/form.h"

#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace gildfern {

class aboutfrm : public QDialog, public form {
    Q_OBJECT
  public:
    aboutfrm();
    void activation() override;

    // The "&About..." menu entry: shows the window modally over the opener, then unloads it.
    static void showfrom(form* opener);

    // The description shown in Text1.
    static QString description();

    void cmdOK_Click();
    void label4_Click();

    QLabel* picIcon;
    QLabel* label1;
    QLabel* label2;
    QPlainTextEdit* Text1;
    std::array<QFrame*, 2> Line1; // the engraved separator: 1 grey over 0 white
    QLabel* label4;
    QPushButton* cmdOK;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

} // namespace gildfern
