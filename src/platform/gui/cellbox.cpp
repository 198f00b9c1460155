/*
 * An event filter on the box swallows a plain Esc and runs the caller's function in its place.
 */
#include "platform/gui/cellbox.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace gildfern {

namespace {

class escapefilter : public QObject {
  public:
    escapefilter(QWidget* box, std::function<void()> cancel) : QObject(box), cancelled(std::move(cancel)) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Escape || k->modifiers() != Qt::NoModifier) return false;
        // Claiming the shortcut override lets the key reach the box instead of a shortcut.
        e->accept();
        // One stroke can arrive twice, as the override and then as the press: acting on the press
        // alone cancels once.
        if (e->type() == QEvent::KeyPress) cancelled();
        return true;
    }

  private:
    std::function<void()> cancelled;
};

} // namespace

void cancelonescape(QWidget* box, std::function<void()> cancel) {
    // The box owns the filter, so what cancel refers to must last as long as the box.
    box->installEventFilter(new escapefilter(box, std::move(cancel)));
}

} // namespace gildfern
