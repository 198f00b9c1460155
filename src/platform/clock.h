#pragma once
// "Today" and "now" for everything dated; tests replace the clock.
#include <QDate>
#include <QDateTime>
#include <functional>

namespace gildfern::clock {

QDate today();
QDateTime now();

// Installs a fixed "now" (tests); an invalid value returns to the system clock.
void set(const QDateTime& fixed);
inline void settoday(const QDate& d) {
    set(QDateTime(d, QTime(12, 0)));
}
void reset();

} // namespace gildfern::clock
