/*
 * Converts between the program's colour values and QColor, and applies them to widgets through
 * their palettes.
 */
#include "app/gui/paint.h"

#include "app/colours.h"
#include "platform/gui/placement.h"

#include <QPalette>
#include <QWidget>

namespace gildfern::paint {

QColor qcolour(colour c) {
    return QColor(colours::red(c), colours::green(c), colours::blue(c));
}

colour value(const QColor& c) {
    // Only red, green and blue are carried over; transparency is dropped.
    return colours::rgb(c.red(), c.green(), c.blue());
}

void back(QWidget* w, colour c) {
    QPalette p = w->palette();
    const QColor q = qcolour(c);
    // Widgets fill from different roles: dialogs and labels from Window, line edits from Base,
    // push buttons from Button.
    p.setColor(QPalette::Window, q);
    p.setColor(QPalette::Base, q);
    p.setColor(QPalette::Button, q);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void fore(QWidget* w, colour c) {
    QPalette p = w->palette();
    const QColor q = qcolour(c);
    p.setColor(QPalette::WindowText, q);
    p.setColor(QPalette::Text, q);
    p.setColor(QPalette::ButtonText, q);
    w->setPalette(p);
}

void centre(QWidget* w) {
    placement::centre(*w);
}

} // namespace gildfern::paint
