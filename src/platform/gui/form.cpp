#include "platform/gui/form.h"

#include <QApplication>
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

int showmodal(QDialog& w, form* opener) {
    // The window's own activation runs as it opens, before the modal loop starts.
    if (auto* f = dynamic_cast<form*>(&w)) f->activation();
    int r = w.exec();
    if (opener) opener->activation();
    return r;
}

void showmodeless(QWidget& w) {
    w.show();
    w.raise();
    w.activateWindow();
    if (auto* f = dynamic_cast<form*>(&w)) f->activation();
}

} // namespace gildfern::forms
