/*
 * Builds rotations from an axis and angle or from two directions, and blends between them.
 * rotationBetween() only finds axis and angle and leaves the rest to fromAxisAngle(), which
 * normalises the axis. Sines and cosines of the quaternions come from the shared tables, so
 * results have table precision.
 */
#include "render3d/math/quaternion.h"

#include "render3d/math/trig_table.h"

#include <cmath>
#include <numbers>

namespace qn {

Quaternion Quaternion::fromAxisAngle(const AxisAngle& axisAngle) {
    const double len = std::sqrt(static_cast<double>(axisAngle.x) * axisAngle.x +
                                 static_cast<double>(axisAngle.y) * axisAngle.y +
                                 static_cast<double>(axisAngle.z) * axisAngle.z);
    if (len < 1e-10) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    const float half = axisAngle.w * 0.5f;
    const float scale = tableSin(half) * static_cast<float>(1.0 / len);
    return {axisAngle.x * scale, axisAngle.y * scale, axisAngle.z * scale, tableCos(half)};
}

Quaternion Quaternion::rotationBetween(const Vector3D& a, const Vector3D& b,
                                       const Vector3D* fallbackAxis) {
    const double theta = angleBetween(a, b);
    // The negated test also sends a NaN angle to the identity.
    if (!(theta > 1e-10)) {
        return {};
    }
    Vector3D axis{0.0f, 1.0f, 0.0f};
    // Near pi the cross product shrinks to zero and no longer gives an axis.
    if (theta < std::numbers::pi - 1e-10) {
        axis = cross(a, b); // the axis-angle step divides by its length
    } else if (fallbackAxis) {
        axis = *fallbackAxis;
    }
    return fromAxisAngle({axis.x, axis.y, axis.z, static_cast<float>(theta)});
}

void slerp(Quaternion& q0, Quaternion& q1, float t) {
    float d = q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w;
    if (d < 0.0f) {
        q1.set(-q1.x, -q1.y, -q1.z, -q1.w); // same rotation, shorter arc
        d = -d;
    }
    float k0 = 1.0f - t;
    float k1 = t;
    // Also keeps acos away from a dot product that rounding has pushed above 1, which would yield
    // NaN.
    if (1.0f - d > 1e-10f) {
        const float theta = static_cast<float>(std::acos(static_cast<double>(d)));
        const float sinTheta = tableSin(theta);
        // Below one table step the sine reads 0; the plain blend is then the only finite one.
        if (sinTheta != 0.0f) {
            // For theta = pi / 2 and t = 0.5 both weights are about 0.707, where the plain blend
            // would use 0.5 and shorten the result.
            k0 = tableSin((1.0f - t) * theta) / sinTheta;
            k1 = tableSin(t * theta) / sinTheta;
        }
    }
    q0.set(k0 * q0.x + k1 * q1.x, k0 * q0.y + k1 * q1.y, k0 * q0.z + k1 * q1.z,
           k0 * q0.w + k1 * q1.w);
}

} // namespace qn
