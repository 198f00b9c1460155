#pragma once
// The calendar box of the main window's input frame: the day line with the weekday and the
// celebration days, the day memo, five step buttons and the picture that opens the month
// calendar. The main window embeds it and shows the month calendar when it asks for it.
#include "ledger/calbox.h"

#include <QDate>
#include <QFrame>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;
class QToolButton;

namespace gildfern {

class calbox : public QFrame {
    Q_OBJECT
  public:
    explicit calbox(QWidget* parent = nullptr);

    // The chosen day: today when the box is made; only the step buttons change it.
    QDate calseldate;

    QToolBar* Toolbar1;       // "Previous Month", "Previous Day", "Today", "Next Day", "Next Month"
    QToolButton* Image3;      // opens the month calendar
    QLineEdit* caltext;       // the day line (read-only)
    QPlainTextEdit* caltext2; // the day memo

    // The button of a step (index 1..5 as they stand).
    QAction* stepbutton(ledger::calstep s) const;

    // The colours of the box from usercolor: day line back 4 and text 2, memo back 12 and
    // text 3. The main window's activation runs it before daycalview.
    void paintcolours();
    // Redraws the box for calseldate: the day line and its tooltip, the memo, and the day line's
    // back (usercolor 11 on Sundays and holidays, else 4).
    void daycalview();
    // Stores the memo box's text as calseldate's memo (empty: Null, the row stays). False, with
    // a message, when it could not be stored: the typed memo then stays in the box.
    bool savememo();
    // A step button: save the memo, move calseldate, redraw; a memo that could not be stored
    // keeps the box on its day.
    void step(ledger::calstep s);

  signals:
    // The memo was saved and the month calendar is to be shown modally (double click on the day
    // line, click on the calendar picture). The box redraws when the main window's activation
    // calls daycalview after the calendar closed.
    void opencalendar();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void calendarrequest();

    bool unsaved = false; // the memo in the box could not be stored: no redraw replaces it
};

} // namespace gildfern
