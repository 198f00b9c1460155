#pragma once
// The date box of every window: shows "YYYY-MM-DD", drops a calendar down, steps a part of the
// date with the arrow keys, and takes a date typed from the keyboard: a whole date wherever the
// cursor stands, or a day, month or year typed into its own part. What is typed shows as it is
// typed; a whole date is taken when its eight digits are in ("2026-12-28" or "20261228"), and
// any typing on Return, Tab, an arrow key, a click or leaving the box. Esc gives the date back as
// it was. A text that gives no date (2027-02-29, 2026-04-31) is told when the box is left and
// stays in the box for correction: the box keeps the focus and its date is not replaced by another.
#include <QDateEdit>

#include <optional>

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

  protected:
    // While a date is typed, its text is the box's to keep as it is: nothing reads it a part at
    // a time or mends it.
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool focusNextPrevChild(bool next) override;            // Tab moves on from the date taken
    bool eventFilter(QObject* watched, QEvent* e) override; // a click into the text ends typing

  private:
    void showtext(const QString& t);
    // Ends typing with the typed date (or, nothing typed, the date as it was); false, typing kept,
    // when the text gives no date.
    bool settle();
    void revert(); // Esc: the date as it was
    void tellwrong();

    QString typed;
    QString wrong; // why the typed text gives no date, once a typing ended on one
    bool intyping = false;
    bool telling = false;
    Section typedinto = NoSection; // the part under the cursor when the typing began
};

} // namespace gildfern
