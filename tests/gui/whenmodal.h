#pragma once
// Runs a check on a modal window of the window tests as soon as it shows. Not a test of its own.
#include <QApplication>
#include <QTimer>
#include <functional>

// Runs f on the modal window of type T as soon as it is shown.
template <class T> void whenmodal(std::function<void(T&)> f) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, f] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            f(*w);
        }
    });
    poll->start(10);
}
