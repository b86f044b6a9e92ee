/*
 * Builds affine matrices and applies them to points and directions. Rotations start from an
 * identity and fill only the entries they change, so translation and bottom row stay valid.
 * Products go through multiply(), which relies on that fixed bottom row instead of reading it.
 */
#include "render3d/math/matrix3d.h"

#include "render3d/math/quaternion.h"
#include "render3d/math/trig_table.h"

namespace qn {

void Matrix3D::resetRotation() {
    // setIdentity() overwrites all 16 entries, so the translation has to be saved first.
    const Vector3D t = translation();
    setIdentity();
    setTranslation(t);
}

Vector3D Matrix3D::transformPoint(const Vector3D& p) const {
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
            m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

Vector3D Matrix3D::rotateDirection(const Vector3D& v) const {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
            m[8] * v.x + m[9] * v.y + m[10] * v.z};
}

void Matrix3D::postMultiply(const Matrix3D& r) {
    multiply(*this, *this, r);
}

void multiply(Matrix3D& out, const Matrix3D& a, const Matrix3D& b) {
    // Formed in a temporary so that out may be a or b; the bottom row is never read.
    float t[16];
    for (int r = 0; r < 3; ++r) {
        const float* row = &a.m[4 * r];
        for (int c = 0; c < 4; ++c) {
            t[4 * r + c] = row[0] * b.m[c] + row[1] * b.m[4 + c] + row[2] * b.m[8 + c];
        }
        // The bottom row of b counts as (0, 0, 0, 1), so a's own translation enters just the last
        // column.
        t[4 * r + 3] += row[3];
    }
    t[12] = t[13] = t[14] = 0.0f;
    t[15] = 1.0f;
    for (int i = 0; i < 16; ++i) {
        out.m[i] = t[i];
    }
}

Matrix3D Matrix3D::translationMatrix(const Vector3D& t) {
    Matrix3D out;
    out.setTranslation(t);
    return out;
}

// A positive quarter turn takes y to z; rotationY() takes z to x and rotationZ() takes x to y.
Matrix3D Matrix3D::rotationX(float angle) {
    const float c = tableCos(angle);
    const float s = tableSin(angle);
    Matrix3D out;
    out.m[5] = c, out.m[6] = -s;
    out.m[9] = s, out.m[10] = c;
    return out;
}

Matrix3D Matrix3D::rotationY(float angle) {
    const float c = tableCos(angle);
    const float s = tableSin(angle);
    Matrix3D out;
    out.m[0] = c, out.m[2] = s;
    out.m[8] = -s, out.m[10] = c;
    return out;
}

Matrix3D Matrix3D::rotationZ(float angle) {
    const float c = tableCos(angle);
    const float s = tableSin(angle);
    Matrix3D out;
    out.m[0] = c, out.m[1] = -s;
    out.m[4] = s, out.m[5] = c;
    return out;
}

// The formulas hold for unit quaternions; another length distorts the result instead of only
// rotating. The all-zero quaternion gives the identity.
Matrix3D Matrix3D::fromQuaternion(const Quaternion& q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix3D out;
    out.m[0] = 1 - 2 * y * y - 2 * z * z;
    out.m[1] = 2 * (x * y - w * z);
    out.m[2] = 2 * (x * z + w * y);
    out.m[4] = 2 * (x * y + w * z);
    out.m[5] = 1 - 2 * x * x - 2 * z * z;
    out.m[6] = 2 * (y * z - w * x);
    out.m[8] = 2 * (x * z - w * y);
    out.m[9] = 2 * (y * z + w * x);
    out.m[10] = 1 - 2 * x * x - 2 * y * y;
    return out;
}

Matrix3D Matrix3D::lookAt(const Vector3D& eye, const Vector3D& target, const Vector3D& up,
                          bool viewMatrix) {
    Vector3D f = target - eye;
    f.normalize();
    // The up vector must not be parallel to the viewing direction, or this cross product vanishes
    // and no side axis is defined.
    const Vector3D s = normalizedCross(up, f);
    const Vector3D u = normalizedCross(f, s);
    Matrix3D out;
    if (viewMatrix) {
        const Vector3D rows[3] = {s, u, f};
        for (int r = 0; r < 3; ++r) {
            out.m[4 * r + 0] = rows[r].x;
            out.m[4 * r + 1] = rows[r].y;
            out.m[4 * r + 2] = rows[r].z;
            // Moves the eye to the origin of camera space. With the eye at (0, 0, -5) looking at
            // the origin, the last row's offset is 5, so the target lands at depth 5. The other
            // branch builds the inverse placement.
            out.m[4 * r + 3] = -dot(rows[r], eye);
        }
    } else {
        const Vector3D columns[3] = {s, u, f};
        for (int c = 0; c < 3; ++c) {
            out.m[c] = columns[c].x;
            out.m[4 + c] = columns[c].y;
            out.m[8 + c] = columns[c].z;
        }
        out.setTranslation(eye);
    }
    return out;
}

} // namespace qn
