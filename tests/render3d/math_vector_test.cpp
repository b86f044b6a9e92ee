/*
 * Exercises vector arithmetic, angles and normals, the saturating conversions from floating point
 * to integers and fixed point, and the parser for vectors in text form. The tests share no state,
 * so their order does not matter. Much of the weight lies on inputs where plain arithmetic breaks
 * down: zero length, parallel or opposite vectors, values beyond the integer range, NaN and
 * missing components.
 */
#include "render3d/math/fixed_point.h"
#include "render3d/math/vector3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace qn {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

void expectNear(const Vector3D& actual, const Vector3D& expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(VectorTest, NewVectorIsZeroAndArithmeticWorks) {
    EXPECT_EQ(Vector3D{}, (Vector3D{0, 0, 0}));
    Vector3D a{1, 2, 3};
    const Vector3D b{4, -5, 6};
    EXPECT_EQ(a + b, (Vector3D{5, -3, 9}));
    EXPECT_EQ(a - b, (Vector3D{-3, 7, -3}));
    EXPECT_EQ(b * 2.0f, (Vector3D{8, -10, 12}));
    EXPECT_FLOAT_EQ(dot(a, b), 4 - 10 + 18);
    // Changes a in place: (1 + 2, 2 - 2.5, 3 + 3). The negate() below works on that result, not on
    // the original a.
    a.addScaled(b, 0.5f);
    EXPECT_EQ(a, (Vector3D{3, -0.5f, 6}));
    a.negate();
    EXPECT_EQ(a, (Vector3D{-3, 0.5f, -6}));
    EXPECT_FLOAT_EQ((Vector3D{3, 4, 0}).length(), 5.0f);
}

TEST(VectorTest, CrossProductIsRightHandedAndMayAlias) {
    EXPECT_EQ(cross({1, 0, 0}, {0, 1, 0}), (Vector3D{0, 0, 1}));
    EXPECT_EQ(cross({0, 1, 0}, {0, 0, 1}), (Vector3D{1, 0, 0}));
    Vector3D a{1, 2, 3};
    // The destination is also an operand, so storing x before y and z are computed would spoil
    // them. Expected: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
    a = cross(a, {4, 5, 6});
    EXPECT_EQ(a, (Vector3D{-3, 6, -3}));
    expectNear(normalizedCross({2, 0, 0}, {0, 3, 0}), {0, 0, 1});
    // Counter-clockwise in x-y seen from +z: the normal points to +z.
    expectNear(triangleNormal({0, 0, 0}, {1, 0, 0}, {1, 1, 0}), {0, 0, 1});
}

TEST(VectorTest, NormalisingZeroLeavesZero) {
    Vector3D zero;
    zero.normalize();
    EXPECT_EQ(zero, (Vector3D{0, 0, 0}));
    Vector3D v{0, -3, 4};
    v.normalize();
    expectNear(v, {0, -0.6f, 0.8f});
    // Parallel vectors have a zero cross product and thus no direction; the result is exactly
    // zero, not NaN.
    EXPECT_EQ(normalizedCross({1, 0, 0}, {2, 0, 0}), (Vector3D{0, 0, 0}));
}

TEST(VectorTest, AngleIsClampedForParallelAndOppositeVectors) {
    const Vector3D odd{0.1f, 0.7f, 0.3f};
    EXPECT_FLOAT_EQ(angleBetween(odd, odd), 0.0f);
    // Rounding can push the cosine of parallel vectors slightly past 1 or -1, where an arc cosine
    // yields NaN. These components have no exact float form, which makes such rounding likely.
    EXPECT_FLOAT_EQ(angleBetween(odd, odd * 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(angleBetween(odd, -odd), PI);
    EXPECT_FLOAT_EQ(angleBetween(odd, odd * -7.0f), PI);
    EXPECT_NEAR(angleBetween({1, 0, 0}, {0, 0, 5}), PI / 2, 1e-6f);
    EXPECT_FALSE(std::isnan(angleBetween({1, 1, 1}, {-1, -1, -1})));
}

TEST(VectorTest, CosineNormalisesItsArguments) {
    Vector3D a{3, 0, 0};
    Vector3D b{1, 1, 0};
    // The call leaves both arguments at unit length, which is why a and b are not const. A caller
    // that still needs the lengths must save them first.
    EXPECT_NEAR(cosineBetween(a, b), std::sqrt(0.5f), 1e-6f);
    expectNear(a, {1, 0, 0});
    EXPECT_NEAR(b.length(), 1.0f, 1e-6f);
}

TEST(VectorTest, MoveTowardAndFixedPoint) {
    Vector3D p{0, 0, 0};
    // The last argument is the share of the remaining way: a quarter of (10, -10, 4) is (2.5,
    // -2.5, 1). A share of 1 lands exactly on the target.
    moveToward(p, {10, -10, 4}, 0.25f);
    EXPECT_EQ(p, (Vector3D{2.5f, -2.5f, 1}));
    moveToward(p, {10, -10, 4}, 1.0f);
    EXPECT_EQ(p, (Vector3D{10, -10, 4}));
    EXPECT_EQ(vectorFromFixed(FIXED_ONE, -FIXED_ONE / 2, 1), (Vector3D{1, -0.5f, 1.0f / 2048}));
    EXPECT_EQ(toFixed11Saturated(1.0f), 2048);
    EXPECT_EQ(toFixed11Saturated(-0.9999f), -2047); // truncation toward zero
    EXPECT_EQ(toFixed11Saturated(1e12f), INT32_MAX);
    EXPECT_EQ(FIXED_ONE, 2048);
    EXPECT_EQ(UV_ONE, 65536);
}

// Every conversion is defined for every input: truncation toward zero inside the range, the
// range's nearest end beyond it, 0 for NaN.
TEST(VectorTest, FloatToIntegerConversionsSaturate) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double in;
        std::int32_t narrow;
        std::int64_t wide;
    };
    // The 64-bit conversion stops at 9000000000000000 either way, well inside the int64 range, so
    // 1e17 and infinity give the same result.
    const Case cases[] = {
        {2.9, 2, 2},
        {-2.9, -2, -2},
        {2147483646.9, 2147483646, 2147483646},
        {2147483647.5, INT32_MAX, 2147483647},
        {-2147483648.5, INT32_MIN, -2147483648},
        {1e17, INT32_MAX, 9000000000000000},
        {-inf, INT32_MIN, -9000000000000000},
        {inf, INT32_MAX, 9000000000000000},
        {nan, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(truncateSaturated(c.in), c.narrow) << c.in;
        EXPECT_EQ(truncateSaturated64(c.in), c.wide) << c.in;
    }
    // 2.048e15 is still below the 64-bit limit, so nothing saturates. The expected value starts
    // from the same float because 1e12 has no exact float form.
    EXPECT_EQ(toFixed11Saturated64(1e12f), static_cast<std::int64_t>(1e12f) * 2048);
    EXPECT_EQ(toFixed11Saturated(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(VectorTest, ParsesTheTextForm) {
    const std::pair<const wchar_t*, Vector3D> cases[] = {
        {L"(0;-1;0)", {0, -1, 0}}, {L"  ( 1.5; 2 ;-3e1 ) ", {1.5f, 2, -30}},
        {L"4;5;6", {4, 5, 6}},     {L"(7;8)", {7, 8, 0}}, // a missing component is 0
        {L"", {0, 0, 0}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parseVector(text), expected) << text;
    }
}

} // namespace
} // namespace qn
