// Quarter turns of a bitmap into another of swapped size (the rotated back-buffer copy).
#include "platform/image/bitmap.h"

namespace qn {

namespace {

template <typename Pixel>
void rotatePixels(Bitmap& destination, const Bitmap& source, bool clockwise) {
    const int w = destination.width;
    const int h = destination.height;
    for (int y = 0; y < h; ++y) {
        Pixel* to = reinterpret_cast<Pixel*>(destination.pixelAddress(0, y));
        if (clockwise) {
            // Destination (x, y) = source (y, W - 1 - x): the row walks up source column y.
            for (int x = 0; x < w; ++x) {
                to[x] = *reinterpret_cast<const Pixel*>(source.pixelAddress(y, w - 1 - x));
            }
        } else {
            // Destination (x, y) = source (H - 1 - y, x): the row walks down one source column.
            for (int x = 0; x < w; ++x) {
                to[x] = *reinterpret_cast<const Pixel*>(source.pixelAddress(h - 1 - y, x));
            }
        }
    }
}

} // namespace

void rotateInto(Bitmap& destination, const Bitmap& source, bool clockwise) {
    if (destination.empty() || source.empty() || destination.width != source.height ||
        destination.height != source.width || destination.bitsPerPixel != source.bitsPerPixel) {
        return;
    }
    if (source.bitsPerPixel == 16) {
        rotatePixels<uint16_t>(destination, source, clockwise);
    } else {
        rotatePixels<uint32_t>(destination, source, clockwise);
    }
}

} // namespace qn
