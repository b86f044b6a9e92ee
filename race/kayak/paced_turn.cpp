// Turns per 40 ms frame, converted to any frame time.
#include "race/kayak/paced_turn.h"

#include <cmath>

#include "race/pace/reference_frame.h"

namespace qn {

namespace {

// The angle of the turn q stands for (q need not be of unit length).
float turnAngle(const Quaternion& q) {
    const float v = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    return 2.0f * std::atan2(v, std::fabs(q.w));
}

// share of the way from the identity to q along the shorter arc, with the exact sine.
Quaternion exactSlerp(Quaternion q, float share) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length <= 0.0f) {
        return {};
    }
    const float sign = q.w < 0.0f ? -1.0f : 1.0f; // the shorter arc
    q.set(q.x * sign / length, q.y * sign / length, q.z * sign / length, q.w * sign / length);
    const float theta = std::acos(std::fmin(q.w, 1.0f));
    const float sinTheta = std::sin(theta);
    if (sinTheta < 1e-7f) {
        return {};
    }
    const float k0 = std::sin((1.0f - share) * theta) / sinTheta;
    const float k1 = std::sin(share * theta) / sinTheta;
    Quaternion r;
    r.set(k1 * q.x, k1 * q.y, k1 * q.z, k0 + k1 * q.w);
    return r;
}

} // namespace

float referenceTurnShare(Quaternion q, float t) {
    const float whole = turnAngle(q);
    if (whole <= 1e-9f) {
        return 0.0f;
    }
    Quaternion r;
    slerp(r, q, t);
    const float share = turnAngle(r) / whole;
    return t < 0.0f ? -share : share;
}

void pacedTurn(Matrix3D& matrix, Quaternion q, float t, float dt) {
    Quaternion r;
    if (isReferenceFrame(dt)) {
        slerp(r, q, t);
    } else {
        r = exactSlerp(q, frameFraction(referenceTurnShare(q, t), dt));
    }
    matrix = Matrix3D::fromQuaternion(r) * matrix;
}

} // namespace qn
