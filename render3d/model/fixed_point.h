// render3d/model/fixed_point.h - public: any layer
#pragma once

#include <cstdint>

namespace qn {

// Fixed-point integer types of the 3D engine; the name says where the binary point sits.
using Fixed11 = std::int32_t; // engine unit: 11 fractional bits, 2048 = 1.0 (positions, normals)
using Fixed14 = std::int32_t; // 14 fractional bits: rotation entries of the per-vertex transform
using Fixed16 = std::int32_t; // 16.16: texture coordinates (65536 = one texture width) and depths

constexpr int FIXED11_SHIFT = 11;
constexpr Fixed11 FIXED11_ONE = 1 << FIXED11_SHIFT;
constexpr Fixed16 FIXED16_ONE = 1 << 16;

// Converts a float to the engine unit, truncating toward zero.
inline Fixed11 toFixed11(float value) {
    return static_cast<Fixed11>(value * 2048.0f);
}
inline float fromFixed11(Fixed11 value) {
    return static_cast<float>(value) * (1.0f / 2048.0f);
}

} // namespace qn
