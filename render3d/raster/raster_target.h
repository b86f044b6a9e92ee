// render3d/raster/raster_target.h - public: render3d and above
#pragma once

#include "platform/image/bitmap.h"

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

// The target for a view whose top-left pixel is (x, y) of `bitmap`: what of the bitmap lies
// right of and below that pixel (nothing when it lies outside the bitmap).
inline RasterTarget rasterTargetOf(Bitmap& bitmap, int x, int y) {
    RasterTarget t;
    if (bitmap.empty() || x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) {
        t.width = t.height = 0;
        return t;
    }
    t.base = bitmap.pixelAddress(x, y);
    t.width = bitmap.width - x;
    t.height = bitmap.height - y;
    t.xPitch = bitmap.bytesPerPixel;
    t.yPitch = bitmap.stride;
    t.bitsPerPixel = bitmap.bitsPerPixel;
    return t;
}

} // namespace qn
