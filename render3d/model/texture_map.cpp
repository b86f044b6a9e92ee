// render3d/model/texture_map.cpp - a texture map over one bitmap
#include "render3d/model/texture_map.h"

namespace qn {

// Presents a borrowed bitmap as a power-of-two texture by rounding each side down to an exponent.
int floorLog2(int n) {
    int e = 0;
    while (n > 1) {
        n >>= 1;
        ++e;
    }
    return e;
}

TexelImage BitmapTextureMap::texels() const {
    TexelImage t;
    // An unusable bitmap yields null pixels and zero sizes; the last test also protects the
    // division below.
    if (bitmap_ == nullptr || bitmap_->empty() || bitmap_->bytesPerPixel <= 0)
        return t;
    t.pixels = bitmap_->pixels;
    // A width of 100 gives shift 6 and so 64 usable texels.
    t.widthShift = floorLog2(bitmap_->width);
    t.heightShift = floorLog2(bitmap_->height);
    t.width = 1 << t.widthShift;
    t.height = 1 << t.heightShift;
    // Taken from the stride, not the rounded width, so a step down still crosses the whole bitmap
    // row.
    t.rowPixels = bitmap_->stride / bitmap_->bytesPerPixel;
    t.bitsPerPixel = bitmap_->bitsPerPixel;
    return t;
}

} // namespace qn
