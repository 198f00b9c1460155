#pragma once
// Windows of the program: one instance per window class, created (and loaded) on first use,
// unloaded on close where the window says so; the activation routine runs when a window is
// shown and when a modal window opened from it closes (never on mere focus changes).
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <typeindex>

namespace gildfern {

class form {
  public:
    virtual ~form() = default;
    // Repaints from the user colours and refreshes what the window shows.
    virtual void activation() {}
};

namespace forms {

// The single instance of T, made and loaded (constructor) on first use. T derives from QWidget
// and from form; the instance has no parent and deletes itself on unload.
template <class T> T& get();
template <class T> bool loaded();
// Makes w, built and not yet loaded, the single instance of T and returns it; nullptr (and w
// destroyed) when one is loaded already, which stays.
template <class T> T* adopt(std::unique_ptr<T> w);
// Closes and destroys the single instance of T (the next get() makes a new one).
template <class T> void unload();

// Shows w modally over the opener; when it closes, the opener's activation runs.
// The shown window's own activation runs as it opens.
int showmodal(QDialog& w, form* opener);
// Shows a window modeless and runs its activation.
void showmodeless(QWidget& w);

// Before a window shows: a window never resized takes its layout's natural size, one with a size
// of its own keeps it; either grows to the width its layout asks for, is capped to the screen's
// available room and kept at least at the layout's minimum size, and is placed centred over the
// opener (the active window when none is given), kept on the screen. A maximised window is left
// as it is.
void fit(QWidget& w, QWidget* opener);

// The form of the active top-level window (the opener of a modal window), or nullptr.
form* active();

namespace detail {
QPointer<QWidget>& slot(std::type_index t);
}

template <class T> T& get() {
    QPointer<QWidget>& p = detail::slot(typeid(T));
    if (!p) {
        T* w = new T();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        p = w;
    }
    return *static_cast<T*>(p.data());
}

template <class T> T* adopt(std::unique_ptr<T> w) {
    QPointer<QWidget>& p = detail::slot(typeid(T));
    if (p) return nullptr;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    T* t = w.release();
    p = t;
    return t;
}

template <class T> bool loaded() {
    return !detail::slot(typeid(T)).isNull();
}

template <class T> void unload() {
    QPointer<QWidget>& p = detail::slot(typeid(T));
    if (!p) return;
    QWidget* w = p.data();
    p = nullptr; // a get() from here on makes a fresh window
    w->hide();
    w->deleteLater();
}

} // namespace forms
} // namespace gildfern
