// Random inputs against the number check and the money parser and formatter, each judged by an
// independent reading of the accepted form: optional sign, ASCII digits with "," marks that
// follow a digit, an optional "." with ASCII digits, blanks around, at least one digit, the
// value within range after rounding the fifth decimal half away from zero.
#include "platform/money.h"
#include "platform/numbercheck.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <stdexcept>

using namespace gildfern;

namespace {

// The value a text stands for, in ten-thousandths, or nothing when it is no number or out of
// range.
std::optional<std::int64_t> reference(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^([+-]?)((?:[0-9],?)*)(?:\\.([0-9]*))?$"));
    const QString t = text.trimmed();
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch()) return std::nullopt;
    QString whole = m.captured(2);
    whole.remove(u',');
    const QString frac = m.captured(3);
    if (whole.isEmpty() && frac.isEmpty()) return std::nullopt;
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.size() > 16) return std::nullopt; // far beyond any 64-bit count of ten-thousandths
    __int128 v = 0;
    for (QChar c : whole)
        v = v * 10 + (c.unicode() - u'0');
    for (int i = 0; i < 4; ++i)
        v = v * 10 + (i < frac.size() ? frac[i].unicode() - u'0' : 0);
    if (frac.size() > 4 && frac[4] >= u'5') ++v;
    const bool negative = m.captured(1) == QLatin1String("-");
    const __int128 limit = __int128(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (v > limit) return std::nullopt;
    return static_cast<std::int64_t>(negative ? -v : v);
}

// Characters a typed or pasted amount may hold, weighted towards the ones of numbers.
const char16_t alphabet[] = u"0123456789012345678901234567890123456789,,,,....++--  \t\n\r\v\f"
                            u"\u00a0\u0085\u3000\u2212\u200b\u0001\u007f\ufeff"
                            u"eE$%_'\"\\abcxyz한국어１２٣";

QString randomtext(std::mt19937& r) {
    const int n = std::uniform_int_distribution<int>(0, 3)(r) == 0
                      ? std::uniform_int_distribution<int>(0, 40)(r)
                      : std::uniform_int_distribution<int>(0, 12)(r);
    std::uniform_int_distribution<int> pick(0, int(std::size(alphabet)) - 2);
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(alphabet[pick(r)]);
    if (n > 0 && std::uniform_int_distribution<int>(0, 30)(r) == 0) s += QChar(0); // a NUL inside
    if (std::uniform_int_distribution<int>(0, 50)(r) == 0) s += QString::fromUtf16(u"\xd83d\xde00");
    return s;
}

// A well-formed number: sign, digits grouped or not, decimals, blanks.
QString randomnumber(std::mt19937& r) {
    auto n = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(r); };
    QString s;
    if (n(0, 5) == 0) s += u' ';
    s += QString::fromLatin1(n(0, 2) == 0 ? "-" : n(0, 3) == 0 ? "+" : "");
    const int digits = n(0, 3) == 0 ? n(14, 20) : n(1, 9);
    QString whole;
    for (int i = 0; i < digits; ++i)
        whole += QChar(u'0' + n(i == 0 && digits > 1 ? 1 : 0, 9));
    if (n(0, 2) == 0)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u',');
    s += whole;
    if (n(0, 1)) {
        s += u'.';
        for (int i = n(0, 7); i > 0; --i)
            s += QChar(u'0' + n(0, 9));
    }
    if (n(0, 5) == 0) s += u'\t';
    return s;
}

money randommoney(std::mt19937& r) {
    switch (std::uniform_int_distribution<int>(0, 4)(r)) {
    case 0:
        return money::fromraw(std::uniform_int_distribution<std::int64_t>(
            std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max())(r));
    case 1:
        return money::fromraw(std::numeric_limits<std::int64_t>::max() -
                              std::uniform_int_distribution<std::int64_t>(0, 100000)(r));
    case 2:
        return money::fromraw(std::numeric_limits<std::int64_t>::min() +
                              std::uniform_int_distribution<std::int64_t>(0, 100000)(r));
    default:
        return money::fromraw(std::uniform_int_distribution<std::int64_t>(-100000000, 100000000)(r));
    }
}

QString randompattern(std::mt19937& r) {
    static const char16_t parts[] = u"#0,.#0,.#0;-% E'";
    QString p;
    for (int i = std::uniform_int_distribution<int>(0, 30)(r); i > 0; --i)
        p += QChar(parts[std::uniform_int_distribution<int>(0, int(std::size(parts)) - 2)(r)]);
    return p;
}

std::string show(const QString& s) {
    std::string out;
    for (QChar c : s)
        out += c.unicode() >= 32 && c.unicode() < 127
                   ? std::string(1, char(c.unicode()))
                   : "\\u" + QString::number(c.unicode(), 16).toStdString();
    return out;
}

} // namespace

TEST(numberfuzz, parserandcheckagreewithanindependentreading) {
    std::mt19937 r(1234567u);
    int accepted = 0;
    for (int i = 0; i < 40000; ++i) {
        const QString text = i % 2 ? randomtext(r) : randomnumber(r);
        const std::optional<money> parsed = money::parse(text);
        const std::optional<std::int64_t> expected = reference(text);
        ASSERT_EQ(parsed.has_value(), expected.has_value()) << show(text);
        // Both forms of the check agree with the parser; the signed one lets a lone sign pass.
        const bool lonesign = text == QLatin1String("+") || text == QLatin1String("-");
        ASSERT_EQ(isnumbertext(text, numberform::plain), text.isEmpty() || parsed.has_value()) << show(text);
        ASSERT_EQ(isnumbertext(text, numberform::withsign), text.isEmpty() || parsed.has_value() || lonesign)
            << show(text);
        if (!parsed) continue;
        ++accepted;
        ASSERT_EQ(parsed->raw(), *expected) << show(text);
        // The edit-box text and the grouped text with every decimal read back to the same value.
        const QString plain = parsed->plain();
        ASSERT_EQ(money::parse(plain), parsed) << show(text) << " -> " << show(plain);
        ASSERT_EQ(plain, plain.trimmed());
        ASSERT_EQ(money::parse(parsed->format(QStringLiteral("###,###,###,##0.####"))), parsed) << show(text);
    }
    EXPECT_GT(accepted, 15000); // the well-formed half is mostly in range
}

TEST(numberfuzz, formatneverthrowsandreadsbackasrounded) {
    std::mt19937 r(7654321u);
    const QString patterns[] = {QStringLiteral("###,###,###,##0"), QStringLiteral("###,###,###,##0.00")};
    for (int i = 0; i < 20000; ++i) {
        const money m = randommoney(r);
        QString shown;
        ASSERT_NO_THROW(shown = m.format(randompattern(r))) << m.raw();
        ASSERT_NO_THROW(shown = m.plain()) << m.raw();
        for (const QString& p : patterns) {
            ASSERT_NO_THROW(shown = m.format(p)) << m.raw();
            ASSERT_FALSE(shown.startsWith(QLatin1String("-0")) && money::parse(shown) == money()) << m.raw();
            std::optional<money> want;
            try {
                want = m.rounded(money::decimalsof(p));
            } catch (const std::overflow_error&) {
                // Rounded past the range: the text shows a value no amount can hold.
            }
            ASSERT_EQ(money::parse(shown), want) << m.raw() << " " << show(p) << " " << show(shown);
        }
    }
}
