#pragma once
// What the diary and the note pad windows share: the search frame, the title and text boxes,
// the list grid and its keys, and the window's own keys.
#include "platform/gui/form.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFont>
#include <QString>
#include <functional>
#include <initializer_list>

class QComboBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace gildfern {

class flexgrid;

namespace organizerview {

QFont tahoma(double points, bool bold);

// A modeless organizer window: name, title, minimise and close buttons, size in twips.
void framewindow(QDialog* w, const QString& name, const QString& title, int widthtwips, int heighttwips);

// The frame with "Condition:", the condition list (firstchoice, "Title", "Content",
// "Title+Content"), the keyword box and a toolbar whose "Search" runs onsearch.
struct searchframe {
    QGroupBox* frame;
    QLabel* label;
    QComboBox* combo;
    QLineEdit* text;
    QToolBar* tools;
};
searchframe makesearchframe(QWidget* parent, const char* labelname, const char* toolsname,
                            const QString& firstchoice, const std::function<void()>& onsearch);

// The title box (20 characters, bold), the text box and the save button as both windows size them.
void titleboxes(QLineEdit*& txt1, QPlainTextEdit*& txt2, QPushButton*& inputsave, const QString& savetext,
                QWidget* parent);

// Adds named actions; the n-th (from 1) runs onclick(n).
void addtools(QToolBar* bar, std::initializer_list<const char*> names, QObject* context,
              const std::function<void(int)>& onclick);

flexgrid* listgrid(QWidget* parent); // "flex" without fixed columns
// Prepares the list for n rows of the given format.
void preparelist(flexgrid* flex, const QString& format, int n);
// Delete on a list row runs ondelete, Enter runs onenter.
void listkeys(flexgrid* flex, QObject* context, const std::function<void()>& ondelete,
              const std::function<void()>& onenter);
// F5 saves and Escape closes, before the controls see the keys.
void windowkeys(QDialog* w, const std::function<void()>& onsave);
// Enter in the title box moves on to the text box; Enter in the keyword box searches when it holds
// a keyword. True when the key was taken.
bool enterkeys(QObject* watched, QEvent* event, QLineEdit* txt1, QPlainTextEdit* txt2, QLineEdit* Text1,
               const std::function<void()>& onsearch);

// Unloads the single window T when w is it.
template <class T> void unloadif(const T* w) {
    if (forms::loaded<T>() && &forms::get<T>() == w) forms::unload<T>();
}

} // namespace organizerview
} // namespace gildfern
