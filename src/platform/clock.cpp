/*
 * Answers every request for the date or time from one replaceable value, or the system clock while
 * that is invalid.
 */
#include "platform/clock.h"

namespace gildfern::clock {

namespace {
QDateTime fixednow;
}

QDateTime now() {
    return fixednow.isValid() ? fixednow : QDateTime::currentDateTime();
}
QDate today() {
    return now().date();
}
void set(const QDateTime& fixed) {
    fixednow = fixed;
}
void reset() {
    fixednow = QDateTime();
}

} // namespace gildfern::clock
