#pragma once
// The steps of a window's handler, run so that any failure is shown in a message box instead of
// ending the run (an exception must not leave a Qt slot).
#include "platform/db.h"
#include "platform/msgbox.h"
#include "platform/tell.h"

#include <QString>

namespace gildfern {

// Runs the steps; on any exception tells the user with words (or a general sentence) and the
// short reason. True when the steps ran to the end.
template <class F> bool guarded(F&& steps, const QString& words = QString()) {
    try {
        steps();
        return true;
    } catch (...) {
        tellcurrent(words.isEmpty() ? QStringLiteral("The step could not be completed.") : words);
        return false;
    }
}

} // namespace gildfern
