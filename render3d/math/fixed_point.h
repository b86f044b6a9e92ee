// render3d/math/fixed_point.h - public: render3d and above
#pragma once

#include <cstdint>

namespace qn {

// Engine unit: signed 32-bit with 11 fractional bits (model coordinates and normals).
inline constexpr int FIXED_SHIFT = 11;
inline constexpr int FIXED_ONE = 1 << FIXED_SHIFT; // 1.0 = 2048
inline constexpr float FIXED_ONE_FLOAT = static_cast<float>(FIXED_ONE);
inline constexpr float FIXED_ONE_INV = 1.0f / static_cast<float>(FIXED_ONE);

// Texture-coordinate unit: 16.16 (one full texture width or height).
inline constexpr int UV_SHIFT = 16;
inline constexpr int UV_ONE = 1 << UV_SHIFT; // 1.0 = 65536
inline constexpr float UV_ONE_INV = 1.0f / static_cast<float>(UV_ONE);

// Float to integer, truncating toward zero. "Saturated": a value beyond the range gives the
// range's nearest end and NaN gives 0, so no conversion is ever undefined.
std::int32_t truncateSaturated(double value);
// The same into +-9e15, for sums and differences that must not wrap.
std::int64_t truncateSaturated64(double value);

// Float to engine unit (the product taken in double, exact for every float).
inline std::int32_t toFixed11Saturated(float value) {
    return truncateSaturated(static_cast<double>(value) * FIXED_ONE);
}
inline std::int64_t toFixed11Saturated64(float value) {
    return truncateSaturated64(static_cast<double>(value) * FIXED_ONE);
}
inline float fromFixed11(std::int32_t value) {
    return static_cast<float>(value) * FIXED_ONE_INV;
}

} // namespace qn
