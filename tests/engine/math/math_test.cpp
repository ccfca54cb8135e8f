#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Saturating.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quat.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec.h"

using namespace Eng;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tol) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tol) << actual << " vs " << expected;
}

// Restores the thread's rounding mode at scope exit.
struct RoundingModeGuard {
    int saved = std::fegetround();
    ~RoundingModeGuard() { std::fesetround(saved); }
};

} // namespace

TEST(Mathf, RoundHalfEvenTable) {
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {
        {0.5f, 0.0f},         {1.5f, 2.0f},         {2.5f, 2.0f},   {3.5f, 4.0f},   {-0.5f, -0.0f},
        {-1.5f, -2.0f},       {-2.5f, -2.0f},       {45.5f, 46.0f}, {46.5f, 46.0f}, {90 * 0.5f, 45.0f},
        {91 * 0.5f, 46.0f},   {93 * 0.5f, 46.0f},   {1.2f, 1.0f},   {-2.7f, -3.0f}, {0.49999997f, 0.0f},
        {8388609.0f, 8388609.0f},  // above 2^23 every float is already an integer
    };
    // The refresh-rate code runs whatever the FPU mode is; an upward mode must not leak in.
    for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        RoundingModeGuard guard;
        std::fesetround(mode);
        for (const Case& c : cases) {
            EXPECT_EQ(Mathf::RoundHalfEven(c.in), c.out) << c.in << " mode " << mode;
            EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in << " mode " << mode;
        }
        EXPECT_EQ(std::fegetround(), mode) << "rounding mode must be restored";
    }
    // No undefined float-to-int conversion at the edges.
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    EXPECT_EQ(Mathf::RoundToInt(1e10f), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(-1e10f), INT_MIN);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(Mathf, AnglesTakeTheShorterWay) {
    struct Case {
        float current, target, delta;
    };
    const Case cases[] = {
        {0, 90, 90},   {0, 270, -90}, {350, 10, 20},  {10, 350, -20}, {0, 180, 180},  {180, 0, 180},
        {0, -180, 180}, {0, 540, 180}, {720, 30, 30}, {-30, 30, 60},  {45, 45, 0},    {0, 181, -179},
    };
    for (const Case& c : cases) {
        const float d = Mathf::DeltaAngle(c.current, c.target);
        EXPECT_NEAR(d, c.delta, 1e-4f) << c.current << " -> " << c.target;
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
    // Turning across 0/360 goes the short way and stops exactly on the target.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5, 1e-4f);
    EXPECT_EQ(Mathf::MoveTowards(1, 2, 5), 2);
    EXPECT_NEAR(Mathf::Repeat(-1, 360), 359, 1e-4f);
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 7), 0);
    EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
}

TEST(Quat, EulerRoundTripIsStable) {
    const Vec3 cases[] = {
        {0, 180, 30}, {0, 0, 45},   {10, 20, 30}, {0, 180, 0},   {0, 0, 359.5f}, {300, 45, 10},
        {80, 200, 300}, {0, 0, 0},  {270, 0, 0},  {0, 90, 0},   {45, 315, 180}, {0, 180, 330},
    };
    for (const Vec3& e : cases) {
        const Quat q = Quat::Euler(e);
        const Vec3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f) << e;
            EXPECT_LT(back[i], 360.0f) << e;
            EXPECT_NEAR(Mathf::DeltaAngle(back[i], e[i]), 0.0f, 1e-3f) << e << " came back as " << back;
        }
        // And a second trip changes nothing more.
        const Vec3 again = Quat::Euler(back).eulerAngles();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(Mathf::DeltaAngle(again[i], back[i]), 0.0f, 2e-3f) << e;
    }
    // Out-of-range and negative inputs come back folded into [0, 360).
    const Vec3 folded = Quat::Euler(-30, 0, 370).eulerAngles();
    EXPECT_NEAR(folded.x, 330, 2e-3f);
    EXPECT_NEAR(folded.z, 10, 2e-3f);
    // Straight up: the angles may be re-expressed, but the rotation must be the same.
    for (const Vec3& e : {Vec3(90, 30, 0), Vec3(90, 10, 40), Vec3(270, 0, 25)}) {
        const Quat q = Quat::Euler(e);
        EXPECT_LT(Quat::Angle(q, Quat::Euler(q.eulerAngles())), 0.05f) << e;
    }
}

TEST(Quat, EulerConventionAndYMirror) {
    // A 180 degree Y turn mirrors left-right: the object's right points to -x, up stays up.
    const Quat facingLeft = Quat::Euler(0, 180, 0);
    ExpectNear(facingLeft * Vec3::right(), {-1, 0, 0});
    ExpectNear(facingLeft * Vec3::up(), {0, 1, 0});
    ExpectNear(facingLeft * Vec3::forward(), {0, 0, -1});
    // z applies first, then x, then y: a barrel raised 30 degrees on a left-facing gun points up-left.
    const float c30 = std::cos(30 * Mathf::Deg2Rad), s30 = std::sin(30 * Mathf::Deg2Rad);
    ExpectNear(Quat::Euler(0, 180, 30) * Vec3::right(), {-c30, s30, 0});
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3::right(), {0, 1, 0});
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::up(), {0, 0, 1});
    const Quat composed = Quat::AngleAxis(20, Vec3::up()) * Quat::AngleAxis(10, Vec3::right()) *
                          Quat::AngleAxis(30, Vec3::forward());
    EXPECT_LT(Quat::Angle(Quat::Euler(10, 20, 30), composed), 1e-2f);

    // Composition applies the right operand first; the inverse undoes the rotation.
    const Quat a = Quat::Euler(10, 20, 30), b = Quat::Euler(-40, 5, 70);
    const Vec3 v(1, 2, 3);
    ExpectNear((a * b) * v, a * (b * v), 1e-4f);
    ExpectNear(a.Inverse() * (a * v), v, 1e-4f);
    EXPECT_TRUE(a * a.Inverse() == Quat::identity());
    EXPECT_NEAR(Quat::Angle(Quat::identity(), Quat::Euler(0, 0, 90)), 90, 1e-3f);
    // A zero axis is no rotation rather than a broken quaternion.
    EXPECT_TRUE(Quat::AngleAxis(45, Vec3::zero()) == Quat::identity());
}

TEST(Matrix4x4, TrsInverseWithNonUniformScale) {
    const Matrix4x4 parent = Matrix4x4::TRS({3, -2, 1}, Quat::Euler(0, 180, 30), {2, 0.5f, 1});
    const Matrix4x4 child = Matrix4x4::TRS({1, 1, 0}, Quat::Euler(0, 0, -45), {1, 3, 1});
    const Matrix4x4 world = parent * child;
    const Vec3 p(0.25f, -4, 2);

    // The product applies the child first, then the parent, as a hierarchy does.
    ExpectNear(world.MultiplyPoint3x4(p), parent.MultiplyPoint3x4(child.MultiplyPoint3x4(p)), 1e-4f);
    // TRS scales, then rotates, then moves.
    ExpectNear(parent.MultiplyPoint3x4({1, 0, 0}), Vec3(3, -2, 1) + Quat::Euler(0, 180, 30) * Vec3(2, 0, 0));
    ExpectNear(parent.MultiplyVector({1, 0, 0}), Quat::Euler(0, 180, 30) * Vec3(2, 0, 0));
    ExpectNear(world.MultiplyPoint(p), world.MultiplyPoint3x4(p));

    for (const Matrix4x4& m : {parent, child, world}) {
        const Matrix4x4 inv = m.inverse();
        ExpectNear(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f);
        const Matrix4x4 id = m * inv;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_NEAR(id.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
    }
    // Far from the origin with a tiny scale is still invertible (the test is scale-free).
    const Matrix4x4 far = Matrix4x4::TRS({20000, -15000, 0}, Quat::Euler(0, 0, 10), {0.001f, 0.002f, 1});
    Matrix4x4 farInverse;
    ASSERT_TRUE(Matrix4x4::TryInverse(far, farInverse));
    ExpectNear(farInverse.MultiplyVector(far.MultiplyVector(p)), p, 1e-4f);
    ExpectNear(farInverse.MultiplyPoint3x4(far.GetPosition()), Vec3::zero(), 1e-2f);
    ExpectNear(far.lossyScale(), {0.001f, 0.002f, 1});

    // A zero scale cannot be undone: reported, and inverse() gives zeros rather than garbage.
    const Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quat::identity(), {1, 0, 1});
    Matrix4x4 out;
    EXPECT_FALSE(Matrix4x4::TryInverse(flat, out));
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
}

TEST(Vec, NormalizeAnglesAndEquality) {
    ExpectNear(Vec3(3, 0, 4).normalized(), {0.6f, 0, 0.8f});
    // Below 1e-5 the direction is meaningless: zero, never NaN or a huge vector.
    EXPECT_EQ(Vec3(1e-6f, 0, 0).normalized().x, 0.0f);
    EXPECT_EQ(Vec2(0, 0).normalized().x, 0.0f);
    EXPECT_EQ(Vec2(3, 4).magnitude(), 5.0f);
    EXPECT_EQ(Vec2::Distance({1, 1}, {4, 5}), 5.0f);
    EXPECT_NEAR(Vec2::SignedAngle({1, 0}, {0, 1}), 90, 1e-4f);
    EXPECT_NEAR(Vec2::SignedAngle({1, 0}, {0, -1}), -90, 1e-4f);
    EXPECT_NEAR(Vec2::Angle({1, 0}, {-1, 0}), 180, 1e-4f);
    EXPECT_EQ(Vec2::Angle({0, 0}, {1, 0}), 0.0f);
    ExpectNear(Vec3::Cross(Vec3::right(), Vec3::up()), Vec3::forward());
    ExpectNear(Vec3::Scale({1, 2, 3}, {-1, 0.5f, 2}), {-1, 1, 6});
    EXPECT_EQ(Vec3(Vec2(1, 2)).z, 0.0f);
    EXPECT_EQ(Vec3(1, 2, 3).xy(), Vec2(1, 2));
    // Equality tolerates rounding noise but not real differences.
    EXPECT_TRUE(Vec3(1, 0, 0) == Vec3(1 + 1e-7f, 0, 0));
    EXPECT_TRUE(Vec3(1, 0, 0) != Vec3(1.001f, 0, 0));
}

TEST(ColorRect, HexParsingAndContainment) {
    const Color orange = Color::Hex(0xFF8000);
    EXPECT_EQ(orange.r, 1.0f);
    EXPECT_EQ(orange.g, 128 / 255.0f);
    EXPECT_EQ(orange.b, 0.0f);
    EXPECT_EQ(orange.a, 1.0f);
    EXPECT_EQ(Color::Hex(0x000000, 0.5f).a, 0.5f);
    EXPECT_EQ(orange.ToHtmlRGB(), "FF8000");
    EXPECT_EQ(Color::ParseHtml("#FF8000"), orange);
    EXPECT_EQ(Color::ParseHtml("ff800080")->a, 128 / 255.0f);
    for (const char* bad : {"", "#", "#12345", "#GG0000", "#1234567", "red"})
        EXPECT_FALSE(Color::ParseHtml(bad).has_value()) << bad;
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));

    const Rect r(10, 20, 100, 50);
    EXPECT_EQ(r.center(), Vec2(60, 45));
    EXPECT_TRUE(r.Contains({10, 20}));    // minimum edges are inside
    EXPECT_FALSE(r.Contains({110, 45}));  // maximum edges are not
    EXPECT_FALSE(r.Contains({60, 70}));
    EXPECT_TRUE(r.Overlaps(Rect(109, 69, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(110, 20, 5, 5)));  // touching only
}

TEST(Saturating, SumsDifferencesAndProductsStopAtTheLimits) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    struct Case {
        int64_t a, b, sum, difference, product;
    };
    const Case cases[] = {
        {2, 3, 5, -1, 6},
        {kMax, 1, kMax, kMax - 1, kMax},
        {kMin, -1, kMin, kMin + 1, kMax},
        {kMin, 1, kMin + 1, kMin, kMin},
        {kMax, -2, kMax - 2, kMax, kMin},
        {-3, kMax, kMax - 3, kMin, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        EXPECT_EQ(Eng::SaturatingAdd(c.a, c.b), c.sum);
        EXPECT_EQ(Eng::SaturatingSubtract(c.a, c.b), c.difference);
        EXPECT_EQ(Eng::SaturatingMultiply(c.a, c.b), c.product);
    }
}
