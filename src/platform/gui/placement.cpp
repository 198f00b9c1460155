#include "platform/gui/placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace gildfern::placement {

namespace {

QMargins frameof(const QWidget& w) {
    const QRect f = w.frameGeometry(), g = w.geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

bool framed(const QWidget& w) {
    return w.isWindow() && w.isVisible() && !(w.windowFlags() & Qt::FramelessWindowHint) &&
           !frameof(w).isNull();
}

} // namespace

QMargins framemargins(const QWidget& w) {
    if (framed(w)) return frameof(w);
    // A maximised window's frame has no borders: it says nothing of a normal window's.
    for (const QWidget* t : QApplication::topLevelWidgets())
        if (t != &w && framed(*t) && !(t->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return frameof(*t);
    return QMargins(4, 28, 4, 4);
}

void placeframe(QWidget& w, const QRect& over, const QRect& room) {
    const QMargins m = framemargins(w);
    const QSize frame = w.size().grownBy(m);
    QPoint at = over.center() - QPoint(frame.width() / 2, frame.height() / 2);
    at.setX(
        std::clamp(at.x(), room.left(), std::max(room.left(), room.left() + room.width() - frame.width())));
    at.setY(
        std::clamp(at.y(), room.top(), std::max(room.top(), room.top() + room.height() - frame.height())));
    // Qt moves the frame of a window not made yet, or one whose frame it knows; a window already
    // made but not yet framed by the window manager is moved by its client area.
    if (w.testAttribute(Qt::WA_WState_Created) && !framed(w)) at += QPoint(m.left(), m.top());
    w.move(at);
}

void centre(QWidget& w) {
    QScreen* s = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect room = s->availableGeometry();
    placeframe(w, room, room);
}

} // namespace gildfern::placement
