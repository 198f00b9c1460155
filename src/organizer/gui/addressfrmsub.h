#pragma once
// The entry window of one address: adds one address after another (the address book's
// addressmode 1) or edits the address addressmodenum and closes. Labels carry the address book's
// current column titles; every save relists the address book.
#include "organizer/addressbook.h"
#include "platform/gui/form.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gildfern {

class addressfrmsub : public QDialog, public form {
    Q_OBJECT
  public:
    addressfrmsub(); // the load

    // ---- public procedures
    void activation() override; // titles, colours, empty boxes, the mode's captions (and the record)
    void cleanfromnow();        // empties the ten boxes
    void textdisplay();         // the record addressmodenum into the boxes

    // ---- event steps
    void inputsave_click(); // the save (also F5)

    // ---- controls
    QGroupBox* Frame1;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9;
    QPlainTextEdit* Text10;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10;
    QLabel* Label11; // "* required"
    QPushButton* inputsave;

    void done(int r) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildcontrols();
    std::array<QString, organizer::naddressfields> boxes() const;
    std::array<QLineEdit*, 9> lines() const;
    std::array<QLabel*, organizer::naddressfields> labels() const; // the label of box N at N - 1
};

} // namespace gildfern
