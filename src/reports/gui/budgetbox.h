#pragma once
// The in-place budget editor of the budget reports: the text box `edit` laid over a budget cell
// of the grid. It opens with the cell's stored amount, exact to its last decimal, and saves only
// a text that was changed: Enter saves and moves down the column, leaving the box saves, and a
// scroll, a rebuild or closing the window save what was typed into the cell it was typed for
// before the box closes. A text that is no number yet ("-", ".") passes while it is typed and is
// refused when it is saved. A refused text is told once: leaving the box, closing it or moving it
// neither asks again nor saves it; only Enter tells again.
#include "platform/money.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace gildfern {

class flexgrid;

class budgetbox : public QObject {
    Q_OBJECT
  public:
    struct hooks {
        std::function<bool(int row, int col)> editable;                  // a budget cell of a code row
        std::function<std::optional<money>(int row, int col)> stored;    // the budget behind the cell
        std::function<bool(int row, int col, const QString& text)> save; // false when it failed
    };
    // `notnumber` is the window's message for a text that is not a number.
    budgetbox(QWidget* window, flexgrid* flex, QLineEdit* edit, QString notnumber, hooks h);

    void open(int row, int col); // opens the box over that cell (editcell)
    void next();                 // moves the box down to the next budget cell, or hides it
    bool save();                 // saves a changed text into the box's cell; false when refused
    void close();                // saves what was typed, then hides and empties the box
    bool isopen() const;
    int row() const { return editrow; }
    int col() const { return editcol; }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void changed(const QString& text);
    bool keep(); // save() for every save the user did not ask for with Enter
    void hide();

    QWidget* window;
    flexgrid* flex;
    QLineEdit* edit;
    QString notnumber;
    hooks h;
    int editrow = 0, editcol = 0;
    QString opentext;   // the text the box opened with, or last saved
    QString refused;    // the text last refused in this cell (null: none)
    bool quiet = false; // the program moves or hides the box: its focus loss saves nothing
    bool saving = false;
};

} // namespace gildfern
