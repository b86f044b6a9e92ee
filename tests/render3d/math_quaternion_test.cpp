#include "render3d/math/matrix3d.h"
#include "render3d/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace qn {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

// This compares components, so q and -q count as different although they are the same rotation.
void expectNear(const Quaternion& actual, const Quaternion& expected, float tolerance = 2e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

void expectNear(const Vector3D& actual, const Vector3D& expected, float tolerance = 5e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(QuaternionTest, DefaultsAndAxisAngle) {
    EXPECT_EQ(Quaternion{}, (Quaternion{0, 0, 0, 1}));
    const AxisAngle none;
    EXPECT_EQ(none.z, 1.0f);
    EXPECT_EQ(none.w, 0.0f);
    // The parts are axis * sin(angle / 2) and cos(angle / 2): a half turn about z gives sin = 1 in
    // z and cos = 0 in w.
    expectNear(Quaternion::fromAxisAngle({0, 0, 1, PI}), {0, 0, 1, 0});
    // The axis need not be of length 1.
    expectNear(Quaternion::fromAxisAngle({0, 4, 0, PI / 2}),
               {0, std::sqrt(0.5f), 0, std::sqrt(0.5f)});
    // An axis of length zero gives four zeros, not the identity; a caller that needs a valid
    // rotation has to check the axis first.
    EXPECT_EQ(Quaternion::fromAxisAngle({0, 0, 0, 1.0f}), (Quaternion{0, 0, 0, 0}));
}

TEST(QuaternionTest, RotationBetweenVectors) {
    const Vector3D a{1, 2, 3};
    EXPECT_EQ(Quaternion::rotationBetween(a, a), Quaternion{});
    EXPECT_EQ(Quaternion::rotationBetween(a, a * 2.0f), Quaternion{});

    const Quaternion quarter = Quaternion::rotationBetween({1, 0, 0}, {0, 0, -1});
    expectNear(Matrix3D::fromQuaternion(quarter).rotateDirection({1, 0, 0}), {0, 0, -1});
    // About x: the z axis turns too, not only x.
    const Quaternion aboutX = Quaternion::rotationBetween({0, 1, 0}, {0, 0, 1});
    expectNear(Matrix3D::fromQuaternion(aboutX).rotateDirection({0, 0, 1}), {0, -1, 0});

    // Opposite vectors: half a turn about the fallback axis, or about y without one.
    const Quaternion aboutY = Quaternion::rotationBetween({1, 0, 0}, {-1, 0, 0});
    expectNear(aboutY, {0, 1, 0, 0});
    const Vector3D fallback{0, 0, 1};
    const Quaternion aboutZ = Quaternion::rotationBetween({1, 0, 0}, {-1, 0, 0}, &fallback);
    expectNear(aboutZ, {0, 0, 1, 0});
    expectNear(Matrix3D::fromQuaternion(aboutZ).rotateDirection({0, 1, 0}), {0, -1, 0});
}

TEST(SlerpTest, EndsGiveTheInputs) {
    const Quaternion start = Quaternion::fromAxisAngle({0, 1, 0, 0.4f});
    const Quaternion end = Quaternion::fromAxisAngle({1, 0, 0, 1.2f});
    Quaternion q0 = start;
    Quaternion q1 = end;
    slerp(q0, q1, 0.0f);
    expectNear(q0, start);
    // q0 held the result of the last call, so it is set back before the next blend.
    q0 = start;
    slerp(q0, q1, 1.0f);
    expectNear(q0, end);
    q0 = start;
    slerp(q0, q1, 0.5f);
    // Halfway between two unit quaternions the blend should still have length 1, within the
    // table's error.
    const float length = std::sqrt(q0.x * q0.x + q0.y * q0.y + q0.z * q0.z + q0.w * q0.w);
    EXPECT_NEAR(length, 1.0f, 5e-3f);
}

TEST(SlerpTest, TakesTheShorterArcByFlippingTheTarget) {
    const Quaternion start{};
    const Quaternion far = Quaternion::fromAxisAngle({0, 0, 1, 0.5f});
    Quaternion q1{-far.x, -far.y, -far.z, -far.w}; // same rotation, other sign
    Quaternion q0 = start;
    slerp(q0, q1, 1.0f);
    EXPECT_EQ(q1, (Quaternion{far.x, far.y, far.z, far.w})); // the caller's q1 was flipped
    expectNear(q0, far);

    // Half way along the shorter arc is half the turn, not a point on the long way round
    // (within the sine table's steps).
    Quaternion half = start;
    Quaternion other{-far.x, -far.y, -far.z, -far.w};
    slerp(half, other, 0.5f);
    expectNear(half, Quaternion::fromAxisAngle({0, 0, 1, 0.25f}), 1e-2f);
}

TEST(SlerpTest, EqualAndNearlyEqualQuaternionsStayFinite) {
    const Quaternion same = Quaternion::fromAxisAngle({1, 1, 0, 0.7f});
    Quaternion q0 = same;
    Quaternion q1 = same;
    slerp(q0, q1, 0.3f);
    expectNear(q0, same, 1e-6f);

    // Closer than one table step: the blend must not divide by a zero table sine.
    Quaternion a{};
    // The half angle is about 0.0005, while one step of a 4096-entry table is 2 * pi / 4096, about
    // 0.0015.
    Quaternion b{0, 0.0005f, 0, std::sqrt(1.0f - 0.0005f * 0.0005f)};
    slerp(a, b, 0.03f);
    EXPECT_FALSE(std::isnan(a.w) || std::isinf(a.w) || std::isnan(a.y));
    EXPECT_NEAR(a.w, 1.0f, 1e-4f);
}

} // namespace
} // namespace qn
