#include "engine/layout/layout_scale.h"

#include <climits>

namespace qn {

namespace {

float& scaleFactor() {
    static float factor = 1.0f; // the one process-wide layout scale
    return factor;
}

// trunc(value + 0.5), kept inside the int range.
int roundHalfUpTruncated(float value) {
    const float shifted = value + 0.5f;
    if (!(shifted > static_cast<float>(INT_MIN))) {
        return shifted != shifted ? 0 : INT_MIN; // NaN gives 0
    }
    if (shifted >= static_cast<float>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(shifted);
}

} // namespace

float layoutScale() {
    return scaleFactor();
}

void setLayoutScale(float scale) {
    if (scale > 0.0f) {
        scaleFactor() = scale;
    }
}

int scaleInt(int v) {
    const float factor = scaleFactor();
    if (factor == 1.0f) {
        return v;
    }
    return roundHalfUpTruncated(static_cast<float>(v) * factor);
}

float scaleFloat(float v) {
    return v * scaleFactor(); // a product with 1.0 is v itself: no case of its own
}

int scaleRound(int v) {
    return roundHalfUpTruncated(static_cast<float>(v) * scaleFactor());
}

} // namespace qn
