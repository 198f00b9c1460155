#pragma once
// The day page ("Calendar Memo"): one date's memo, celebration titles, reminder and cell colours,
// the repeat rules that write the memo to a series of dates on save, and the delete of every
// memo of a period. Opened by the month calendar (daypagemode 0, its clicked date) or by the
// reminder list (daypagemode 1, the date of the list's current row).
#include "calendar/repeatrule.h"
#include "platform/gui/form.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace gildfern {

class datebox;
class officediaryfrm;

class officediaryfrmsub : public QDialog, public form {
    Q_OBJECT
  public:
    officediaryfrmsub(); // the load

    QLabel* Label2;
    datebox* DTPicker1;   // the shown date
    QCheckBox* Check1;    // "Remind before"
    QComboBox* Combo6;    // "1 day" .. "31 day"
    QLineEdit* txt1;      // date and celebration titles (read-only)
    QPlainTextEdit* txt2; // the memo
    QPushButton *cmmcolor1, *cmmcolor2, *cmmcolor3, *cmmcolor4;

    QGroupBox* Frame1; // "Repeat option"
    QRadioButton *Option1, *Option2, *Option3;
    QComboBox *Combo1, *Combo2, *Combo3, *Combo4, *Combo5;
    QLabel *Label1, *Label3, *Label4, *Label5;
    datebox* Picker1; // the ending date
    QLineEdit* Text1; // the preview

    QToolButton* Image35; // SAVE
    QToolButton* Image36; // CLOSE

    QGroupBox* Frame2; // the period delete
    QLabel *Label9, *Label8, *Label6;
    datebox *delpicker1, *delpicker2;
    QPushButton* Command1; // "Delete all"

    void activation() override;
    // Fills the reminder box, the days list, the title line and the memo for DTPicker1's date.
    void view();
    void previewtext1();
    void previewtext2();

    void Check1_click();
    void Option1_click();
    void Option2_click();
    void Option3_click();
    void DTPicker1_change();
    void Picker1_change();
    // The colour buttons: 1 background, 2 default background, 3 font, 4 default font.
    void cmmcolor_click(int button);
    void Command1_click();
    void Image35_click(); // Save

    void done(int r) override; // closing unloads the page

  private:
    QDate shown() const;
    // The month calendar when it is open, else nothing.
    static officediaryfrm* opencalendar();
    // Refresh the open month calendar's cell of the shown date, or its whole month.
    void redrawcalendarcell();
    void redrawcalendar();
};

} // namespace gildfern
