#pragma once
// An exact total of many amounts. A sum of stored amounts may pass the range of one amount
// (old rows, a file from elsewhere); it is kept in 128 bits so it is never wrapped, and it is
// shown as a figure only when it fits, else as a text that says so.
#include "platform/money.h"

#include <QString>
#include <compare>
#include <optional>

namespace gildfern {

// The text shown in place of a total beyond the range of an amount.
extern const QString outofrange;

class moneysum {
  public:
    using wide = __int128;

    constexpr moneysum() = default;
    constexpr moneysum(money m) : v_(m.raw()) {}
    static constexpr moneysum fromwide(wide v) {
        moneysum s;
        s.v_ = v;
        return s;
    }

    constexpr wide raw() const { return v_; }
    constexpr bool iszero() const { return v_ == 0; }
    constexpr bool fits() const { return v_ >= INT64_MIN && v_ <= INT64_MAX; }
    // The total as an amount; nothing when it is beyond the range.
    constexpr std::optional<money> value() const {
        if (!fits()) return std::nullopt;
        return money::fromraw(static_cast<std::int64_t>(v_));
    }

    // The nearest amount: the total itself, or the largest (smallest) amount beyond the range.
    constexpr money clamped() const {
        if (v_ > INT64_MAX) return money::largest();
        if (v_ < INT64_MIN) return money::smallest();
        return money::fromraw(static_cast<std::int64_t>(v_));
    }

    // 128 bits hold the sum of more amounts than any file can store, so these never wrap.
    constexpr moneysum operator+(moneysum o) const { return fromwide(v_ + o.v_); }
    constexpr moneysum operator-(moneysum o) const { return fromwide(v_ - o.v_); }
    constexpr moneysum operator-() const { return fromwide(-v_); }
    constexpr moneysum& operator+=(moneysum o) {
        v_ += o.v_;
        return *this;
    }
    constexpr moneysum& operator-=(moneysum o) {
        v_ -= o.v_;
        return *this;
    }
    constexpr auto operator<=>(const moneysum&) const = default;

    // As money::format when the total fits, else `outofrange`.
    QString format(const QString& pattern) const;

    // Decimal digits of a wide value with an optional "-" (the form SQL hands totals over in).
    static QString widetext(wide v);
    static std::optional<wide> parsewide(const QString& text);

  private:
    wide v_ = 0;
};

} // namespace gildfern
