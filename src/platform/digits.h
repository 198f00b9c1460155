#pragma once
// How many decimal digits a number is written with (0 has one), for the lengths a grid fits its
// columns by without making the texts.
#include <cstdint>

namespace gildfern {

constexpr int decimaldigits(std::uint64_t v) {
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

} // namespace gildfern
