/*
 * Converts floats to the engine's fixed-point unit in double, where both int limits are exact. NaN
 * and out-of-range values are settled before the cast, which would be undefined for them.
 */
#include "render3d/math/fixed_point.h"

#include <cmath>
#include <limits>

namespace qn {

std::int32_t toFixed11(float value) {
    const double scaled = static_cast<double>(value) * FIXED_ONE;
    if (std::isnan(scaled)) {
        return 0;
    }
    constexpr double LOWEST = std::numeric_limits<std::int32_t>::min();
    constexpr double HIGHEST = std::numeric_limits<std::int32_t>::max();
    if (scaled <= LOWEST) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (scaled >= HIGHEST) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(scaled); // truncates toward zero
}

} // namespace qn
