/*
 * Reads typed text as a number in one strict pass: a sign, whole digits with commas, an optional
 * fraction, then the end. One reader does all the checking, and the amount reader builds on it and
 * replaces only the format. Neither keeps state; an empty result means the text stays text.
 */
#include "platform/sheettyped.h"

#include <QStringList>

namespace gildfern::sheet {

namespace {

// Only 0 to 9: QChar::isDigit would also let in the digits of other scripts.
bool asciidigit(QChar ch) {
    return ch >= u'0' && ch <= u'9';
}

// Thousands grouped, with the decimals given.
QString groupedformat(int decimals) {
    return QStringLiteral("#,##0") + (decimals > 0 ? u'.' + QString(decimals, u'0') : QString());
}

} // namespace

std::optional<typednumber> readnumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    bool negative = false;
    if (i < n && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
    const qsizetype intstart = i;
    while (i < n && (asciidigit(t[i]) || t[i] == u','))
        ++i;
    QString whole = t.mid(intstart, i - intstart);
    QString fraction;
    if (i < n && t[i] == u'.') {
        const qsizetype fracstart = ++i;
        while (i < n && asciidigit(t[i]))
            ++i;
        fraction = t.mid(fracstart, i - fracstart);
        if (fraction.isEmpty()) return std::nullopt;
    }
    if (i != n || (whole.isEmpty() && fraction.isEmpty())) return std::nullopt;

    const bool grouped = whole.contains(u',');
    if (grouped) {
        const QStringList groups = whole.split(u',');
        // Commas pass only as thousands: "1,234" splits into 1 and 234, while "12,34", "1234,567"
        // and ",123" are refused.
        if (groups.front().isEmpty() || groups.front().size() > 3) return std::nullopt;
        for (qsizetype g = 1; g < groups.size(); ++g)
            if (groups[g].size() != 3) return std::nullopt;
        whole.remove(u',');
    }
    // Leading zeros (zip codes, account numbers) and digits beyond the 15 a number keeps would
    // be lost: such a text stays text.
    if (whole.size() > 1 && whole.front() == u'0') return std::nullopt;
    QString digits = whole + fraction;
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    // With a fraction, zeros at the end do not count toward the limit: "0.50" gives 050, then 50,
    // then 5, a single digit.
    while (!fraction.isEmpty() && digits.endsWith(u'0'))
        digits.chop(1);
    if (digits.size() > 15) return std::nullopt;

    bool ok = false;
    const double v = (whole.isEmpty() ? QStringLiteral("0") : whole)
                         .append(fraction.isEmpty() ? QString() : u'.' + fraction)
                         .toDouble(&ok);
    if (!ok) return std::nullopt;
    typednumber r;
    // "-0" becomes a plain 0, not a negative zero.
    r.number = negative && v != 0 ? -v : v;
    if (grouped) r.format = groupedformat(int(fraction.size()));
    return r;
}

std::optional<typednumber> readamount(const QString& text) {
    auto r = readnumber(text);
    if (!r) return r;
    const QString t = text.trimmed();
    const qsizetype point = t.indexOf(u'.');
    // readnumber let only digits follow the point, so the rest of the text is the decimals:
    // "27.10" has 5 - 2 - 1 = 2 and gets "#,##0.00".
    r->format = groupedformat(point < 0 ? 0 : int(t.size() - point - 1));
    return r;
}

} // namespace gildfern::sheet
