// Filled and outlined rectangles drawn straight into a bitmap's pixels.
#include "platform/image/bitmap.h"

#include <algorithm>
#include <cstring>

namespace qn {

namespace {

// Paints rectangles by writing pixels in the bitmap's own format. drawRect settles the area, turns
// away rectangles that miss the bitmap and converts the colour once; a fill covering everything
// then goes to fillWhole, and the rest to drawClipped, which cuts the area down and calls the span
// and column helpers. Those helpers check no bounds, take exclusive end positions and need a Pixel
// type matching the bitmap's depth.
template <typename Pixel> void fillSpan(Bitmap& bitmap, int x0, int x1, int y, Pixel value) {
    Pixel* row = reinterpret_cast<Pixel*>(bitmap.pixelAddress(0, y));
    std::fill(row + x0, row + x1, value);
}

template <typename Pixel> void fillColumn(Bitmap& bitmap, int x, int y0, int y1, Pixel value) {
    for (int y = y0; y < y1; ++y) {
        reinterpret_cast<Pixel*>(bitmap.pixelAddress(x, y))[0] = value;
    }
}

// Sets the first pixel and copies the filled part onto the rest in doubling blocks: after each
// step the first `filled` bytes hold whole copies of the pixel.
void fillWhole(Bitmap& bitmap, uint32_t native) {
    if (bitmap.bitsPerPixel == 16) {
        bitmap.row16(0)[0] = static_cast<uint16_t>(native);
    } else {
        bitmap.row32(0)[0] = native;
    }
    const size_t total = static_cast<size_t>(bitmap.imageSize);
    size_t filled = static_cast<size_t>(bitmap.bytesPerPixel);
    while (filled < total) {
        // The block never exceeds what is already filled, so the two memcpy ranges do not overlap.
        // With 12 bytes of 32-bit pixels, filled goes 4, 8, 12. Row padding is overwritten too, as
        // imageSize includes it.
        const size_t block = std::min(filled, total - filled);
        std::memcpy(bitmap.pixels + filled, bitmap.pixels, block);
        filled += block;
    }
}

// Expects a rectangle that overlaps the bitmap, as drawRect ensures. With x = -2 and w = 5 in a
// bitmap 10 wide, columns 0 to 2 remain; an outline then has no left edge, but its right edge is
// drawn at column 2.
template <typename Pixel>
void drawClipped(Bitmap& bitmap, Pixel value, int64_t x, int64_t y, int64_t w, int64_t h,
                 bool filled) {
    const int x0 = static_cast<int>(std::max<int64_t>(x, 0));
    const int y0 = static_cast<int>(std::max<int64_t>(y, 0));
    const int x1 = static_cast<int>(std::min<int64_t>(x + w, bitmap.width));
    const int y1 = static_cast<int>(std::min<int64_t>(y + h, bitmap.height));
    if (filled) {
        for (int row = y0; row < y1; ++row) {
            fillSpan<Pixel>(bitmap, x0, x1, row, value);
        }
        return;
    }
    // An edge is drawn only when it lies inside the bitmap; a clipped edge is left out.
    if (y >= 0) {
        fillSpan<Pixel>(bitmap, x0, x1, static_cast<int>(y), value);
    }
    if (y + h - 1 < bitmap.height) {
        fillSpan<Pixel>(bitmap, x0, x1, static_cast<int>(y + h - 1), value);
    }
    if (x >= 0) {
        fillColumn<Pixel>(bitmap, static_cast<int>(x), y0, y1, value);
    }
    if (x + w - 1 < bitmap.width) {
        fillColumn<Pixel>(bitmap, static_cast<int>(x + w - 1), y0, y1, value);
    }
}

} // namespace

void drawRect(Bitmap& bitmap, uint32_t colour, int x, int y, int w, int h, bool filled) {
    if (bitmap.empty()) {
        return;
    }
    bool whole = false;
    if (w < 0 || h < 0) {
        x = 0;
        y = 0;
        w = bitmap.width;
        h = bitmap.height;
        whole = true;
    }
    if (w < 1 || h < 1) {
        return;
    }
    // The sums are 64-bit because x + w can exceed the range of int.
    const int64_t right = static_cast<int64_t>(x) + w;
    const int64_t bottom = static_cast<int64_t>(y) + h;
    if (x >= bitmap.width || y >= bitmap.height || right <= 0 || bottom <= 0) {
        return;
    }
    // A 200 x 200 rectangle at (-5, -5) covers a 100 x 50 bitmap, so filling it takes the quick
    // path; an outline still goes through drawClipped.
    whole = whole || (x <= 0 && y <= 0 && right >= bitmap.width && bottom >= bitmap.height);
    const uint32_t native = bitmap.nativeColour(colour);
    if (filled && whole) {
        fillWhole(bitmap, native);
    } else if (bitmap.bitsPerPixel == 16) {
        drawClipped<uint16_t>(bitmap, static_cast<uint16_t>(native), x, y, w, h, filled);
    } else {
        drawClipped<uint32_t>(bitmap, native, x, y, w, h, filled);
    }
}

} // namespace qn
