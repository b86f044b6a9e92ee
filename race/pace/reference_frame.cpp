// Per-frame fractions and factors converted from the 40 ms reference frame.
#include "race/pace/reference_frame.h"

#include <cmath>

namespace qn {

bool isReferenceFrame(float dt) {
    return std::fabs(dt - REFERENCE_FRAME_SECONDS) < 1e-6f;
}

float frameFactor(float k, float dt) {
    if (isReferenceFrame(dt)) {
        return k;
    }
    return std::pow(k, dt / REFERENCE_FRAME_SECONDS);
}

float frameFraction(float f, float dt) {
    if (isReferenceFrame(dt)) {
        return f;
    }
    return 1.0f - frameFactor(1.0f - f, dt);
}

} // namespace qn
