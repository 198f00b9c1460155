#pragma once
// The steps of a window's handler, run so that a failing statement is shown in a message box
// instead of ending the run.
#include "platform/db.h"
#include "platform/msgbox.h"

#include <QString>

namespace gildfern {

template <class F> void guarded(F&& steps) {
    try {
        steps();
    } catch (const db::error& e) {
        msgbox::ok(QString::fromStdString(e.what()));
    }
}

} // namespace gildfern
