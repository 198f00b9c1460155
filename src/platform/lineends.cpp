/*
 * Converts memo text between its stored and shown forms; stored() and oneline() begin with
 * boxed(), so text already in CR LF never gains a second CR.
 */
#include "platform/lineends.h"

namespace gildfern::lineends {

QString stored(const QString& text) {
    QString t = boxed(text);
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

QString boxed(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('\r'));
    return t;
}

QString oneline(const QString& text) {
    QString t = boxed(text);
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

} // namespace gildfern::lineends
