// render3d/raster/raster_target.h - public: any layer
#pragma once

#include <cstdint>

namespace qn {

// Where the rasteriser draws: the address of pixel (0, 0) of the view, the size available and
// the pitches in bytes (either may be negative for rotated or bottom-up bitmaps). 16 bits per
// pixel are RGB565; any other depth 32-bit 0x00RRGGBB. The engine fills this from its Bitmap.
struct RasterTarget {
    std::uint8_t* base = nullptr;
    int width = 0;
    int height = 0;
    int xPitch = 2;
    int yPitch = 0;
    int bitsPerPixel = 16;
};

// RGB565 of an engine colour 0x00RRGGBB.
inline std::uint16_t toRgb565(std::uint32_t color) {
    return static_cast<std::uint16_t>((((color >> 19) & 31) << 11) | (((color >> 10) & 63) << 5) |
                                      ((color >> 3) & 31));
}

} // namespace qn
