/*
 * Writes and reads 128-bit totals digit by digit on an unsigned magnitude, with the sign handled
 * apart. format() leaves a total that fits one amount to money and answers a larger one with a
 * fixed text.
 */
#include "platform/moneysum.h"

namespace gildfern {

const QString outofrange = QStringLiteral("Out of range");

QString moneysum::format(const QString& pattern) const {
    const std::optional<money> m = value();
    return m ? m->format(pattern) : outofrange;
}

QString moneysum::widetext(wide v) {
    using uwide = unsigned __int128;
    const bool negative = v < 0;
    uwide mag = negative ? uwide(0) - static_cast<uwide>(v) : static_cast<uwide>(v);
    QString out;
    // The body runs once even for zero, which gives "0" rather than an empty text.
    do {
        out.prepend(QChar(u'0' + int(mag % 10)));
        mag /= 10;
    } while (mag != 0);
    if (negative) out.prepend(u'-');
    return out;
}

std::optional<moneysum::wide> moneysum::parsewide(const QString& text) {
    using uwide = unsigned __int128;
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative) ++i;
    if (i == text.size()) return std::nullopt;
    constexpr uwide limit = (uwide(1) << 127) - 1; // the largest magnitude kept (either sign)
    uwide mag = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        // Tested before the step, so that mag never passes the limit and the cast and negation
        // below cannot overflow.
        if (mag > (limit - (c - u'0')) / 10) return std::nullopt;
        mag = mag * 10 + (c - u'0');
    }
    const wide v = static_cast<wide>(mag);
    return negative ? -v : v;
}

} // namespace gildfern
