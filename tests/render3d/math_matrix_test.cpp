/*
 * Checks the matrix types through their effect on known points and directions, mostly quarter
 * turns and plain shifts whose results can be worked out by hand. Products are compared with the
 * same product built another way, and look-at matrices with translations or with their own
 * inverse. Exact comparison is used where the test expects bit-equal results, and the expectNear
 * overloads where rotation angles bring in rounding. The last test covers the 2D matrix, whose
 * setters work on separate entries of one array.
 */
#include "render3d/math/matrix2d.h"
#include "render3d/math/matrix3d.h"
#include "render3d/math/quaternion.h"

#include <gtest/gtest.h>

#include <numbers>

namespace qn {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

// The default tolerance is a hundred times wider than for whole matrices below, which leaves room
// for error in rotated components.
void expectNear(const Vector3D& actual, const Vector3D& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The entry index in the message tells which of the 16 numbers differs, since the failing line is
// the same for them all.
void expectNear(const Matrix3D& actual, const Matrix3D& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "entry " << i;
    }
}

TEST(MatrixTest, NewMatrixIsIdentityAndTranslationSitsInTheLastColumn) {
    Matrix3D m;
    EXPECT_EQ(m.transformPoint({1, 2, 3}), (Vector3D{1, 2, 3}));
    m = Matrix3D::translationMatrix({5, 6, 7});
    // Entries run row by row, four to a row, so the last column is at 3, 7 and 11.
    EXPECT_EQ(m.m[3], 5);
    EXPECT_EQ(m.m[7], 6);
    EXPECT_EQ(m.m[11], 7);
    EXPECT_EQ(m.transformPoint({1, 1, 1}), (Vector3D{6, 7, 8}));
    // A direction has no position, so the shift by (5, 6, 7) must leave it unchanged.
    EXPECT_EQ(m.rotateDirection({1, 1, 1}), (Vector3D{1, 1, 1}));
    EXPECT_EQ(m.translation(), (Vector3D{5, 6, 7}));
}

TEST(MatrixTest, RotationsTurnTheAxes) {
    expectNear(Matrix3D::rotationZ(PI / 2).rotateDirection({1, 0, 0}), {0, 1, 0});
    expectNear(Matrix3D::rotationX(PI / 2).rotateDirection({0, 1, 0}), {0, 0, 1});
    expectNear(Matrix3D::rotationY(PI / 2).rotateDirection({0, 0, 1}), {1, 0, 0});
    // The negative turn takes x to z; the positive one above takes z to x. Together they pin down
    // the sign of the angle.
    expectNear(Matrix3D::rotationY(-PI / 2).rotateDirection({1, 0, 0}), {0, 0, 1});
}

TEST(MatrixTest, ProductAppliesTheRightFactorFirst) {
    const Matrix3D rotate = Matrix3D::rotationZ(PI / 2);
    const Matrix3D move = Matrix3D::translationMatrix({10, 0, 0});
    // move * rotate: rotate first, then move.
    expectNear((move * rotate).transformPoint({1, 0, 0}), {10, 1, 0});
    // The shift comes first here: (1, 0, 0) becomes (11, 0, 0), and the quarter turn then carries
    // it to (0, 11, 0).
    expectNear((rotate * move).transformPoint({1, 0, 0}), {0, 11, 0});
    Matrix3D placed = move;
    placed.postMultiply(rotate);
    expectNear(placed, move * rotate);
}

TEST(MatrixTest, ProductIntoOneOfItsInputs) {
    Matrix3D a = Matrix3D::rotationX(0.3f) * Matrix3D::translationMatrix({1, 2, 3});
    Matrix3D b = Matrix3D::rotationY(-1.1f) * Matrix3D::translationMatrix({-4, 0, 2});
    Matrix3D separate;
    multiply(separate, a, b);
    Matrix3D intoA = a;
    // The destination is also an input. Writing entries before the inputs are fully read would
    // spoil later sums, so the result must equal the separate product exactly.
    multiply(intoA, intoA, b);
    Matrix3D intoB = b;
    multiply(intoB, a, intoB);
    EXPECT_EQ(intoA, separate);
    EXPECT_EQ(intoB, separate);
    Matrix3D square = a;
    multiply(square, square, square);
    EXPECT_EQ(square, a * a);
    // The bottom row must stay (0, 0, 0, 1) for a product of rotations and translations.
    EXPECT_EQ(separate.m[12], 0.0f);
    EXPECT_EQ(separate.m[15], 1.0f);
}

TEST(MatrixTest, ResetRotationKeepsTranslation) {
    Matrix3D m = Matrix3D::translationMatrix({1, 2, 3}) * Matrix3D::rotationZ(1.0f);
    m.resetRotation();
    EXPECT_EQ(m, Matrix3D::translationMatrix({1, 2, 3}));
}

TEST(MatrixTest, LookAtAlongZ) {
    const Matrix3D view = Matrix3D::lookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0}, true);
    // With true the result maps world to camera: the eye at z = -10 must land on the origin, hence
    // a shift of +10. With false it places an object at the eye, hence -10.
    expectNear(view, Matrix3D::translationMatrix({0, 0, 10}));
    const Matrix3D placement = Matrix3D::lookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0}, false);
    expectNear(placement, Matrix3D::translationMatrix({0, 0, -10}));
}

TEST(MatrixTest, LookAtViewAndPlacementAreInverse) {
    const Vector3D eye{3, 4, -2};
    const Vector3D target{-1, 0.5f, 6};
    const Matrix3D view = Matrix3D::lookAt(eye, target, {0, 1, 0}, true);
    const Matrix3D placement = Matrix3D::lookAt(eye, target, {0, 1, 0}, false);
    expectNear(view * placement, Matrix3D{});
    // The target lies straight ahead on the camera's z axis.
    const Vector3D seen = view.transformPoint(target);
    EXPECT_NEAR(seen.x, 0.0f, 1e-5f);
    EXPECT_NEAR(seen.y, 0.0f, 1e-5f);
    EXPECT_NEAR(seen.z, (target - eye).length(), 1e-4f);
}

TEST(MatrixTest, FromQuaternionMatchesTheAxisRotation) {
    expectNear(Matrix3D::fromQuaternion(Quaternion{}), Matrix3D{});
    const Quaternion q = Quaternion::fromAxisAngle({0, 0, 1, PI / 2});
    expectNear(Matrix3D::fromQuaternion(q).rotateDirection({1, 0, 0}), {0, 1, 0});
    // The tolerance is widened from the default 1e-5, because the two ways of building the
    // rotation need not agree that closely.
    expectNear(Matrix3D::fromQuaternion(q), Matrix3D::rotationZ(PI / 2), 2e-3f);
}

TEST(Matrix2DTest, SettersChangeOnlyTheirEntries) {
    Matrix2D m;
    m.m[1] = 9;
    m.setScale(2, 3);
    m.setTranslation(10, 20);
    EXPECT_EQ(m.m[1], 9);
    // X is m[0] * x + m[1] * y + m[2], so 2 + 9 + 10 = 21. The 9 set beforehand shows that the
    // setters left m[1] alone.
    EXPECT_FLOAT_EQ(m.transformX(1, 1), 2 + 9 + 10);
    EXPECT_FLOAT_EQ(m.transformY(1, 1), 3 + 20);
    m.setUniformScale(0.5f);
    EXPECT_EQ(m.m[0], 0.5f);
    EXPECT_EQ(m.m[4], 0.5f);
    EXPECT_EQ(m.m[2], 10);
    EXPECT_EQ(Matrix2D{}.transformX(3, 4), 3);
}

} // namespace
} // namespace qn
