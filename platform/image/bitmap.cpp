// Bitmap storage and single-pixel access.
#include "platform/image/bitmap.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace qn {

// Gives a bitmap its pixels, either zeroed memory it owns or a view of memory held elsewhere, and
// moves single colours in and out as 0x00RRGGBB whatever the stored depth. Both ways of gaining
// pixels release the old ones first and set the size fields only after their checks pass, so a
// refused request leaves null pixels and zero sizes. Pixel access tests for that state and for the
// bounds before touching memory.
bool Bitmap::allocate(int newWidth, int newHeight, int newBitsPerPixel) {
    release();
    if (newBitsPerPixel != 16 && newBitsPerPixel != 32) {
        return false;
    }
    // Sizes are taken as their absolute values; INT_MIN has none and is refused.
    if (newWidth == std::numeric_limits<int>::min() ||
        newHeight == std::numeric_limits<int>::min()) {
        return false;
    }
    const int64_t w = std::abs(newWidth);
    const int64_t h = std::abs(newHeight);
    // Padding counts towards the stride: 3 pixels of 16 bits need 6 bytes, but the row takes 8.
    const int64_t rowBytes = rowStride(w, newBitsPerPixel);
    const int64_t total = rowBytes * h;
    if (total > std::numeric_limits<int>::max()) {
        return false;
    }
    // A zero width or height gets no storage yet still succeeds, so a true result can go with
    // empty() being true.
    if (total > 0) {
        try {
            storage = std::make_unique<uint8_t[]>(static_cast<size_t>(total));
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    pixels = storage.get();
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    bitsPerPixel = newBitsPerPixel;
    bytesPerPixel = newBitsPerPixel / 8;
    stride = static_cast<int>(rowBytes);
    imageSize = static_cast<int>(total);
    return true;
}

void Bitmap::attachPixels(uint8_t* external, int newWidth, int newHeight, int newBitsPerPixel,
                          int newStride) {
    release();
    if (external == nullptr || newWidth <= 0 || newHeight <= 0 ||
        (newBitsPerPixel != 16 && newBitsPerPixel != 32) ||
        static_cast<int64_t>(newStride) < static_cast<int64_t>(newWidth) * (newBitsPerPixel / 8) ||
        static_cast<int64_t>(newStride) * newHeight > std::numeric_limits<int>::max()) {
        return;
    }
    // storage stays null here, so a later release forgets these pixels without freeing them.
    pixels = external;
    width = newWidth;
    height = newHeight;
    bitsPerPixel = newBitsPerPixel;
    bytesPerPixel = newBitsPerPixel / 8;
    stride = newStride;
    imageSize = newStride * newHeight;
}

uint32_t Bitmap::getPixel(int x, int y) const {
    if (pixels == nullptr || x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    if (bitsPerPixel == 16) {
        // White stored in 16 bits reads back as 0xF8FCF8.
        return fromRgb565(row16(y)[x]);
    }
    return row32(y)[x];
}

void Bitmap::setPixel(int x, int y, uint32_t colour) {
    if (pixels == nullptr || x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    if (bitsPerPixel == 16) {
        row16(y)[x] = toRgb565(colour);
    } else {
        row32(y)[x] = colour;
    }
}

uint32_t Bitmap::nativeColour(uint32_t colour) const {
    return bitsPerPixel == 16 ? toRgb565(colour) : colour;
}

std::unique_ptr<Bitmap> createBitmapOfDepth(int width, int height, int bitsPerPixel,
                                            bool followsScreen) {
    auto bitmap = std::make_unique<Bitmap>();
    // The result is dropped: a failed allocation still yields a bitmap object, which callers can
    // recognise by empty().
    bitmap->allocate(width, height, bitsPerPixel);
    bitmap->followsScreen = followsScreen;
    return bitmap;
}

std::unique_ptr<Bitmap> createBitmap(int width, int height, bool followsScreen) {
    return createBitmapOfDepth(width, height, followsScreen ? screenDepth() : 32, followsScreen);
}

} // namespace qn
