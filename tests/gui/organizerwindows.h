#pragma once
// Test helpers the diary and note pad window tests share. Not a test of its own.
#include "platform/gui/flexgrid.h"
#include "platform/gui/form.h"

#include <QStringList>
#include <QtTest>

namespace organizerwindows {

// The texts of a list column below the header.
inline QStringList column(gildfern::flexgrid* g, int c) {
    QStringList t;
    for (int r = 1; r < g->rows(); ++r)
        t << g->text(r, c);
    return t;
}
// Shows the single window T modeless and waits until it is active.
template <class T> T& showmodeless() {
    T& w = gildfern::forms::get<T>();
    gildfern::forms::showmodeless(w);
    w.activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(&w)); }();
    return w;
}

} // namespace organizerwindows
