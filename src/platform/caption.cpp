#include "platform/caption.h"

#include <QList>
#include <algorithm>

namespace gildfern {

QString ascaption(const QString& stored) {
    QString out = stored;
    out.replace(u'&', QStringLiteral("&&"));
    return out;
}

namespace {

// The longest start of `text` that, cut with "…" and put between `before` and `after`, fits the
// room; the least (nothing of it) when none does.
QString cutname(const QString& before, const QString& text, const QString& after, double room,
                const std::function<double(const QString&)>& advance) {
    static const QString cut = QStringLiteral("\u2026");
    // Counted in characters, not in UTF-16 units: a character is never split.
    const QList<uint> chars = text.toUcs4();
    const auto shown = [&](qsizetype k) {
        QString kept = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), k);
        while (kept.endsWith(u' '))
            kept.chop(1);
        return before + kept + cut + after;
    };
    // The longest start that fits, found by halving: a longer start never measures narrower.
    qsizetype lo = 0, hi = chars.size() - 1;
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (advance(shown(mid)) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    return shown(std::max<qsizetype>(lo, 0));
}

} // namespace

QString fitcaption(const QString& before, const QString& name, const QString& after, double room,
                   const std::function<double(const QString&)>& advance) {
    const QString whole = before + name + after;
    if (advance(whole) <= room) return whole;
    if (!name.isEmpty()) {
        const QString named = cutname(before, name, after, room, advance);
        if (advance(named) <= room) return named;
    }
    return cutname(QString(), whole, QString(), room, advance);
}

} // namespace gildfern
