// Channel-wise colour effects on a whole bitmap: multiply (modulate) and saturating add.
#include "platform/image/bitmap.h"

#include <algorithm>

namespace qn {

namespace {

// Each channel v becomes (v * colour channel) >> 8.
void modulate32(Bitmap& bitmap, uint32_t colour) {
    const uint32_t cr = (colour >> 16) & 0xFF;
    const uint32_t cg = (colour >> 8) & 0xFF;
    const uint32_t cb = colour & 0xFF;
    // Local bounds: stores through the row cannot be taken to change them.
    const int width = bitmap.width;
    const int height = bitmap.height;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = bitmap.row32(y);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            row[x] = ((((p >> 16) & 0xFF) * cr >> 8) << 16) | ((((p >> 8) & 0xFF) * cg >> 8) << 8) |
                     ((p & 0xFF) * cb >> 8);
        }
    }
}

// RGB565 channels multiplied by the colour's RGB565 channels, scaled back by their widths.
void modulate16(Bitmap& bitmap, uint32_t colour) {
    const uint32_t c = toRgb565(colour);
    const uint32_t cr = c >> 11;
    const uint32_t cg = (c >> 5) & 0x3F;
    const uint32_t cb = c & 0x1F;
    // Local bounds: stores through the row cannot be taken to change them.
    const int width = bitmap.width;
    const int height = bitmap.height;
    for (int y = 0; y < height; ++y) {
        uint16_t* row = bitmap.row16(y);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            row[x] = static_cast<uint16_t>((((p >> 11) * cr >> 5) << 11) |
                                           ((((p >> 5) & 0x3F) * cg >> 6) << 5) |
                                           ((p & 0x1F) * cb >> 5));
        }
    }
}

// One 32-bit sum with the lowest bits of red and green dropped, so that a channel's carry
// lands in a free bit; k marks the channels that overflowed and k - (k >> 8) fills them with
// 255. The carry out of red (bit 24) is masked off to keep the word 0x00RRGGBB.
void add32(Bitmap& bitmap, uint32_t colour) {
    const uint32_t c = colour & 0xFEFEFF;
    // Local bounds: stores through the row cannot be taken to change them.
    const int width = bitmap.width;
    const int height = bitmap.height;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = bitmap.row32(y);
        for (int x = 0; x < width; ++x) {
            const uint32_t s = (row[x] & 0xFEFEFF) + c;
            const uint32_t k = s & 0x1010100;
            row[x] = (s | (k - (k >> 8))) & 0xFFFFFF;
        }
    }
}

// RGB565 channel sums clamped to 31, 63, 31.
void add16(Bitmap& bitmap, uint32_t colour) {
    const uint32_t c = toRgb565(colour);
    const uint32_t cr = c >> 11;
    const uint32_t cg = (c >> 5) & 0x3F;
    const uint32_t cb = c & 0x1F;
    // Local bounds: stores through the row cannot be taken to change them.
    const int width = bitmap.width;
    const int height = bitmap.height;
    for (int y = 0; y < height; ++y) {
        uint16_t* row = bitmap.row16(y);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t r = std::min<uint32_t>((p >> 11) + cr, 31);
            const uint32_t g = std::min<uint32_t>(((p >> 5) & 0x3F) + cg, 63);
            const uint32_t b = std::min<uint32_t>((p & 0x1F) + cb, 31);
            row[x] = static_cast<uint16_t>((r << 11) | (g << 5) | b);
        }
    }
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
