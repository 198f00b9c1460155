#pragma once
// Exact money: a signed count of ten-thousandths (four decimals), as the data files store it.
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace gildfern {

class money {
  public:
    static constexpr std::int64_t scale = 10000;

    constexpr money() = default;
    static constexpr money fromraw(std::int64_t tenthousandths) { return money(tenthousandths); }
    static constexpr money fromwhole(std::int64_t units) {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(units, scale, &r)) throw std::overflow_error("money: out of range");
        return money(r);
    }

    constexpr std::int64_t raw() const { return v_; }
    constexpr bool iszero() const { return v_ == 0; }

    // Sums and differences are checked: a result beyond the range throws std::overflow_error
    // rather than wrapping. Code that must refuse instead uses plus/minus.
    constexpr money operator+(money o) const { return checked(plus(o)); }
    constexpr money operator-(money o) const { return checked(minus(o)); }
    constexpr money operator-() const { return checked(money().minus(*this)); }
    constexpr money& operator+=(money o) { return *this = *this + o; }
    constexpr money& operator-=(money o) { return *this = *this - o; }
    // The sum or difference, or nothing when it is beyond the range.
    constexpr std::optional<money> plus(money o) const {
        std::int64_t r = 0;
        if (__builtin_add_overflow(v_, o.v_, &r)) return std::nullopt;
        return money(r);
    }
    constexpr std::optional<money> minus(money o) const {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(v_, o.v_, &r)) return std::nullopt;
        return money(r);
    }
    static constexpr money largest() { return money(INT64_MAX); }
    static constexpr money smallest() { return money(INT64_MIN); }
    constexpr auto operator<=>(const money&) const = default;

    // Reads a typed amount: optional sign, digits with optional "," group marks, optional
    // decimal point with up to four decimals (more are rounded half away from zero).
    // Blanks around are ignored. Returns nothing for anything else (empty, lone sign, letters,
    // out of range). A "," must follow a digit but its place is not checked, and "1." or ".5"
    // are numbers, so a half-typed amount ("1,0" on the way to "1,000") is not refused.
    static std::optional<money> parse(const QString& text);

    // Formats with a display pattern such as "###,###,###,##0" or "###,###,###,##0.00":
    // the number of "0"/"#" after the point gives the decimals, a "," in the integer part
    // groups thousands; rounding is half away from zero.
    QString format(const QString& pattern) const;

    // Plain text without grouping and without trailing zeros, e.g. "1234.5" (for edit boxes).
    QString plain() const;

    // What a display pattern asks of a formatted amount, read once for many amounts.
    struct shape {
        bool plain = true; // no pattern: plain()
        int minint = 0;    // integer digits always shown
        bool group = false;
        int decimals = 0;
        int forced = 0; // decimals shown even when zero
    };
    static shape shapeof(const QString& pattern);
    // The length of format(pattern) for the pattern's shape, without making the text: a grid
    // fitting its columns asks it of every row of a long list.
    int formatlength(const shape& s) const;

    // Number of decimals a display pattern shows ("###,###,###,##0.00" -> 2).
    static int decimalsof(const QString& pattern);

    // The value as a pattern with `decimals` decimals (0..4) shows it, rounded half away from
    // zero. Throws std::overflow_error when the rounded value is out of range.
    money rounded(int decimals) const;

    // This value split into n equal shares (n != 0), rounded half away from zero to `decimals`
    // decimals (0..4); e.g. an instalment quota. Throws std::domain_error for n == 0.
    money divided(int n, int decimals) const;

    // Exact product; throws std::overflow_error when out of range.
    money operator*(std::int64_t n) const;

  private:
    constexpr explicit money(std::int64_t v) : v_(v) {}
    static constexpr money checked(std::optional<money> r) {
        if (!r) throw std::overflow_error("money: result out of range");
        return *r;
    }
    std::int64_t v_ = 0;
};

} // namespace gildfern
