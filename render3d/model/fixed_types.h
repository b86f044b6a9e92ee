// render3d/model/fixed_types.h - public: render3d and above
#pragma once

#include "render3d/math/fixed_point.h"

#include <cstdint>

namespace qn {

// Fixed-point integer types of the 3D engine; the name says where the binary point sits.
using Fixed11 = std::int32_t; // engine unit: 11 fractional bits, FIXED_ONE = 1.0 (positions)
using Fixed14 = std::int32_t; // 14 fractional bits: rotation entries of the vertex transform
using Fixed16 = std::int32_t; // 16.16: texture coordinates (UV_ONE = one texture width), depths

} // namespace qn
