#pragma once
// 64-bit integer arithmetic that stops at the limits instead of overflowing.
#include <cstdint>
#include <limits>

namespace Eng {

// a + b, held at INT64_MIN / INT64_MAX instead of overflowing.
constexpr int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

// a - b, held at the limits.
constexpr int64_t SaturatingSubtract(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

// a * b, held at the limit of the product's sign.
constexpr int64_t SaturatingMultiply(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return r;
}

} // namespace Eng
