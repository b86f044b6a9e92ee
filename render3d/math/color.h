// render3d/math/color.h - public: render3d and above
#pragma once

#include <cstdint>

namespace qn {

// Packed colours 0x00RRGGBB.
inline std::uint32_t packColor(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (r << 16) | (g << 8) | b;
}
inline std::uint32_t redOf(std::uint32_t c) {
    return (c >> 16) & 0xFF;
}
inline std::uint32_t greenOf(std::uint32_t c) {
    return (c >> 8) & 0xFF;
}
inline std::uint32_t blueOf(std::uint32_t c) {
    return c & 0xFF;
}

// (r + g + b) / 3
std::uint32_t greyLevel(std::uint32_t c);
std::uint32_t invertColor(std::uint32_t c);
// Each channel v becomes (v f) >> 8, f in 0 .. 256.
std::uint32_t scaleColor(std::uint32_t c, std::uint32_t f);
// Each channel becomes (c1 c2) >> 8.
std::uint32_t modulateColor(std::uint32_t c1, std::uint32_t c2);
// Approximate per-channel saturating add (an overflowing channel becomes 0xFF).
std::uint32_t addColorSaturate(std::uint32_t c1, std::uint32_t c2);

} // namespace qn
