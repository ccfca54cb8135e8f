#pragma once
// Overflow-safe arithmetic for game quantities and rewards.
//
// Amounts of items and currencies are signed 64-bit; several formulas of the economy are stated in
// 32-bit arithmetic. Signed overflow and out-of-range float-to-integer conversions are undefined
// behaviour in C++, so sums and products go through these helpers, which saturate at the limits
// of their result type instead, and conversions from float are range-checked (NaN gives 0).
#include <cmath>
#include <cstdint>
#include <limits>

namespace GameMath {

// a + b, clamped to the int64 range.
constexpr int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

// a * b, clamped to the int64 range.
constexpr int64_t SaturatingMultiply(int64_t a, int64_t b) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return ((a < 0) != (b < 0)) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return product;
}

// -a, clamped (the negation of INT64_MIN is INT64_MAX).
constexpr int64_t SaturatingNegate(int64_t a) {
    return a == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -a;
}

// A 64-bit value clamped to the int32 range.
constexpr int32_t ClampToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Truncation toward zero to int64; clamped at the limits, NaN gives 0.
inline int64_t TruncateToInt64(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 is exactly representable; every double below it converts without overflow.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit) return std::numeric_limits<int64_t>::max();
    if (value < -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// Truncation toward zero to int32; clamped at the limits, NaN gives 0.
inline int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    return ClampToInt32(TruncateToInt64(value));
}

// The next whole number at or below `value`, as int32; clamped at the limits, NaN gives 0.
inline int32_t FloorToInt32(double value) {
    if (std::isnan(value)) return 0;
    return TruncateToInt32(std::floor(value));
}

} // namespace GameMath
