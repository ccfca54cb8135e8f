// The overflow-safe arithmetic of game quantities: saturation instead of undefined behaviour.
#include "src/game_data/GameMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();

TEST(GameMath, SumsAndProductsSaturateAtTheLimitsAndAreExactInside) {
    struct Case {
        int64_t a, b, sum, product;
    };
    // Numbers of opposite sign cannot overflow a sum, so kMax + kMin is exactly -1. Products can:
    // kMin * -1 is 2^63, one past kMax, and so is 2^32 * 2^31, so both stop at kMax, while -2^32 *
    // 2^32 is -2^64 and stops at kMin.
    const Case cases[] = {
        {3, 4, 7, 12},
        {-3, 4, 1, -12},
        {kMax, 1, kMax, kMax},
        {kMin, -1, kMin, kMax},
        {kMax, kMin, -1, kMin},
        {int64_t{1} << 32, int64_t{1} << 31, (int64_t{1} << 32) + (int64_t{1} << 31), kMax},
        {-(int64_t{1} << 32), int64_t{1} << 32, 0, kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
        EXPECT_EQ(GameMath::SaturatingAdd(c.a, c.b), c.sum);
        EXPECT_EQ(GameMath::SaturatingMultiply(c.a, c.b), c.product);
    }
    // kMin has no positive counterpart in 64 bits: its negation would be 2^63, so the answer is
    // kMax, one less.
    EXPECT_EQ(GameMath::SaturatingNegate(kMin), kMax);
    EXPECT_EQ(GameMath::SaturatingNegate(-5), 5);
    // A 32-bit price of packs, formed in 64 bits and then brought back into range.
    EXPECT_EQ(GameMath::ClampToInt32(GameMath::SaturatingMultiply(kMax32, 3)), kMax32);
    // The braces widen kMax32 before the multiplication; tripled in 32 bits it would overflow
    // before the clamp saw it.
    EXPECT_EQ(GameMath::ClampToInt32(-int64_t{kMax32} * 3), kMin32);
    EXPECT_EQ(GameMath::ClampToInt32(-75), -75);
}

TEST(GameMath, FloatConversionsAreRangeChecked) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        int64_t truncated64;
        int32_t truncated32;
        int32_t floored32;
    };
    // Truncation goes toward zero and floor goes down, so -4.5 gives -4 and -5. NaN becomes 0. The
    // value 2^63 is one past kMax, and kMax itself rounds up to it as a float, so both must clamp,
    // while -2^63 is exactly kMin. 3e9 fits 64 bits but not 32.
    const Case cases[] = {
        {47.5, 47, 47, 47},
        {-4.5, -4, -4, -5},
        {5.0, 5, 5, 5},
        {nan, 0, 0, 0},
        {inf, kMax, kMax32, kMax32},
        {-inf, kMin, kMin32, kMin32},
        {1e19, kMax, kMax32, kMax32},
        {-1e19, kMin, kMin32, kMin32},
        {9223372036854775808.0, kMax, kMax32, kMax32},
        {-9223372036854775808.0, kMin, kMin32, kMin32},
        {3e9, 3'000'000'000, kMax32, kMax32},
        {static_cast<double>(static_cast<float>(kMax)), kMax, kMax32, kMax32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GameMath::TruncateToInt64(c.value), c.truncated64);
        EXPECT_EQ(GameMath::TruncateToInt32(c.value), c.truncated32);
        EXPECT_EQ(GameMath::FloorToInt32(c.value), c.floored32);
    }
}

} // namespace
