// render3d/math/vector3d.h - public: render3d and above
#pragma once

#include <cstdint>
#include <string_view>

namespace qn {

// Three floats; also used as a point. A new vector is (0, 0, 0).
struct Vector3D {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    void set(float nx, float ny, float nz) {
        x = nx;
        y = ny;
        z = nz;
    }
    void zero() { set(0.0f, 0.0f, 0.0f); }

    Vector3D& operator+=(const Vector3D& b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    Vector3D& operator-=(const Vector3D& b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    Vector3D& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // a += b s
    Vector3D& addScaled(const Vector3D& b, float s) {
        x += b.x * s;
        y += b.y * s;
        z += b.z * s;
        return *this;
    }
    void negate() { set(-x, -y, -z); }

    float lengthSquared() const { return x * x + y * y + z * z; }
    // Square root taken in double precision.
    float length() const;
    // Scales to length 1; a zero vector stays unchanged.
    void normalize();

    bool operator==(const Vector3D&) const = default;
};

inline Vector3D operator+(const Vector3D& a, const Vector3D& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3D operator-(const Vector3D& a, const Vector3D& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3D operator-(const Vector3D& a) {
    return {-a.x, -a.y, -a.z};
}
inline Vector3D operator*(const Vector3D& b, float s) {
    return {b.x * s, b.y * s, b.z * s};
}

inline float dot(const Vector3D& a, const Vector3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3D cross(const Vector3D& a, const Vector3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3D normalizedCross(const Vector3D& a, const Vector3D& b);
// normalise((b - a) x (c - b))
Vector3D triangleNormal(const Vector3D& a, const Vector3D& b, const Vector3D& c);
// Normalises both arguments in place, then returns their dot product.
float cosineBetween(Vector3D& a, Vector3D& b);
// Angle in radians, the cosine clamped to [-1, 1] first.
float angleBetween(const Vector3D& a, const Vector3D& b);
// p += (q - p) s; s = 1 reaches q.
void moveToward(Vector3D& p, const Vector3D& q, float s);
// Three engine-unit (11 fractional bits) integers.
Vector3D vectorFromFixed(std::int32_t x, std::int32_t y, std::int32_t z);
// "(x;y;z)": blanks, tabs and parentheses around it allowed; missing components are 0.
Vector3D parseVector(std::wstring_view text);

} // namespace qn
