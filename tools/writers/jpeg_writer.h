// tools/writers/jpeg_writer.h - public: tools and their tests
#pragma once

#include "tools/writers/raster_image.h"

#include <cstdint>
#include <vector>

namespace qn::writers {

// Encodes a baseline three-component (YCbCr) JFIF picture through libjpeg's compressor
// with the given quality (1..100). The game expects colour JPEGs, so grey pictures are
// written with three components too. Returns an empty vector on failure.
std::vector<uint8_t> encodeJpeg(const RasterImage& image, int quality);

} // namespace qn::writers
