/*
 * Does the text and rounding work of exact amounts in integers, with no floating point. Signed
 * values are split into an unsigned magnitude and a sign, worked on, checked against the range and
 * joined again by signedvalue(). format(), rounded() and divided() share divround(), so shown and
 * computed figures round alike. formatlength() repeats the steps of format() on numbers alone, so
 * a change to the one must be made in the other.
 */
#include "platform/money.h"
#include "platform/digits.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace gildfern {

namespace {

// Magnitudes are worked in unsigned 64 bits so that the most negative value has a magnitude too.
using mag_t = std::uint64_t;
constexpr mag_t maxpositive = static_cast<mag_t>(std::numeric_limits<std::int64_t>::max());
// The negative side reaches one further: 9223372036854775808 against 9223372036854775807.
constexpr mag_t maxnegative = maxpositive + 1;

// Callers pass 0 to 4; above 19 the product would wrap.
constexpr mag_t pow10(int n) {
    mag_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

mag_t magnitude(std::int64_t v) {
    // Subtracting from zero in unsigned arithmetic is defined for the most negative value too,
    // where negating v itself would overflow.
    return v < 0 ? mag_t(0) - static_cast<mag_t>(v) : static_cast<mag_t>(v);
}

bool fits(mag_t mag, bool negative) {
    return mag <= (negative ? maxnegative : maxpositive);
}

// The caller has already checked mag against the limit of its sign. The most negative value has
// its own return because its magnitude does not fit a signed 64-bit number and so cannot be
// negated.
std::int64_t signedvalue(mag_t mag, bool negative) {
    if (!negative) return static_cast<std::int64_t>(mag);
    if (mag == maxnegative) return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(mag);
}

// mag / den rounded half away from zero (mag is a magnitude, so "up").
mag_t divround(mag_t mag, mag_t den) {
    const mag_t q = mag / den;
    const mag_t rem = mag % den;
    // Compares the remainder with what is missing to the next multiple, as doubling it could wrap:
    // 25 / 10 leaves 5 against 5 and gives 3, 24 / 10 leaves 4 against 6 and gives 2.
    return rem >= den - rem ? q + 1 : q;
}

bool isdigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Digits of a magnitude, at least `width` of them (leading zeros).
QString digits(mag_t v, int width) {
    QString s = QString::number(v);
    if (s.size() < width) s.prepend(QString(width - s.size(), u'0'));
    return s;
}

// Trailing zeros of a value that is not zero.
int trailingzeros(mag_t v) {
    int n = 0;
    // Zero would keep this loop going forever, so callers test for it first.
    while (v % 10 == 0) {
        v /= 10;
        ++n;
    }
    return n;
}

QString grouped(const QString& ds) {
    QString out;
    out.reserve(ds.size() + ds.size() / 3);
    for (qsizetype i = 0; i < ds.size(); ++i) {
        // A mark goes before a digit when the digits from there to the end are a multiple of
        // three: in 1234567 before the 2 (six left) and before the 5 (three left).
        if (i > 0 && (ds.size() - i) % 3 == 0) out += u',';
        out += ds[i];
    }
    return out;
}

} // namespace

std::optional<money> money::parse(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    const mag_t limit = negative ? maxnegative : maxpositive;

    // Whole units. Group marks are taken wherever they follow a digit: a half-typed "1,0" on the
    // way to "1,000" must not be refused while the user types.
    mag_t whole = 0;
    bool anydigit = false;
    bool lastdigit = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (isdigit(c)) {
            whole = whole * 10 + (c.unicode() - u'0');
            // Stopping here keeps whole so small that neither the next step times ten nor whole *
            // scale below can wrap, however many digits follow.
            if (whole > limit / scale) return std::nullopt;
            anydigit = lastdigit = true;
        } else if (c == u',') {
            // Refuses a leading or a doubled mark. The flag is not looked at after the loop, so a
            // trailing mark as in "1," passes.
            if (!lastdigit) return std::nullopt;
            lastdigit = false;
        } else {
            break;
        }
    }

    // Decimals: four are kept, the fifth decides the rounding, the rest cannot change it.
    mag_t frac = 0;
    int kept = 0;
    bool roundup = false;
    if (i < n && t[i] == u'.') {
        for (++i; i < n; ++i) {
            const QChar c = t[i];
            if (!isdigit(c)) return std::nullopt;
            const int d = c.unicode() - u'0';
            if (kept < 4) {
                frac = frac * 10 + d;
                ++kept;
            } else if (kept == 4) {
                // "1.23455" keeps 2345 and its fifth digit rounds up, so the raw value becomes
                // 10000 + 2345 + 1 = 12346.
                roundup = d >= 5;
                ++kept;
            }
            anydigit = true;
        }
    }
    if (i != n || !anydigit) return std::nullopt;
    // Brings fewer decimals to ten-thousandths: "1.5" has frac 5 after one digit and becomes 5000.
    for (; kept < 4; ++kept)
        frac *= 10;

    const mag_t mag = whole * scale + frac + (roundup ? 1 : 0);
    // The test in the loop covers whole units only. 922337203685477.5808 passes it but is one step
    // beyond the positive limit and is refused here; with a minus sign it is the smallest amount
    // and is accepted.
    if (mag > limit) return std::nullopt;
    return money(signedvalue(mag, negative));
}

int money::decimalsof(const QString& pattern) {
    const qsizetype point = pattern.indexOf(u'.');
    if (point < 0) return 0;
    int d = 0;
    for (qsizetype i = point + 1; i < pattern.size(); ++i)
        if (pattern[i] == u'0' || pattern[i] == u'#') ++d;
    return d;
}

money::shape money::shapeof(const QString& pattern) {
    shape s;
    if (pattern.isEmpty()) return s;
    s.plain = false;
    const qsizetype point = pattern.indexOf(u'.');
    const QStringView intpat = point < 0 ? QStringView(pattern) : QStringView(pattern).left(point);
    const QStringView fracpat = point < 0 ? QStringView() : QStringView(pattern).mid(point + 1);
    s.minint = static_cast<int>(intpat.count(u'0'));
    s.group = intpat.contains(u',');
    // "0" places always show a digit, "#" places only when it is not a trailing zero.
    for (QChar c : fracpat) {
        if (c == u'0' || c == u'#') ++s.decimals;
        // The last "0" forces all places before it too: "#.#0" forces two decimals, "0.0#" only
        // one of its two.
        if (c == u'0') s.forced = s.decimals;
    }
    return s;
}

QString money::format(const QString& pattern) const {
    // No pattern yet (the options were not read): the plain number rather than nothing.
    if (pattern.isEmpty()) return plain();

    const shape s = shapeof(pattern);
    const int minint = s.minint;
    const bool group = s.group;
    const int decimals = s.decimals;
    const int forced = s.forced;

    const bool negative = v_ < 0;
    const mag_t mag = magnitude(v_);
    mag_t intpart = 0;
    QString fracdigits;
    if (decimals < 4) {
        // Rounds before splitting, so that a carry reaches the whole units: 1.9999 with two
        // decimals is 19999 / 100, rounded to 200, which splits into 2 and "00".
        const mag_t units = divround(mag, pow10(4 - decimals));
        intpart = units / pow10(decimals);
        if (decimals > 0) fracdigits = digits(units % pow10(decimals), decimals);
    } else {
        intpart = mag / scale;
        fracdigits = digits(mag % scale, 4) + QString(decimals - 4, u'0');
    }
    // No "-0": the sign goes only with a shown value that is not zero.
    bool shownzero = intpart == 0;
    for (QChar c : fracdigits)
        if (c != u'0') shownzero = false;

    // Only places after the last forced one may go: 1.5 under "0.0##" has the digits "500" and is
    // cut to "5".
    while (fracdigits.size() > forced && fracdigits.endsWith(u'0'))
        fracdigits.chop(1);

    // Without a "0" before the point a zero integer part is left out: 0.5 under "#.0" reads ".5",
    // and zero under "#" gives an empty text.
    QString ints = (intpart == 0 && minint == 0) ? QString() : digits(intpart, minint);
    if (group) ints = grouped(ints);

    QString out;
    if (negative && !shownzero) out += u'-';
    out += ints;
    if (!fracdigits.isEmpty()) out += u'.' + fracdigits;
    return out;
}

int money::formatlength(const shape& s) const {
    const bool negative = v_ < 0;
    const mag_t mag = magnitude(v_);
    if (s.plain) {
        const mag_t frac = mag % scale;
        // A fraction of 5000 has three trailing zeros and so takes two characters, the point and
        // one digit.
        return (negative ? 1 : 0) + decimaldigits(mag / scale) + (frac ? 1 + 4 - trailingzeros(frac) : 0);
    }
    // The decimals as format writes them: `decimals` digits of `frac`, then trimmed of their
    // trailing zeros down to the forced ones.
    mag_t intpart = 0, frac = 0;
    int zeros = 0; // trailing zeros of the decimal digits
    if (s.decimals < 4) {
        const mag_t units = divround(mag, pow10(4 - s.decimals));
        intpart = units / pow10(s.decimals);
        frac = units % pow10(s.decimals);
        // A zero fraction counts all its places as trailing zeros, as trailingzeros() must not be
        // given zero.
        zeros = frac ? trailingzeros(frac) : s.decimals;
    } else {
        intpart = mag / scale;
        frac = mag % scale;
        // Places past the four stored are zeros as well: with six decimals a fraction of 2500 has
        // 2 + 2 trailing zeros, which leaves two digits.
        zeros = s.decimals - 4 + (frac ? trailingzeros(frac) : 4);
    }
    const bool shownzero = intpart == 0 && frac == 0;
    const int fraclength = std::max(s.forced, s.decimals - zeros);
    int ints = (intpart == 0 && s.minint == 0) ? 0 : std::max(decimaldigits(intpart), s.minint);
    // Adds the group marks: seven digits take (7 - 1) / 3 = 2.
    if (s.group && ints > 0) ints += (ints - 1) / 3;
    return (negative && !shownzero ? 1 : 0) + ints + (fraclength > 0 ? 1 + fraclength : 0);
}

QString money::plain() const {
    const mag_t mag = magnitude(v_);
    QString frac = digits(mag % scale, 4);
    while (frac.endsWith(u'0'))
        frac.chop(1);
    // Nothing is rounded here, so a negative value always shows a digit that is not zero and "-0"
    // cannot arise.
    QString out = v_ < 0 ? QStringLiteral("-") : QString();
    out += QString::number(mag / scale);
    if (!frac.isEmpty()) out += u'.' + frac;
    return out;
}

money money::rounded(int decimals) const {
    if (decimals < 0) throw std::invalid_argument("money::rounded: negative decimals");
    if (decimals >= 4) return *this;
    const mag_t q = pow10(4 - decimals);
    const bool negative = v_ < 0;
    const mag_t units = divround(magnitude(v_), q);
    // Checked before multiplying back, since rounding up can leave the range: the largest amount
    // to no decimals would be 922337203685478 units, one more than the limit allows.
    if (units > (negative ? maxnegative : maxpositive) / q)
        throw std::overflow_error("money::rounded: out of range");
    return money(signedvalue(units * q, negative));
}

money money::divided(int n, int decimals) const {
    if (n == 0) throw std::domain_error("money::divided: division by zero");
    if (decimals < 0) throw std::invalid_argument("money::divided: negative decimals");
    const mag_t q = decimals >= 4 ? 1 : pow10(4 - decimals);
    const bool negative = (v_ < 0) != (n < 0);
    // Widened before it is negated, because the smallest int has no positive counterpart of its
    // own type.
    const mag_t count = n < 0 ? mag_t(0) - static_cast<mag_t>(static_cast<std::int64_t>(n)) : mag_t(n);
    // One division by the product rounds once, where dividing and then rounding would round twice.
    // 100 in three shares with two decimals is 1000000 / 300 = 3333 units, or 33.33. The shares
    // need not add up to the whole: these three make 99.99.
    const mag_t units = divround(magnitude(v_), count * q);
    const mag_t mag = units * q;
    // The smallest amount divided by -1 ends here, as its magnitude has no positive value.
    if (units > (negative ? maxnegative : maxpositive) / q || !fits(mag, negative))
        throw std::overflow_error("money::divided: out of range");
    return money(signedvalue(mag, negative));
}

money money::operator*(std::int64_t n) const {
    std::int64_t r = 0;
    if (__builtin_mul_overflow(v_, n, &r)) throw std::overflow_error("money: product out of range");
    return money(r);
}

} // namespace gildfern
