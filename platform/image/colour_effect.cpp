// Channel-wise colour effects on a whole bitmap: multiply (modulate) and saturating add.
#include "platform/image/bitmap.h"

#include <algorithm>

namespace qn {

namespace {

// Replaces every pixel p by op(p), row by row.
template <typename Pixel, typename Op> void transformPixels(Bitmap& bitmap, Op op) {
    // Local bounds: stores through the row cannot be taken to change them.
    const int width = bitmap.width;
    const int height = bitmap.height;
    for (int y = 0; y < height; ++y) {
        Pixel* row = reinterpret_cast<Pixel*>(bitmap.pixelAddress(0, y));
        for (int x = 0; x < width; ++x) {
            row[x] = op(row[x]);
        }
    }
}

// The red, green and blue fields of an RGB565 pixel (5, 6 and 5 bits).
struct Rgb565Fields {
    uint32_t r;
    uint32_t g;
    uint32_t b;
};
Rgb565Fields fieldsOf(uint32_t pixel) {
    return {pixel >> 11, (pixel >> 5) & 0x3F, pixel & 0x1F};
}

// Each channel v becomes (v * colour channel) >> 8.
void modulate32(Bitmap& bitmap, uint32_t colour) {
    const uint32_t cr = (colour >> 16) & 0xFF;
    const uint32_t cg = (colour >> 8) & 0xFF;
    const uint32_t cb = colour & 0xFF;
    transformPixels<uint32_t>(bitmap, [=](uint32_t p) {
        return ((((p >> 16) & 0xFF) * cr >> 8) << 16) | ((((p >> 8) & 0xFF) * cg >> 8) << 8) |
               ((p & 0xFF) * cb >> 8);
    });
}

// RGB565 channels multiplied by the colour's RGB565 channels, scaled back by their widths.
void modulate16(Bitmap& bitmap, uint32_t colour) {
    const Rgb565Fields c = fieldsOf(toRgb565(colour));
    transformPixels<uint16_t>(bitmap, [=](uint16_t pixel) {
        const Rgb565Fields p = fieldsOf(pixel);
        return static_cast<uint16_t>(((p.r * c.r >> 5) << 11) | ((p.g * c.g >> 6) << 5) |
                                     (p.b * c.b >> 5));
    });
}

// One 32-bit sum with the lowest bits of red and green dropped, so that a channel's carry
// lands in a free bit; k marks the channels that overflowed and k - (k >> 8) fills them with
// 255. The carry out of red (bit 24) is masked off to keep the word 0x00RRGGBB.
void add32(Bitmap& bitmap, uint32_t colour) {
    const uint32_t c = colour & 0xFEFEFF;
    transformPixels<uint32_t>(bitmap, [=](uint32_t p) {
        const uint32_t s = (p & 0xFEFEFF) + c;
        const uint32_t k = s & 0x1010100;
        return (s | (k - (k >> 8))) & 0xFFFFFF;
    });
}

// RGB565 channel sums clamped to 31, 63, 31.
void add16(Bitmap& bitmap, uint32_t colour) {
    const Rgb565Fields c = fieldsOf(toRgb565(colour));
    transformPixels<uint16_t>(bitmap, [=](uint16_t pixel) {
        const Rgb565Fields p = fieldsOf(pixel);
        const uint32_t r = std::min<uint32_t>(p.r + c.r, 31);
        const uint32_t g = std::min<uint32_t>(p.g + c.g, 63);
        const uint32_t b = std::min<uint32_t>(p.b + c.b, 31);
        return static_cast<uint16_t>((r << 11) | (g << 5) | b);
    });
}

} // namespace

void colourEffect(Bitmap& bitmap, int mode, uint32_t colour) {
    if (bitmap.empty()) {
        return;
    }
    const bool wide = bitmap.bitsPerPixel == 32;
    if (mode == COLOUR_EFFECT_MODULATE) {
        wide ? modulate32(bitmap, colour) : modulate16(bitmap, colour);
    } else if (mode == COLOUR_EFFECT_ADD) {
        wide ? add32(bitmap, colour) : add16(bitmap, colour);
    }
}

} // namespace qn
