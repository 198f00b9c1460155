#include "platform/caption.h"

namespace gildfern {

QString ascaption(const QString& stored) {
    QString out = stored;
    out.replace(u'&', QStringLiteral("&&"));
    return out;
}

} // namespace gildfern
