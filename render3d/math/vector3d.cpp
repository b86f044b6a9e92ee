/*
 * Builds the vector operations that need a square root, an arc cosine, fixed-point conversion or
 * text parsing on top of the header's inline arithmetic. normalize() rests on length(), and the
 * normal and cosine helpers rest on normalize(), so its handling of zero vectors reaches them too.
 * A triangle whose cross product is zero therefore gets the normal (0, 0, 0).
 */
#include "render3d/math/vector3d.h"

#include "platform/core/wide_string.h"
#include "render3d/math/fixed_point.h"

#include <cmath>
#include <limits>

namespace qn {

float Vector3D::length() const {
    return static_cast<float>(std::sqrt(static_cast<double>(lengthSquared())));
}

void Vector3D::normalize() {
    const float len = length();
    if (len > 0.0f) {
        *this *= 1.0f / len;
    }
}

Vector3D normalizedCross(const Vector3D& a, const Vector3D& b) {
    Vector3D out = cross(a, b);
    out.normalize();
    return out;
}

// The corner order sets the direction: (0,0,0), (1,0,0), (0,1,0) gives (0, 0, 1), and swapping two
// corners flips it.
Vector3D triangleNormal(const Vector3D& a, const Vector3D& b, const Vector3D& c) {
    return normalizedCross(b - a, c - b);
}

float cosineBetween(Vector3D& a, Vector3D& b) {
    a.normalize();
    b.normalize();
    return dot(a, b);
}

float angleBetween(const Vector3D& a, const Vector3D& b) {
    float cosine = dot(a, b) / (a.length() * b.length());
    // Float rounding leaves parallel and opposite vectors a few units off +-1 (either way);
    // within that the angle is below what the trigonometric tables resolve, so it is 0 or pi.
    constexpr float NEAR_ONE = 1.0f - 4.0f * std::numeric_limits<float>::epsilon();
    if (cosine > NEAR_ONE) {
        cosine = 1.0f;
    } else if (cosine < -NEAR_ONE) {
        cosine = -1.0f;
    }
    return std::acos(cosine);
}

void moveToward(Vector3D& p, const Vector3D& q, float s) {
    p.addScaled(q - p, s);
}

Vector3D vectorFromFixed(std::int32_t x, std::int32_t y, std::int32_t z) {
    return {fromFixed11(x), fromFixed11(y), fromFixed11(z)};
}

Vector3D parseVector(std::wstring_view text) {
    // Parentheses go before the split, so they never reach the number parser. "(1;2)" gives (1, 2,
    // 0); a fourth part is ignored.
    const std::vector<std::wstring> parts = split(trimmed(text, L" \t()"), L";");
    float values[3] = {0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < 3 && i < parts.size(); ++i) {
        values[i] = parseDecimalFloat(parts[i]);
    }
    return {values[0], values[1], values[2]};
}

} // namespace qn
