// render3d/math/quaternion.h - public: render3d and above
#pragma once

#include "render3d/math/vector3d.h"

namespace qn {

// Axis (x, y, z) and angle w in radians; by default a turn of 0 about z.
struct AxisAngle {
    float x = 0.0f;
    float y = 0.0f;
    float z = 1.0f;
    float w = 0.0f;
};

// Rotation quaternion, vector part first. A new quaternion is the identity (0, 0, 0, 1).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    void setIdentity() { *this = Quaternion{}; }
    void set(float nx, float ny, float nz, float nw) {
        x = nx;
        y = ny;
        z = nz;
        w = nw;
    }
    bool operator==(const Quaternion&) const = default;

    // A zero axis gives the all-zero quaternion (not the identity).
    static Quaternion fromAxisAngle(const AxisAngle& axisAngle);
    // The turn taking direction a to direction b; opposite vectors turn by pi about the
    // fallback axis, or about (0, 1, 0) without one.
    static Quaternion rotationBetween(const Vector3D& a, const Vector3D& b,
                                      const Vector3D* fallbackAxis = nullptr);
};

// q0 = slerp(q0, q1, t) along the shorter arc; q1 is negated in place when that arc needs it.
void slerp(Quaternion& q0, Quaternion& q1, float t);

} // namespace qn
