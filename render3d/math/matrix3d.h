// render3d/math/matrix3d.h - public: render3d and above
#pragma once

#include "render3d/math/vector3d.h"

namespace qn {

struct Quaternion;

// 4x4 floats, row-major (m[4r + c]), points as column vectors: p' = M p. The translation sits
// in m[3], m[7], m[11]; the bottom row is always (0, 0, 0, 1). A new matrix is the identity.
// In a product A B, B is applied first.
struct Matrix3D {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    void setIdentity() { *this = Matrix3D{}; }
    Vector3D translation() const { return {m[3], m[7], m[11]}; }
    void setTranslation(const Vector3D& t) {
        m[3] = t.x;
        m[7] = t.y;
        m[11] = t.z;
    }
    // The 3x3 part becomes the identity; the translation stays.
    void resetRotation();

    // p' = M p with the translation.
    Vector3D transformPoint(const Vector3D& p) const;
    // v' = M v with the 3x3 part only.
    Vector3D rotateDirection(const Vector3D& v) const;
    // M = M R.
    void postMultiply(const Matrix3D& r);

    static Matrix3D translationMatrix(const Vector3D& t);
    // Rotations by an angle in radians, from the trigonometric tables.
    static Matrix3D rotationX(float angle);
    static Matrix3D rotationY(float angle);
    static Matrix3D rotationZ(float angle);
    // The quaternion's rotation (not normalised first).
    static Matrix3D fromQuaternion(const Quaternion& q);
    // With viewMatrix the world-to-camera matrix (camera x right, y up, z toward the target),
    // else the camera's placement matrix (columns side, up, forward; translation eye).
    static Matrix3D lookAt(const Vector3D& eye, const Vector3D& target, const Vector3D& up,
                           bool viewMatrix);

    bool operator==(const Matrix3D&) const = default;
};

// out = a b (affine); out may be a or b.
void multiply(Matrix3D& out, const Matrix3D& a, const Matrix3D& b);
inline Matrix3D operator*(const Matrix3D& a, const Matrix3D& b) {
    Matrix3D out;
    multiply(out, a, b);
    return out;
}

} // namespace qn
