#pragma once
// Small makers of the windows' controls: a control under its object name (the name the tests
// and the windows' members use), and the date picker every window shows.
#include <QString>

class QDateEdit;
class QWidget;

namespace gildfern {

// Gives w its object name and hands it back.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A date box that shows "YYYY-MM-DD", drops a calendar down and takes a date typed whole
// (see datebox).
QDateEdit* datepicker(QWidget* parent, const char* name);

} // namespace gildfern
