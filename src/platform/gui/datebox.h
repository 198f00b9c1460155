#pragma once
// The date box of every window: shows "YYYY-MM-DD", drops a calendar down, steps a part of the
// date with the arrow keys, and takes a date typed from the keyboard: a whole date wherever the
// cursor stands, or a day, month or year typed into its own part. What is typed shows as it is
// typed; a whole date is taken when its eight digits are in ("2026-12-28" or "20261228"), and
// any typing on Return, Tab, an arrow key, a click or leaving the box. A text that is neither
// gives the date back as it was.
#include <QDateEdit>

namespace gildfern {

class datebox : public QDateEdit {
    Q_OBJECT
  public:
    explicit datebox(QWidget* parent = nullptr);
    // The text being typed, empty when none is.
    QString typing() const { return typed; }

  protected:
    // While a date is typed, its text is the box's to keep as it is: nothing reads it a part at
    // a time or mends it.
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool focusNextPrevChild(bool next) override;            // Tab moves on from the date taken
    bool eventFilter(QObject* watched, QEvent* e) override; // a click into the text ends typing

  private:
    void showtext(const QString& t);
    void take(); // ends typing: the typed date, or the date as it was

    QString typed;
    bool intyping = false;
    Section typedinto = NoSection; // the part under the cursor when the typing began
};

} // namespace gildfern
