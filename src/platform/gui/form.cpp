#include "platform/gui/form.h"

#include "platform/gui/flexgrid.h"
#include "platform/gui/placement.h"
#include "platform/msgbox.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <algorithm>
#include <map>

namespace gildfern::forms {

QPointer<QWidget>& detail::slot(std::type_index t) {
    static std::map<std::type_index, QPointer<QWidget>> instances;
    return instances[t];
}

form* active() {
    QWidget* w = QApplication::activeWindow();
    return w ? dynamic_cast<form*>(w) : nullptr;
}

void fit(QWidget& w, QWidget* opener) {
    if (w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    if (!opener) opener = QApplication::activeWindow();
    if (opener == &w) opener = nullptr;
    QScreen* screen = opener ? opener->screen() : w.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // Room for the window manager's frame around the client area.
    const QMargins frame = placement::framemargins(w);
    const QRect avail = screen->availableGeometry();
    const QSize room = avail.size().shrunkBy(frame);

    // Measured as it will show: polished (style and fonts applied) and with its grids settled.
    w.ensurePolished();
    for (QWidget* c : w.findChildren<QWidget*>())
        c->ensurePolished();
    for (flexgrid* g : w.findChildren<flexgrid*>())
        g->settlewidths();
    if (w.layout()) w.layout()->activate();
    const QSize least = w.minimumSizeHint().isValid() ? w.minimumSizeHint() : QSize(0, 0);
    const QSize natural = w.sizeHint().isValid() ? w.sizeHint().expandedTo(least) : least;
    // A window given a size of its own (a design size, or the size the user left it at) keeps
    // it; any other opens at its layout's natural size, never at the toolkit's default one.
    const QSize base = w.testAttribute(Qt::WA_Resized) ? w.size() : natural;
    // As wide as the contents ask (grids show every column), as tall as the layout needs, and
    // no larger than the screen unless the layout itself cannot give way.
    QSize size = base.expandedTo(QSize(natural.width(), 0)).boundedTo(room).expandedTo(least);
    if (w.minimumSize() == w.maximumSize())
        w.setFixedSize(size);
    else {
        size = size.boundedTo(w.maximumSize());
        w.setMinimumSize(w.minimumSize().expandedTo(least));
        w.resize(size);
    }

    placement::placeframe(w, opener ? opener->frameGeometry() : avail, avail);
}

int showmodal(QDialog& w, form* opener) {
    msgbox::refuseifheld();
    // The window's own activation runs as it opens, before the modal loop starts; the window
    // is fitted to what it then holds.
    if (auto* f = dynamic_cast<form*>(&w)) f->activation();
    fit(w, dynamic_cast<QWidget*>(opener));
    int r = w.exec();
    if (opener) opener->activation();
    return r;
}

void showmodeless(QWidget& w) {
    msgbox::refuseifheld();
    const bool opening = !w.isVisible();
    // The activation may run an event loop (a modal window) in which this window or its opener is
    // unloaded and deleted: neither is touched afterwards unless it still exists.
    const QPointer<QWidget> self(&w);
    const QPointer<QWidget> opener(QApplication::activeWindow());
    w.show();
    w.raise();
    w.activateWindow();
    if (auto* f = dynamic_cast<form*>(&w)) f->activation();
    if (opening && self) fit(*self, opener.data());
}

} // namespace gildfern::forms
