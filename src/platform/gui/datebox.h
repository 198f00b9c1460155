#pragma once
// The date box of every window: shows "YYYY-MM-DD", drops a calendar down, steps a part of the
// date with the arrow keys, and takes a date typed from the keyboard: a whole date wherever the
// cursor stands, or a day, month or year typed into its own part. What is typed shows as it is
// typed, a number typed into a part in its place in the whole date; a whole date is taken when its eight
// digits are in ("2026-12-28" or "20261228"), and any typing on Return, Tab, an arrow key, a click or leaving
// the box. Esc gives the date back as it was. A text pasted or dropped into the box is typed: it is read the
// same way, into the part it was pasted into. A text that gives no date (2027-02-29, 2026-04-31, 31 typed
// into April's day) is told when the user leaves the box or a step reads it, and stays in the box, selected,
// for correction: typing replaces it; the box keeps the focus and its date is not replaced by
// another. A month or year typed that gives a day the month lacks (2 typed into the month of
// 2026-12-31) is told so too, and stays as the whole date it gives (2026-02-31). A text the text
// box edits itself (a part blanked with Backspace, Delete or a cut: "2026-12-") is read the same
// way, as typed; an empty box gives no date to a step.
// A click, a double-click or a drop goes to the part of the date under the pointer, a "-"
// counting with the part before it: what is typed next goes into that part, and a double-click
// selects it whole. The text's own choice (the part after a cursor standing right of a "-", the
// "-" alone as the word under a double-click) would send the typing to another part unseen.
// Typed over the whole date selected (a triple-click, Ctrl+A), a text is read as a whole date.
// A text that gives no date is pointed at the same ways, once it shows three runs of digits: a
// click, a double-click, a drop, Left, Right, Home or End goes to the part of it there, and what is
// typed or pasted next goes into that part of the text ("28" into the day of 2026-02-31 gives
// 2026-02-28), the rest of the text kept.
#include "platform/dates.h"

#include <QDateEdit>

#include <optional>

class QMenu;

namespace gildfern {

class datebox : public QDateEdit {
    Q_OBJECT
  public:
    explicit datebox(QWidget* parent = nullptr);
    // The text being typed, empty when none is.
    QString typing() const { return typed; }
    // Whether the box holds a date a step may use: a typing not yet ended is taken first; a text
    // that gives no date is told, the box takes the focus, and the answer is no.
    bool ready();
    // The date the box took last, whatever is being typed: for what follows a change of the date
    // (a list made from it, a caption). A step the user starts reads the box through dateof.
    QDate taken() const { return QDateEdit::date(); }
    // Read as taken() or through dateof, never as the spin box's date: a step reading that would
    // act on a date other than the one the box shows while a date is typed.
    QDate date() const = delete;

  protected:
    // While a date is typed, its text is the box's to keep as it is: nothing reads it a part at
    // a time or mends it.
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool focusNextPrevChild(bool next) override;            // Tab moves on from the date taken
    bool eventFilter(QObject* watched, QEvent* e) override; // a click into the text ends typing

  private:
    dates::typingshown shown() const;                       // what the typing shows (see dates::showntyping)
    dates::typedend ending() const;                         // what the typing would end with now
    void showtext(const QString& t, qsizetype cursor = -1); // cursor -1: behind the text
    void showtyping(); // the typing as the box shows it (see dates::showntyping)
    // Types t (a key or a text pasted): a typing begins in the part under the cursor, or the text
    // selected in it gives way to t.
    void typein(const QString& t, bool pasted);
    bool dropselection(); // the selected part of a typing removed; false when none is selected
    void copyselection() const;
    void ownedits(QMenu* menu); // the text menu's paste, cut and delete edit the typing
    // Ends typing with the typed date (or, nothing typed, the date as it was); false, typing kept,
    // when the text gives no date.
    bool settle();
    void revert(); // Esc: the date as it was
    void tellwrong();
    // The part of the date under x in the text: that of the character there, a separator
    // counting with the part before it; NoSection when the text shows no date.
    Section partat(qreal x) const;
    qreal cursorx(int pos) const; // where the text draws its cursor at pos
    // The cursor put into part, behind its last digit, so that typing goes into it.
    void pointinto(Section part);
    // A text that gives no date, pointed at its part: what is typed next goes into that part of
    // the text as it shows now. False when the text shows no parts.
    bool pointtext(Section part);
    // A cursor key in a text that gives no date: the cursor moves as in a text box and points at
    // the part it comes to. False when the text shows no parts.
    bool pointbykey(QKeyEvent* e);

    QString typed;
    qsizetype typedat = 0; // where the typed text begins in the text shown
    QString wrong;         // why the typed text gives no date, once a typing ended on one
    bool intyping = false;
    bool telling = false;
    bool told = false;             // the typing as it stands was told to give no date
    bool pointing = false;         // a click is handed to the text, to be followed by its part
    Section typedinto = NoSection; // the part under the cursor when the typing began
    // A text that gives no date with a part of it pointed at (typedinto): the number typed goes
    // into that part of it instead of into the date taken. Empty: none.
    QString partbase;
};

} // namespace gildfern
