/*
 * Checks amounts kept as a signed 64-bit count of ten-thousandths, so 1.5 is raw 15000, through
 * parsing, formatting, rounding, division and overflow. The tests compare raw counts or shown
 * text, never floating-point values. Halves round away from zero throughout, and a result past the
 * range is refused by an empty optional or an exception. The wide sum type is checked beside them,
 * as it goes on exactly where an amount must stop.
 */
#include "platform/money.h"
#include "platform/moneysum.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

using gildfern::money;

namespace {

const QString whole = QStringLiteral("###,###,###,##0");
const QString cents = QStringLiteral("###,###,###,##0.00");

// Builds an amount from its raw count, so that tests of formatting and arithmetic do not depend on
// the parser.
money raw(std::int64_t v) {
    return money::fromraw(v);
}

struct parsecase {
    const char* text;
    std::int64_t raw;
};

} // namespace

// Surrounding blanks, one leading sign and group marks after a digit are accepted, and either side
// of the point may be empty. Rounding goes by the fifth decimal: in 1.999999999999999999999 the
// first four give 19999 and the fifth carries it to 20000. Leading zeros do not count towards
// overflow, however many there are.
TEST(money, parse_accepts) {
    const parsecase cases[] = {
        {"0", 0},
        {"5", 50000},
        {"+5", 50000},
        {"-5", -50000},
        {" 12 ", 120000},
        {"\t-12.5 ", -125000},
        {"1,000.5", 10005000},
        {"1,234,567", 12345670000},
        {"1,0", 100000}, // half-typed "1,000": group marks are not checked for position
        {"1.", 10000},
        {".5", 5000},
        {"-.5", -5000},
        {"007", 70000},
        {"1.2345", 12345},
        {"1.23454", 12345},
        {"1.23455", 12346},   // fifth decimal rounds half away from zero
        {"-1.23455", -12346}, // ... also for negatives
        {"0.00005", 1},
        {"-0.00005", -1},
        {"-0.00004999", 0},
        {"-0", 0},
        {"1.999999999999999999999", 20000},
        {"922337203685477.5807", std::numeric_limits<std::int64_t>::max()},
        {"922,337,203,685,477.5807", std::numeric_limits<std::int64_t>::max()},
        {"-922337203685477.5808", std::numeric_limits<std::int64_t>::min()},
        {"000000000000000000000000001", 10000},
    };
    for (const auto& c : cases) {
        const auto m = money::parse(QString::fromUtf8(c.text));
        // Asserted rather than expected, because the next line dereferences the optional.
        ASSERT_TRUE(m.has_value()) << c.text;
        EXPECT_EQ(m->raw(), c.raw) << c.text;
    }
}

// A number needs at least one digit, blanks may not stand inside it, and a group mark needs a
// digit before it and may be neither doubled nor placed after the point. The range is lopsided:
// ...477.5808 is refused here, while the same digits with a minus are the smallest amount.
TEST(money, parse_refuses) {
    const char* cases[] = {"",
                           "   ",
                           "+",
                           "-",
                           ".",
                           "-.",
                           "1a",
                           "a1",
                           "1.2.3",
                           "--1",
                           "+-1",
                           "- 1",
                           "1 000",
                           ",1",
                           "1,,000",
                           "1.5,0",
                           "1e3",
                           "0x10",
                           "١٢", // digits of another script
                           "922337203685477.5808",
                           "922337203685477.58075", // rounds past the top
                           "-922337203685477.5809",
                           "922337203685478",
                           "99999999999999999999999"};
    // The texts are decoded as UTF-8 so that the digits of another script reach the parser as such
    // and are refused for what they are.
    for (const char* c : cases)
        EXPECT_FALSE(money::parse(QString::fromUtf8(c)).has_value()) << c;
}

TEST(money, format_rounds_half_away_from_zero) {
    struct fc {
        const char* value;
        // A reference to one of the two patterns above, which outlive the table.
        const QString& pattern;
        const char* shown;
    };
    const fc cases[] = {
        {"10.4", whole, "10"},
        {"20.8", whole, "21"},
        {"0.5", whole, "1"},
        {"-0.5", whole, "-1"},
        {"2.5", whole, "3"},
        {"-2.5", whole, "-3"},
        {"0.4999", whole, "0"},
        {"-0.4", whole, "0"}, // no "-0"
        {"-0.004", cents, "0.00"},
        {"2.345", cents, "2.35"},
        {"-2.345", cents, "-2.35"},
        {"2.3449", cents, "2.34"},
        {"0", whole, "0"},
        {"0", cents, "0.00"},
        {"1234567", whole, "1,234,567"},
        {"-1234567.891", cents, "-1,234,567.89"},
        {"999.5", whole, "1,000"},
        {"100", whole, "100"},
        {"1000", whole, "1,000"},
        {"1234.5678", whole, "1,235"},
        {"922337203685477.5807", whole, "922,337,203,685,478"},
        {"-922337203685477.5808", cents, "-922,337,203,685,477.58"},
    };
    for (const auto& c : cases) {
        const auto m = money::parse(QString::fromUtf8(c.value));
        ASSERT_TRUE(m.has_value()) << c.value;
        EXPECT_EQ(m->format(c.pattern), QString::fromUtf8(c.shown))
            << c.value << " " << c.pattern.toStdString();
    }
}

// A 0 in the pattern forces a digit and a # after the point drops a trailing zero: 1.5 under 0.##
// stays 1.5, while 1 under 0.0# keeps its first decimal as 1.0. A pattern with more than four
// decimals pads with zeros, and one without a comma shows no group marks.
TEST(money, format_other_patterns) {
    struct fc {
        std::int64_t raw;
        const char* pattern;
        const char* shown;
    };
    const fc cases[] = {
        {12345670000, "###,###,###,###,##0", "1,234,567"}, // the longer pattern shows the same
        {12345670000, "#,##0", "1,234,567"},
        {12345678, "#,##0.0", "1,234.6"},
        {12345678, "#,##0.000", "1,234.568"},
        {12345678, "#,##0.0000", "1,234.5678"},
        {12345678, "0.000000", "1234.567800"},
        {12345670000, "0", "1234567"},
        {-12345, "0.00", "-1.23"},
        {5000, "0", "1"},
        {0, "0.00", "0.00"},
        {15000, "0.##", "1.5"},
        {10000, "0.0#", "1.0"},
        {123456789, "", "12345.6789"}, // no pattern yet: plain number
    };
    for (const auto& c : cases)
        EXPECT_EQ(raw(c.raw).format(QString::fromUtf8(c.pattern)), QString::fromUtf8(c.shown))
            << c.raw << " " << c.pattern;
}

// The plain text has no group marks, and drops trailing zeros along with a point left bare: raw
// 12345000 is 1234.5 and raw 10000 is 1.
TEST(money, plain_and_round_trip) {
    EXPECT_EQ(raw(12345000).plain(), "1234.5");
    EXPECT_EQ(raw(-12345000).plain(), "-1234.5");
    EXPECT_EQ(raw(1).plain(), "0.0001");
    EXPECT_EQ(raw(-1).plain(), "-0.0001");
    EXPECT_EQ(raw(0).plain(), "0");
    EXPECT_EQ(raw(10000).plain(), "1");
    // The smallest value matters here because its magnitude does not fit the signed type, so
    // simply negating it before writing the digits would overflow.
    const std::int64_t edges[] = {0,
                                  1,
                                  -1,
                                  9999,
                                  -9999,
                                  123456789,
                                  -50000,
                                  std::numeric_limits<std::int64_t>::max(),
                                  std::numeric_limits<std::int64_t>::min()};
    for (std::int64_t v : edges) {
        // An empty optional compares unequal to an amount, so a refused text fails here too.
        EXPECT_EQ(money::parse(raw(v).plain()), raw(v)) << v;
        // Four decimals are the full stored precision, so this pattern loses nothing, and the
        // parser must take the group marks back.
        EXPECT_EQ(money::parse(raw(v).format(QStringLiteral("#,##0.0000"))), raw(v)) << v;
    }
}

// The length a grid fits its columns by is the formatted text's, for every pattern a user can
// set and the values where rounding, signs, zeros and group marks change it.
TEST(money, formatlength_is_the_formatted_length) {
    // Besides ordinary patterns these include ones with no forced digit before the point, such as
    // # and .00, where a zero or a fraction could change the length.
    const char* patterns[] = {
        "",    "###,###,###,##0", "###,###,###,##0.00", "0",       "#,##0.0", "0.0#",     "0.##", "#",
        "#.#", "0.000000",        "#,##0.0000",         "##0.###", ".00",     "#,###.0#0"};
    // Chosen around the steps where rounding changes the length. At no decimals 4999 shows as 0
    // and 5000 as 1, and -4999 loses its minus. At two decimals 999950, which is 99.995, grows to
    // 100.00, and at none 9995000, which is 999.5, grows to 1,000.
    std::vector<std::int64_t> values = {0,
                                        1,
                                        -1,
                                        4999,
                                        5000,
                                        -5000,
                                        -4999,
                                        9999,
                                        -9999,
                                        10000,
                                        -10000,
                                        49999,
                                        50000,
                                        99999,
                                        99995,
                                        -99995,
                                        999950,
                                        1234567,
                                        12345678,
                                        -12345678,
                                        100000,
                                        9995000,
                                        9999999,
                                        10000000,
                                        99999999,
                                        999999990000,
                                        std::numeric_limits<std::int64_t>::max(),
                                        std::numeric_limits<std::int64_t>::min(),
                                        std::numeric_limits<std::int64_t>::max() - 4999,
                                        std::numeric_limits<std::int64_t>::min() + 5000};
    std::uint64_t x = 88172645463325252ull; // a fixed sequence of further values of every size
    for (int i = 0; i < 2000; ++i) {
        // An xorshift step: the state must not start at zero, or it would stay there. Being
        // unsigned, it drops the bits shifted out at the top.
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        // The shift varies the size: at 59 just five bits are left, a value from 0 to 31. Odd
        // rounds are negated, and their shift is odd too, so at least one bit is gone and the
        // negation cannot overflow.
        values.push_back(static_cast<std::int64_t>(x >> (i % 60)) * (i % 2 ? -1 : 1));
    }
    for (const char* p : patterns) {
        const QString pattern = QString::fromUtf8(p);
        // The shape depends on the pattern alone, so one serves the whole list of values.
        const money::shape s = money::shapeof(pattern);
        for (std::int64_t v : values)
            ASSERT_EQ(raw(v).formatlength(s), raw(v).format(pattern).size()) << v << " " << p;
    }
}

TEST(money, decimals_and_rounding_to_pattern) {
    EXPECT_EQ(money::decimalsof(whole), 0);
    EXPECT_EQ(money::decimalsof(cents), 2);
    // Optional places count like forced ones.
    EXPECT_EQ(money::decimalsof(QStringLiteral("0.0##")), 3);
    EXPECT_EQ(raw(16000).rounded(0), raw(20000)); // 1.6 shows as 2, and two of them total 4
    // Rounding before adding differs from adding first: the exact total 3.2 would show as 3 beside
    // two amounts shown as 2.
    EXPECT_EQ(raw(16000).rounded(0) + raw(16000).rounded(0), money::fromwhole(4));
    EXPECT_EQ(raw(-25000).rounded(0), raw(-30000));
    EXPECT_EQ(raw(23450).rounded(2), raw(23500));
    // Rounding to the four stored decimals changes nothing.
    EXPECT_EQ(raw(23449).rounded(4), raw(23449));
    // Rounding up would need ...478, which no amount can hold. Formatting the same value succeeds,
    // because there the result is just text.
    EXPECT_THROW(raw(std::numeric_limits<std::int64_t>::max()).rounded(0), std::overflow_error);
}

TEST(money, instalment_split) {
    // share = p / n rounded, last = p - (n - 1) * share
    struct sc {
        // The amount to split is in whole units, while the share and the last part are raw counts.
        std::int64_t units;
        int n;
        int decimals;
        std::int64_t share;
        std::int64_t last;
    };
    const sc cases[] = {
        {100000, 3, 0, 333330000, 333340000},
        {100000, 3, 2, 333333300, 333333400},
        {1000, 3, 0, 3330000, 3340000},
        {-5000, 3, 0, -16670000, -16660000},
        {5, 2, 0, 30000, 20000}, // 2.5 rounds away from zero
        {7, 1, 0, 70000, 70000},
    };
    for (const auto& c : cases) {
        const money p = money::fromwhole(c.units);
        const money s = p.divided(c.n, c.decimals);
        EXPECT_EQ(s.raw(), c.share) << c.units << "/" << c.n;
        // The last part takes what rounding left over, so the parts add up to the amount exactly.
        // For 100000 in three at no decimals the share is 33333 and the last 33334; for -5000 the
        // share is -1667 and the last -1666.
        EXPECT_EQ((p - s * (c.n - 1)).raw(), c.last) << c.units << "/" << c.n;
    }
    EXPECT_EQ(money::fromwhole(10).divided(-4, 0), money::fromwhole(-3)); // -2.5
    // At four decimals the raw count itself is divided: 10 / 3 gives 3.
    EXPECT_EQ(raw(10).divided(3, 4), raw(3));
    EXPECT_THROW(money::fromwhole(1).divided(0, 0), std::domain_error);
    EXPECT_THROW(raw(std::numeric_limits<std::int64_t>::max()) * 2, std::overflow_error);
    EXPECT_EQ(raw(-3) * -4, raw(12));
}

// Sums and differences at the edge of the range: the checked operators throw, plus/minus say
// nothing, and a wide total keeps the exact value and shows "Out of range" past the range.
TEST(money, boundary_sums) {
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    const std::int64_t bottom = std::numeric_limits<std::int64_t>::min();
    const struct {
        std::int64_t a, b;
        // Whether a + b and a - b lie within the range; the two are independent, as a pair may
        // pass one end by adding and be well inside by subtracting.
        bool sumfits, differencefits;
    } cases[] = {
        {top, 0, true, true},
        {top - 1, 1, true, true},    // reaches the largest amount
        {top, 1, false, true},       // one above
        {top, -1, true, false},      // the difference passes
        {bottom, -1, false, true},   // below the smallest
        {bottom + 1, 1, true, true}, // the difference reaches the smallest
        {bottom, 1, true, false},
        {9'223'372'036'854'770'000, 10'000, false, true}, // 922,337,203,685,477 + 1
        {-top, top, true, false},
    };
    for (const auto& c : cases) {
        // Names the raw pair in a failure message, since the checks below do not print it.
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        const money a = raw(c.a), b = raw(c.b);
        EXPECT_EQ(a.plus(b).has_value(), c.sumfits);
        EXPECT_EQ(a.minus(b).has_value(), c.differencefits);
        if (c.sumfits) {
            EXPECT_EQ(a + b, *a.plus(b));
            money s = a;
            EXPECT_EQ(s += b, *a.plus(b));
        } else {
            EXPECT_THROW(a + b, std::overflow_error);
            money s = a;
            EXPECT_THROW(s += b, std::overflow_error);
            // The range check must come before the store, or a caller that catches the exception
            // would go on with a damaged total.
            EXPECT_EQ(s, a); // left as it was
        }
        if (c.differencefits) {
            EXPECT_EQ(a - b, *a.minus(b));
        } else {
            EXPECT_THROW(a - b, std::overflow_error);
            money s = a;
            EXPECT_THROW(s -= b, std::overflow_error);
        }
        // Widened before the addition, so that the sum is made in the wide type and cannot throw
        // as a + b does.
        const gildfern::moneysum w = gildfern::moneysum(a) + b;
        EXPECT_EQ(w.fits(), c.sumfits);
        // The conditional evaluates a + b just where it fits; otherwise the expected text itself
        // would throw.
        EXPECT_EQ(w.format(whole), c.sumfits ? (a + b).format(whole) : gildfern::outofrange);
        // Taking b away again must give a back, which a total clamped or wrapped at the edge would
        // not.
        EXPECT_EQ(w - b, gildfern::moneysum(a)); // exact past the range too
    }
    // The negative side reaches one raw step further, so the smallest amount has no positive
    // counterpart.
    EXPECT_THROW(-raw(bottom), std::overflow_error);
    // The count of units fits 64 bits, but times 10000 it is 9,223,372,036,854,780,000, just above
    // the largest raw value.
    EXPECT_THROW(money::fromwhole(922'337'203'685'478), std::overflow_error);
    EXPECT_EQ(money::largest().format(cents), "922,337,203,685,477.58");
}

TEST(moneysum, widetextroundtrip) {
    using gildfern::moneysum;
    // A value about a thousand times past the 64-bit range, with zeros before its last digit that
    // the text must keep.
    const moneysum::wide big = moneysum::wide(std::numeric_limits<std::int64_t>::max()) * 1000 + 7;
    for (const moneysum::wide v : {moneysum::wide(0), moneysum::wide(-5), big, -big}) {
        const QString t = moneysum::widetext(v);
        ASSERT_TRUE(moneysum::parsewide(t).has_value()) << t.toStdString();
        EXPECT_EQ(*moneysum::parsewide(t), v) << t.toStdString();
    }
    EXPECT_EQ(moneysum::widetext(big), "9223372036854775807007");
    // Stricter than the parser for amounts, which accepts a leading plus. The long run of nines
    // must be refused, not wrapped to some other number.
    for (const char* bad : {"", "-", "1a", "+1", "999999999999999999999999999999999999999999"})
        EXPECT_FALSE(moneysum::parsewide(QString::fromLatin1(bad)).has_value()) << bad;
}
