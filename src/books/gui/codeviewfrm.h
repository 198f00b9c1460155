#pragma once
// The list-code picker: the named groups on the left, the named sub lists of the chosen group
// on the right; picking a sub list writes its code into the code box of the window that opened
// the picker (codeviewmode, see codeboxes.h) and closes it. Left and Right arrow switch between
// the two grids; the marker line above a grid shows which one has the keys.
#include "platform/gui/form.h"

#include <QDialog>

class QFrame;

namespace gildfern {

class flexgrid;

class codeviewfrm : public QDialog, public form {
    Q_OBJECT
  public:
    codeviewfrm();

    flexgrid* flex;  // groups: column 0 hidden code, 1 code, 2 name
    flexgrid* flex2; // sub lists of editbigcode
    QFrame* mline1;
    QFrame* mline2;

    int firstis = 0;
    QString editbigcode = QStringLiteral("0");

    void activation() override;
    void bigcode();
    void smallcode();
    // Writes the sub grid's current code into the opener's box and closes the picker.
    void returnv();

    void done(int r) override;

  private:
    void grouppane();
    void subpane();
    void groupkey(int key);
    void grouptyped(const QString& text);
    void subkey(int key);
    void subtyped(const QString& text);
    bool arrowswitch(int key, flexgrid* g);
    int grouprow = -1; // the group row last entered
};

} // namespace gildfern
