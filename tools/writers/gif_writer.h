// tools/writers/gif_writer.h - public: tools and their tests
#pragma once

#include "tools/writers/raster_image.h"

#include <cstdint>
#include <vector>

namespace qn::writers {

// One image of a GIF stream, placed at (left, top) on the logical screen.
struct GifFrame {
    IndexedImage image;
    int left = 0;
    int top = 0;
    int delayCentiseconds = 10;
    int transparentIndex = -1; // -1: no transparent colour
    int disposal = 1;          // 0 none, 1 keep, 2 restore to background
};

// Encodes a GIF89a stream with one global colour table (padded to a power of two), a
// graphic control block per frame, LZW-compressed image data with clear codes whenever the
// code table fills, and, with loop set, the application block that repeats forever.
std::vector<uint8_t> encodeGif(int screenWidth, int screenHeight, const Palette& palette,
                               const std::vector<GifFrame>& frames, bool loop);

} // namespace qn::writers
