#pragma once
// What the entry panels share (the main window's, the entry editor's and the rule window's): the
// code list beside the boxes, F1..F4 on the four boxes, the Enter chain through the boxes to the
// action button, and the picker that opens by itself when the code box gets the focus.
#include "books/codelist.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

class QLineEdit;
class QObject;
class QWidget;

namespace gildfern {

class flexgrid;

// Fills a code list: a title row under the header format and one row a code, its code and its
// name. With centredtitles every title cell is centred.
void fillcodelist(flexgrid* g, const QString& format, const std::vector<listcodes::codeentry>& list,
                  bool centredtitles);

// Gives a box the focus with its text selected, when it has any (F1..F4 on the entry boxes).
void selectbox(QLineEdit* box);

// F1..F4 select the first to the fourth of the boxes (selectbox); true when key was one of them.
bool selectboxbykey(int key, QLineEdit* f1, QLineEdit* f2, QLineEdit* f3, QLineEdit* f4);

// Enter in the chain's widgets: the focus moves from watched to the widget after it. False,
// with nothing done, when watched is not in the chain or is its last widget.
bool focusnext(const QObject* watched, std::initializer_list<QWidget*> chain);

// With md().autocodeview on, open runs once the focus has settled on the code box (still there
// after the events pending now); context ends the wait when it goes first.
void openwhensettled(QLineEdit* codebox, QObject* context, std::function<void()> open);

} // namespace gildfern
