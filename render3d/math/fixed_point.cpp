// Float-to-integer conversions that are defined for every input.
#include "render3d/math/fixed_point.h"

#include <algorithm>
#include <limits>

namespace qn {

// Converts doubles to integers by handling NaN first, then pinning values outside the range,
// because casting either directly would be undefined.
std::int32_t truncateSaturated(double value) {
    if (!(value == value)) {
        return 0;
    }
    constexpr double LOWEST = std::numeric_limits<std::int32_t>::min();
    constexpr double HIGHEST = std::numeric_limits<std::int32_t>::max();
    if (value <= LOWEST) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value >= HIGHEST) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value); // truncates toward zero
}

std::int64_t truncateSaturated64(double value) {
    if (!(value == value)) {
        return 0;
    }
    // The limit is below 2^53, so it is exact in double, and adding two results cannot overflow.
    return static_cast<std::int64_t>(std::clamp(value, -9.0e15, 9.0e15));
}

} // namespace qn
