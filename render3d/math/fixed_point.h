// render3d/math/fixed_point.h - public: render3d and above
#pragma once

#include <cstdint>

namespace qn {

// Engine unit: signed 32-bit with 11 fractional bits (model coordinates and normals).
inline constexpr int FIXED_SHIFT = 11;
inline constexpr int FIXED_ONE = 1 << FIXED_SHIFT; // 1.0 = 2048
inline constexpr float FIXED_ONE_INV = 1.0f / static_cast<float>(FIXED_ONE);

// Texture-coordinate unit: 16.16 (one full texture width or height).
inline constexpr int UV_SHIFT = 16;
inline constexpr int UV_ONE = 1 << UV_SHIFT; // 1.0 = 65536
inline constexpr float UV_ONE_INV = 1.0f / static_cast<float>(UV_ONE);

// Float to engine unit, truncating toward zero (values beyond the int range saturate).
std::int32_t toFixed11(float value);
inline float fromFixed11(std::int32_t value) {
    return static_cast<float>(value) * FIXED_ONE_INV;
}

} // namespace qn
