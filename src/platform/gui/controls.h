#pragma once
// Small makers of the windows' controls: a control under its object name (the name the tests
// and the windows' members use), and the date picker every window shows.
#include <QDate>
#include <QLabel>
#include <QString>
#include <functional>
#include <optional>
#include <type_traits>

class QWidget;

namespace gildfern {

class datebox;

// Gives w its object name and hands it back. A label shows its text as plain text: labels show
// what the user stored (names, titles, memos), which Qt would otherwise render as markup when it
// looks like some, loading the pictures it names.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    if constexpr (std::is_base_of_v<QLabel, W>) w->setTextFormat(Qt::PlainText);
    return w;
}

// A label that shows its text as plain text (see named()).
QLabel* plainlabel(const QString& text, QWidget* parent);

// A tool tip that shows the text as written, whatever it holds: Qt renders a tool tip that looks
// like markup as rich text, so the text goes out escaped inside markup of our own.
QString plaintip(const QString& text);

// A date box that shows "YYYY-MM-DD", drops a calendar down and takes a date typed whole
// (see datebox).
datebox* datepicker(QWidget* parent, const char* name);

// Runs act each time the date box's drop-down calendar closes: what a window does for a date
// chosen there (ticking the box that puts dates to use), and not for a date typed.
void oncalendarclose(datebox* box, std::function<void()> act);

// The date of a date box for a step that uses it (a save, a search, a report, a move): what is
// being typed is taken first; a typed text that gives no date is told, the box takes the focus,
// and there is no date, so the step does not go on. The one way a step reads a date box: the
// box's own date is not offered (see datebox::taken for what follows a change of the date).
[[nodiscard]] std::optional<QDate> dateof(datebox* box);

} // namespace gildfern
